/*
 * Checks how conflict copies of the profile, left by sync tools, are recognised by name and merged
 * into it. The fixture writes a profile with three days. It also writes a copy that disagrees on
 * one day, adds a second and matches the third. mergeConflictCopies returns one CopyMerge per
 * copy, holding counts, where the copy was moved and whether it was put off; copyMergeSummary
 * turns that into words. The later tests cover a name already taken in backups, links and pipes, a
 * backups folder that is a link, a copy left for later, and a refusal to read the profile as
 * another diary.
 */
#include "notes/copymerge.h"

#include "notes/cipher.h"
#include "notes/daynotes.h"
#include "notes/keepboth.h"
#include "notesfixture.h"
#include "profile/conflictcopies.h"
#include "profile/safefile.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tamcal::test {
namespace {

// The cases show what a copy's name must carry: the profile's own stem, a full date, and a
// non-empty device part or person's name. It must also end in the profile's extension, or in none
// when the profile has none, as with "/d/diary".
TEST(ConflictCopyName, EachSyncToolsCopyOfThisProfileIsKnownAndNothingElse)
{
    struct Case
    {
        const char *name;
        const char *profile;
        bool isCopy;
    };
    // The rejected names differ from a copy by one thing each: another stem, a seven-digit date,
    // an empty device part, no time, no name before "'s", or a trailing ".tmp".
    const std::vector<Case> cases{
        {"tamcal.sync-conflict-20260314-101500-ABCDEFG.ini", "/d/tamcal.ini", true},
        {"tamcal (conflicted copy 2026-03-14 101500).ini", "/d/tamcal.ini", true},
        {"tamcal (Ann Lee's conflicted copy 2026-03-14).ini", "/d/tamcal.ini", true},
        {"diary.sync-conflict-20260314-101500-Q2W3E4R", "/d/diary", true},
        {"work.sync-conflict-20260314-101500-ABCDEFG.ini", "/d/tamcal.ini", false},
        {"tamcal.sync-conflict-2026031-101500-ABCDEFG.ini", "/d/tamcal.ini", false},
        {"tamcal.sync-conflict-20260314-101500-.ini", "/d/tamcal.ini", false},
        {"tamcal (conflicted copy 2026-03-14).ini", "/d/tamcal.ini", false},
        {"tamcal ('s conflicted copy 2026-03-14).ini", "/d/tamcal.ini", false},
        {"tamcal-2026-03-14.ini", "/d/tamcal.ini", false},
        {"tamcal.ini", "/d/tamcal.ini", false},
        {"tamcal.sync-conflict-20260314-101500-ABCDEFG.ini.tmp", "/d/tamcal.ini", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isConflictCopyName(c.name, c.profile), c.isCopy);
    }
}

constexpr const char *kCopy = "tamcal.sync-conflict-20260314-101500-ABCDEFG.ini";

class ConflictCopies : public NotesFixture
{
protected:
    void SetUp() override
    {
        NotesFixture::SetUp();
        // The profile holds "mine" on 7/4 and "same" on 7/6, and has no entry for 7/5.
        ASSERT_TRUE(WriteIniBatch({{"Main", "ViewTitle", "Mine"},
                                   {"Days", "07042004T", HexCode("mine", false)},
                                   {"Days", "07062004T", HexCode("same", false)}},
                                  AppSettings.IniPath));
    }

    std::string copyPath(const std::string &name = kCopy) const { return m_folder.file(name); }

    void writeCopy(const std::string &name = kCopy) const
    {
        // The copy is written as raw bytes. Its ViewTitle differs from the profile's so the test
        // can show that Main is not taken over.
        writeBytes(copyPath(name),
                   "[Main]\r\nViewTitle=Theirs\r\n[Days]\r\n07042004T=" + HexCode("theirs", false) +
                       "\r\n07052004T=" + HexCode("new", false) +
                       "\r\n07062004T=" + HexCode("same", false) + "\r\n");
    }
};

TEST_F(ConflictCopies, ACopyIsMergedAndThenLiesInBackups)
{
    writeCopy();
    const std::string copy = readBytes(copyPath());
    const std::vector<CopyMerge> merges = mergeConflictCopies(m_prompt);
    ASSERT_EQ(merges.size(), 1u);
    // 7/5 is new, so added is 1. 7/4 differs, so keptBoth is 1 and both texts are kept. 7/6 is
    // equal and counts in neither.
    EXPECT_EQ(merges[0].outcome.added, 1u);
    EXPECT_EQ(merges[0].outcome.keptBoth, 1u);
    EXPECT_EQ(ReadDayNote("7/5/2004", m_prompt), "new");
    EXPECT_EQ(ReadDayNote("7/4/2004", m_prompt),
              keepBothTexts("mine", "theirs", std::string("from ") + kCopy));
    EXPECT_EQ(ReadDayNote("7/6/2004", m_prompt), "same");
    EXPECT_EQ(stored("Main", "ViewTitle"), "Mine");
    EXPECT_FALSE(exists(copyPath()));
    // The copy is moved whole into the backups folder beside the profile, so its bytes there equal
    // those read before the merge.
    EXPECT_EQ(readBytes(m_folder.file(std::string("backups/") + kCopy)), copy);
    EXPECT_EQ(copyMergeSummary(merges[0]),
              std::string("1 day added and 1 day with both texts kept, from ") + kCopy +
                  ". The copy now lies in " + m_folder.file("backups") + "/" + kCopy + ".");
    // Once the copy has been moved away, a second merge finds nothing.
    EXPECT_TRUE(mergeConflictCopies(m_prompt).empty()) << "merged once";
}

TEST_F(ConflictCopies, AFileInBackupsOfTheSameNameIsNeverReplaced)
{
    std::filesystem::create_directory(m_folder.file("backups"));
    writeBytes(m_folder.file(std::string("backups/") + kCopy), "older");
    writeCopy();
    const std::vector<CopyMerge> merges = mergeConflictCopies(m_prompt);
    ASSERT_EQ(merges.size(), 1u);
    ASSERT_TRUE(merges[0].movedTo);
    // The taken name gets "-2" before its extension, and the older file is left as it was.
    EXPECT_EQ(std::get<std::string>(*merges[0].movedTo),
              m_folder.file("backups/tamcal.sync-conflict-20260314-101500-ABCDEFG-2.ini"));
    EXPECT_EQ(readBytes(m_folder.file(std::string("backups/") + kCopy)), "older");
}

// Only regular files are copies; a link or a pipe of a copy's name is left alone.
TEST_F(ConflictCopies, LinksAndPipesAreNoCopies)
{
    writeCopy("elsewhere.ini");
    // A link to a copy, given a copy's name, and a pipe of the other naming form are both left out
    // of the list and the merge. 7/5 stays empty.
    std::filesystem::create_symlink(copyPath("elsewhere.ini"), copyPath());
    ASSERT_EQ(::mkfifo(copyPath("tamcal (conflicted copy 2026-03-14 101500).ini").c_str(), 0600),
              0);
    EXPECT_TRUE(conflictCopyNames(AppSettings.IniPath).empty());
    EXPECT_TRUE(mergeConflictCopies(m_prompt).empty());
    EXPECT_EQ(ReadDayNote("7/5/2004", m_prompt), "");
}

// A copies folder that is a link is not the person's own: the copy stays put.
TEST_F(ConflictCopies, ACopiesFolderThatIsALinkTakesNothing)
{
    std::filesystem::create_directory(m_folder.file("elsewhere"));
    std::filesystem::create_directory_symlink(m_folder.file("elsewhere"), m_folder.file("backups"));
    ASSERT_TRUE(WriteIni("Main", "Backups", "0", AppSettings.IniPath));
    writeCopy();
    const std::vector<CopyMerge> merges = mergeConflictCopies(m_prompt);
    ASSERT_EQ(merges.size(), 1u);
    // The merge into the profile is still saved even though the copy could not go into the linked
    // folder. movedTo then holds a SafetyCopyFailure, and nothing lands in the link's target.
    EXPECT_TRUE(merges[0].outcome.saved);
    ASSERT_TRUE(merges[0].movedTo);
    EXPECT_TRUE(std::holds_alternative<SafetyCopyFailure>(*merges[0].movedTo));
    EXPECT_TRUE(exists(copyPath()));
    EXPECT_TRUE(std::filesystem::is_empty(m_folder.file("elsewhere")));
    EXPECT_NE(copyMergeSummary(merges[0]).find("The copy stays where it is"), std::string::npos);
}

TEST_F(ConflictCopies, ThePersonMayLeaveACopyForLater)
{
    writeCopy();
    const std::string before = readBytes(AppSettings.IniPath);
    // A plan callback that returns false puts the copy off: the profile's bytes stay the same and
    // the copy stays where it is.
    const std::vector<CopyMerge> merges =
        mergeConflictCopies(m_prompt, [](MergePlan &, const std::string &) { return false; });
    ASSERT_EQ(merges.size(), 1u);
    EXPECT_TRUE(merges[0].isPutOff);
    EXPECT_EQ(readBytes(AppSettings.IniPath), before);
    EXPECT_TRUE(exists(copyPath()));
}

TEST_F(ConflictCopies, TheProfileItselfIsNeverReadAsAnotherCopy)
{
    // Both the profile's own path and a link to it are refused with kIsTheProfile.
    int error = 0;
    EXPECT_FALSE(readOtherDiary(AppSettings.IniPath, error));
    EXPECT_EQ(error, kIsTheProfile);
    std::filesystem::create_symlink(AppSettings.IniPath, m_folder.file("link.ini"));
    EXPECT_FALSE(readOtherDiary(m_folder.file("link.ini"), error));
    EXPECT_EQ(error, kIsTheProfile);
}

} // namespace
} // namespace tamcal::test
