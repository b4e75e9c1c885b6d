#include "forms/runningcopy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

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
// the next copy takes its place. A socket a live copy listens on stays its own.
TEST_F(RunningCopyTest, OnlyADeadCopysSocketIsTakenOver)
{
    {
        SCOPED_TRACE("dead");
        RunningCopy copy(profile("diary/tamcal.ini"));
        leaveDeadSocket(copy.socketPath());
        EXPECT_EQ(copy.askToShow(), RunningCopy::Answer::None);
        EXPECT_TRUE(copy.listen([] {}));
    }
    {
        SCOPED_TRACE("live");
        RunningCopy copy(profile("diary/other.ini"));
        QLocalServer live;
        ASSERT_TRUE(live.listen(copy.socketPath()));
        EXPECT_FALSE(copy.listen([] {}));
        QLocalSocket caller;
        caller.connectToServer(copy.socketPath());
        EXPECT_TRUE(caller.waitForConnected(1000));
        EXPECT_TRUE(live.waitForNewConnection(1000)) << "the live copy lost its socket";
    }
}

// A copy that holds the socket but never answers is given up on in time.
TEST_F(RunningCopyTest, ACopyThatDoesNotAnswerIsNotWaitedForLong)
{
    RunningCopy copy(profile("diary/tamcal.ini"));
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(copy.socketPath()));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(copy.askToShow(), RunningCopy::Answer::NoAnswer);
    EXPECT_LT(clock.elapsed(), 10000);
}

} // namespace
