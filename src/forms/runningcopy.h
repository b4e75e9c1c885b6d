#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QLocalServer;
class QLocalSocket;

// One running copy of the program per profile. The copy that runs listens on a
// local socket of the person's own, named after its profile; a copy started
// later on the same profile asks it to bring its calendar to the front instead
// of opening a second calendar over the same diary.
class RunningCopy : public QObject
{
    Q_OBJECT

public:
    enum class Answer {
        None,     // no copy runs on the profile (or one crashed and left its socket)
        Shown,    // a running copy brought its calendar to the front
        NoAnswer, // a copy holds the socket but did not answer in time
    };

    explicit RunningCopy(const std::string &profilePath, QObject *parent = nullptr);

    // Where the socket is: the person's runtime folder, under a name made from a
    // hash of the profile's canonical path; empty without a runtime folder.
    QString socketPath() const;

    // Asks a copy running on the profile to bring its calendar to the front.
    Answer askToShow() const;

    // From now on, answers the copies started later by calling `show`. A socket
    // left behind by a copy that crashed is replaced. False when it can't
    // listen; the run goes on without it.
    bool listen(std::function<void()> show);

private:
    // Connects `socket` to the copy listening on the profile's socket, if any.
    bool reaches(QLocalSocket &socket) const;
    void answer(QLocalSocket *socket);

    QString m_socketPath;
    QLocalServer *m_server;
    std::function<void()> m_show;
};
