#include "forms/runningcopy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>

namespace {

// A socket file whose copy is gone, as a copy killed outright leaves it.
void leaveDeadSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    ASSERT_LT(std::size_t(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(path));
}

class RunningCopyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
        ASSERT_TRUE(QDir().mkdir(folder.filePath("runtime")));
        QFile::setPermissions(folder.filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.filePath("runtime")));
        ASSERT_TRUE(QDir().mkdir(folder.filePath("diary")));
    }

    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_runtime); }

    std::string profile(const QString &relative) const
    {
        return QFile::encodeName(folder.filePath(relative)).toStdString();
    }

    QTemporaryDir folder;

private:
    QByteArray m_runtime;
};

// One diary is one name however its path is written; another diary is another.
TEST_F(RunningCopyTest, OneDiaryOneSocketInTheRuntimeFolder)
{
    ASSERT_TRUE(QFile::link(folder.filePath("diary"), folder.filePath("link")));
    const QString socket = RunningCopy(profile("diary/tamcal.ini")).socketPath();
    EXPECT_EQ(QFileInfo(socket).absolutePath(), folder.filePath("runtime"));
    const struct
    {
        const char *path;
        bool isSame;
    } cases[] = {
        {"diary/../diary/tamcal.ini", true},
        {"link/tamcal.ini", true},
        {"diary/other.ini", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(RunningCopy(profile(c.path)).socketPath() == socket, c.isSame);
    }
}

// A copy killed outright leaves its socket behind: nobody answers on it, and
// the next copy takes its place.
TEST_F(RunningCopyTest, ADeadCopysSocketIsTakenOver)
{
    RunningCopy copy(profile("diary/tamcal.ini"));
    leaveDeadSocket(copy.socketPath());
    EXPECT_EQ(copy.askToShow(), RunningCopy::Answer::None);
    EXPECT_TRUE(copy.listen([] {}));
}

// The running copy answers a later one by bringing its calendar forward, from
// its event loop; a copy whose event loop does not run (a hung one) is given
// up on in time, and keeps its socket.
TEST_F(RunningCopyTest, TheRunningCopyAnswersAndAHungOneIsNotWaitedForLong)
{
    RunningCopy running(profile("diary/tamcal.ini"));
    int shown = 0;
    ASSERT_TRUE(running.listen([&shown] { ++shown; }));
    RunningCopy later(profile("diary/tamcal.ini"));
    EXPECT_FALSE(later.listen([] {})) << "a live copy's socket was taken over";

    auto asked = std::async(std::launch::async, [&later] { return later.askToShow(); });
    EXPECT_TRUE(QTest::qWaitFor(
        [&asked] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        10000));
    EXPECT_EQ(asked.get(), RunningCopy::Answer::Shown);
    EXPECT_EQ(shown, 1);

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(later.askToShow(), RunningCopy::Answer::NoAnswer);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(shown, 1);
}

} // namespace
