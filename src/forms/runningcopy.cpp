#include "forms/runningcopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <filesystem>

namespace {

// The one request, and its answer once the calendar is in front.
constexpr char kShowRequest[] = "show\n";
constexpr char kShownAnswer[] = "shown\n";
// A copy that takes longer than this to answer is taken as not answering.
constexpr int kAnswerMs = 3000;
// Hex digits of the profile's hash in the socket's name.
constexpr int kHashDigits = 32;

// The profile's path with every link and dot resolved, so that one diary gets
// one name however it was reached; a profile still to be made counts by the
// canonical folder it will be made in.
QByteArray canonicalProfilePath(const std::string &profilePath)
{
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(profilePath, error);
    return QByteArray::fromStdString(error ? profilePath : canonical.string());
}

} // namespace

RunningCopy::RunningCopy(const std::string &profilePath, QObject *parent)
    : QObject(parent), m_server(new QLocalServer(this))
{
    const QByteArray hash =
        QCryptographicHash::hash(canonicalProfilePath(profilePath), QCryptographicHash::Sha256)
            .toHex()
            .left(kHashDigits);
    // The runtime folder is the person's alone (mode 0700), which keeps the
    // socket from everyone else; without one, no socket is made and every copy
    // runs on its own. The socket is bound there directly: one bound elsewhere
    // and moved in would silently replace a running copy's.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        m_socketPath = QDir(runtime).filePath("tamcal-" + QString::fromLatin1(hash));
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            answer(socket);
    });
}

QString RunningCopy::socketPath() const
{
    return m_socketPath;
}

bool RunningCopy::reaches(QLocalSocket &socket) const
{
    if (m_socketPath.isEmpty())
        return false;
    socket.connectToServer(m_socketPath);
    return socket.waitForConnected(kAnswerMs);
}

RunningCopy::Answer RunningCopy::askToShow() const
{
    QLocalSocket socket;
    // A socket that nobody listens on refuses at once: no copy runs.
    if (!reaches(socket))
        return Answer::None;
    socket.write(kShowRequest);
    if (!socket.waitForBytesWritten(kAnswerMs))
        return Answer::NoAnswer;
    while (socket.bytesAvailable() < qint64(sizeof kShownAnswer - 1)) {
        if (!socket.waitForReadyRead(kAnswerMs))
            return Answer::NoAnswer;
    }
    return socket.readAll() == kShownAnswer ? Answer::Shown : Answer::NoAnswer;
}

bool RunningCopy::listen(std::function<void()> show)
{
    m_show = std::move(show);
    if (m_socketPath.isEmpty())
        return false;
    if (m_server->listen(m_socketPath))
        return true;
    // A socket that takes no connection is a dead copy's: it goes, and this
    // copy takes its place. One that does belongs to a copy started a moment
    // ago, and stays.
    QLocalSocket probe;
    if (m_server->serverError() != QAbstractSocket::AddressInUseError || reaches(probe))
        return false;
    QLocalServer::removeServer(m_socketPath);
    return m_server->listen(m_socketPath);
}

// Reads the request alone, and gives a caller that says nothing or something
// else no more than kAnswerMs.
void RunningCopy::answer(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kAnswerMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->bytesAvailable() < qint64(sizeof kShowRequest - 1))
            return;
        if (socket->read(sizeof kShowRequest - 1) == kShowRequest && m_show) {
            m_show();
            socket->write(kShownAnswer);
        }
        socket->disconnectFromServer();
    });
}
