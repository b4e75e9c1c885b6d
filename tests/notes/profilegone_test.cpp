// The profile moved or deleted while the program runs: no write starts a new
// profile that would hold one change and none of the diary, and the profile can
// be put back as the program last read it.
#include "notes/daynotes.h"
#include "notesfixture.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tamcal::test {
namespace {

namespace fs = std::filesystem;

constexpr const char *kDiary = "[Main]\r\nUsePass=False\r\nDoPopup=True\r\n"
                               "[Days]\r\n07042004T=4A756C79\r\n12252004T=58\r\n";

class ProfileGone : public NotesFixture
{
protected:
    // A run that has read the diary.
    void startOnDiary()
    {
        writeBytes(AppSettings.IniPath, kDiary);
        OpenProfile(AppSettings.IniPath);
        ASSERT_EQ(ReadDayNote("07/04/2004", m_prompt), "July");
    }

    std::string elsewhere() const { return m_folder.file("moved.ini"); }
};

struct Writer
{
    const char *name;
    std::function<WriteResult()> write;
};

// Every way the program writes its profile.
std::vector<Writer> writers(UserPrompt &prompt)
{
    return {
        {"note",
         [&] {
             const SaveResult saved = WriteDayNote("03/14/2005", "Pi", prompt);
             return saved.failure ? WriteResult(*saved.failure) : WriteResult();
         }},
        {"settings",
         [] {
             return WriteIniBatch({{"Main", "DoPopup", "False"}}, AppSettings.IniPath);
         }},
        {"removed key", [] { return WriteIni("Days", "07042004T", {}, AppSettings.IniPath); }},
    };
}

TEST_F(ProfileGone, NoWriteStartsANewProfile)
{
    for (const bool isDeleted : {true, false}) {
        for (const Writer &writer : writers(m_prompt)) {
            SCOPED_TRACE(std::string(writer.name) + (isDeleted ? ", deleted" : ", moved away"));
            startOnDiary();
            if (isDeleted)
                fs::remove(AppSettings.IniPath);
            else
                fs::rename(AppSettings.IniPath, elsewhere());
            const WriteResult written = writer.write();
            ASSERT_FALSE(written);
            EXPECT_EQ(written.failure()->step, WriteStep::Gone);
            EXPECT_EQ(describe(*written.failure()),
                      "The profile " + AppSettings.IniPath +
                          " has gone: it was moved or deleted while the program ran. Nothing was "
                          "written, so that no new profile holding this change alone takes its "
                          "place.");
            EXPECT_FALSE(exists(AppSettings.IniPath));
            EXPECT_EQ(exists(elsewhere()) ? readBytes(elsewhere()) : kDiary, kDiary);
            fs::remove(elsewhere());
        }
    }
}

TEST_F(ProfileGone, WrittenBackAsLastReadThenTheWriteGoesOn)
{
    startOnDiary();
    fs::remove(AppSettings.IniPath);
    ASSERT_FALSE(WriteDayNote("03/14/2005", "Pi", m_prompt));
    ASSERT_TRUE(WriteProfileBack(AppSettings.IniPath));
    EXPECT_EQ(readBytes(AppSettings.IniPath), kDiary);
    ASSERT_TRUE(WriteDayNote("03/14/2005", "Pi", m_prompt));
    EXPECT_EQ(readBytes(AppSettings.IniPath), std::string(kDiary) + "03142005T=5069\r\n");
}

// What the run wrote itself is part of what comes back.
TEST_F(ProfileGone, WriteBackHoldsTheRunsOwnWrites)
{
    startOnDiary();
    ASSERT_TRUE(WriteDayNote("03/14/2005", "Pi", m_prompt));
    fs::remove(AppSettings.IniPath);
    ASSERT_TRUE(WriteProfileBack(AppSettings.IniPath));
    EXPECT_EQ(readBytes(AppSettings.IniPath), std::string(kDiary) + "03142005T=5069\r\n");
}

// A sync tool that put its own file in place meanwhile: that file stays, and
// the write builds on it.
TEST_F(ProfileGone, AProfileThatCameBackIsBuiltOn)
{
    startOnDiary();
    const std::string theirs = "[Main]\r\nUsePass=False\r\n[Days]\r\n01012005T=4E\r\n";
    writeBytes(elsewhere(), theirs);
    fs::remove(AppSettings.IniPath);
    fs::rename(elsewhere(), AppSettings.IniPath);
    ASSERT_TRUE(WriteProfileBack(AppSettings.IniPath));
    EXPECT_EQ(readBytes(AppSettings.IniPath), theirs);
    ASSERT_TRUE(WriteDayNote("03/14/2005", "Pi", m_prompt));
    EXPECT_EQ(readBytes(AppSettings.IniPath), theirs + "03142005T=5069\r\n");
}

// The whole folder moved away: nothing is made in its place, and the cause is told.
TEST_F(ProfileGone, AWriteBackWithoutItsFolderFailsWithTheCause)
{
    const std::string folder = m_folder.file("diary");
    fs::create_directory(folder);
    AppSettings.IniPath = folder + "/tamcal.ini";
    startOnDiary();
    fs::rename(folder, m_folder.file("moved"));
    const WriteResult written = WriteProfileBack(AppSettings.IniPath);
    ASSERT_FALSE(written);
    EXPECT_EQ(describe(*written.failure()),
              "The profile " + AppSettings.IniPath + " could not be written (locking it through " +
                  AppSettings.IniPath + ".lock): No such file or directory.");
    EXPECT_FALSE(exists(folder));
}

TEST_F(ProfileGone, AFirstRunCreatesTheProfileOnce)
{
    OpenProfile(AppSettings.IniPath);
    ASSERT_TRUE(WriteDayNote("03/14/2005", "Pi", m_prompt));
    EXPECT_EQ(readBytes(AppSettings.IniPath), "[Days]\r\n03142005T=5069\r\n");
    fs::remove(AppSettings.IniPath);
    const SaveResult again = WriteDayNote("03/15/2005", "e", m_prompt);
    ASSERT_TRUE(again.failure);
    EXPECT_EQ(again.failure->step, WriteStep::Gone);
    EXPECT_FALSE(exists(AppSettings.IniPath));
    // The next run starts without a profile, as a first run does.
    OpenProfile(AppSettings.IniPath);
    EXPECT_TRUE(WriteDayNote("03/15/2005", "e", m_prompt));
}

} // namespace
} // namespace tamcal::test
