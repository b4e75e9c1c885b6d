#include "forms/runningcopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The one request, and its answer once the calendar is in front.
constexpr std::string_view kShowRequest = "show\n";
constexpr std::string_view kShownAnswer = "shown\n";
// A copy that takes longer than this to answer is taken as not answering, and
// a caller that takes longer to ask is not heard.
constexpr int kAnswerMs = 3000;
// Hex digits of the profile's hash in the socket's name.
constexpr int kHashDigits = 32;
// Copies that may wait at once to be heard.
constexpr int kWaitingCallers = 4;

// The profile's path with every link and dot resolved, so that one diary gets
// one name however it was reached; a profile still to be made counts by the
// canonical folder it will be made in.
QByteArray canonicalProfilePath(const std::string &profilePath)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(profilePath, error);
    return QByteArray::fromStdString(error ? profilePath : canonical.string());
}

// The address of a socket at `path`; nothing when the path is empty or too
// long for one.
std::optional<sockaddr_un> addressOf(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.isEmpty() || std::size_t(name.size()) >= sizeof address.sun_path)
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    return address;
}

const sockaddr *asAddress(const sockaddr_un &address)
{
    return reinterpret_cast<const sockaddr *>(&address);
}

// A socket of this process, closed when it goes.
class Socket
{
public:
    explicit Socket(int flags = 0) : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0))
    {
    }
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;

    int fd() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// Connects a blocking socket whose every wait lasts kAnswerMs at most.
bool connectWithin(const Socket &socket, const sockaddr_un &address)
{
    const timeval limit{kAnswerMs / 1000, (kAnswerMs % 1000) * 1000};
    return socket.fd() >= 0 &&
           ::setsockopt(socket.fd(), SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0 &&
           ::setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) == 0 &&
           ::connect(socket.fd(), asAddress(address), sizeof address) == 0;
}

bool isListenedOn(const sockaddr_un &address)
{
    const Socket probe;
    return connectWithin(probe, address);
}

// One copy started later, heard until it has asked, or for kAnswerMs.
class Caller : public QObject
{
public:
    Caller(int fd, const std::function<void()> &show, QObject *parent)
        : QObject(parent), m_fd(fd), m_show(show), m_notifier(fd, QSocketNotifier::Read)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &Caller::hear);
        QTimer::singleShot(kAnswerMs, this, &QObject::deleteLater);
    }
    ~Caller() override
    {
        m_notifier.setEnabled(false);
        ::close(m_fd);
    }
    Caller(const Caller &) = delete;
    Caller &operator=(const Caller &) = delete;

private:
    // Reads no more than the request; anything else ends the call.
    void hear()
    {
        char buffer[kShowRequest.size()];
        const ssize_t got = ::recv(m_fd, buffer, kShowRequest.size() - m_heard.size(), 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got > 0)
            m_heard.append(buffer, std::size_t(got));
        if (got > 0 && m_heard.size() < kShowRequest.size())
            return;
        if (m_heard == kShowRequest && m_show) {
            m_show();
            ::send(m_fd, kShownAnswer.data(), kShownAnswer.size(), MSG_NOSIGNAL);
        }
        m_notifier.setEnabled(false);
        deleteLater();
    }

    int m_fd;
    std::function<void()> m_show;
    QSocketNotifier m_notifier;
    std::string m_heard;
};

} // namespace

RunningCopy::RunningCopy(const std::string &profilePath, QObject *parent) : QObject(parent)
{
    const QByteArray hash =
        QCryptographicHash::hash(canonicalProfilePath(profilePath), QCryptographicHash::Sha256)
            .toHex()
            .left(kHashDigits);
    // The runtime folder is the person's alone (mode 0700), which keeps the
    // socket from everyone else; without one, no socket is made and every copy
    // runs on its own.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        m_socketPath = QDir(runtime).filePath("tamcal-" + QString::fromLatin1(hash));
}

RunningCopy::~RunningCopy()
{
    if (m_listening < 0)
        return;
    ::close(m_listening);
    QFile::remove(m_socketPath);
}

QString RunningCopy::socketPath() const
{
    return m_socketPath;
}

RunningCopy::Answer RunningCopy::askToShow() const
{
    const auto address = addressOf(m_socketPath);
    const Socket socket;
    // A socket that nobody listens on refuses at once: no copy runs.
    if (!address || !connectWithin(socket, *address))
        return Answer::None;
    if (::send(socket.fd(), kShowRequest.data(), kShowRequest.size(), MSG_NOSIGNAL) !=
        ssize_t(kShowRequest.size()))
        return Answer::NoAnswer;
    char answer[kShownAnswer.size()];
    const ssize_t got = ::recv(socket.fd(), answer, sizeof answer, MSG_WAITALL);
    return got == ssize_t(sizeof answer) && std::string_view(answer, sizeof answer) == kShownAnswer
               ? Answer::Shown
               : Answer::NoAnswer;
}

bool RunningCopy::listen(std::function<void()> show)
{
    m_show = std::move(show);
    const auto address = addressOf(m_socketPath);
    Socket socket(SOCK_NONBLOCK);
    if (!address || socket.fd() < 0)
        return false;
    if (::bind(socket.fd(), asAddress(*address), sizeof *address) != 0) {
        // A socket that takes no connection is a dead copy's: it goes, and this
        // copy takes its place. One that does belongs to a copy started a
        // moment ago, and stays.
        if (errno != EADDRINUSE || isListenedOn(*address))
            return false;
        QFile::remove(m_socketPath);
        if (::bind(socket.fd(), asAddress(*address), sizeof *address) != 0)
            return false;
    }
    if (::listen(socket.fd(), kWaitingCallers) != 0) {
        QFile::remove(m_socketPath);
        return false;
    }
    m_listening = socket.release();
    m_notifier = new QSocketNotifier(m_listening, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &RunningCopy::acceptCallers);
    return true;
}

void RunningCopy::acceptCallers()
{
    for (;;) {
        const int fd = ::accept4(m_listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        new Caller(fd, m_show, this);
    }
}
