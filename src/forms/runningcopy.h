#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QSocketNotifier;

// One running copy of the program per profile. The copy that runs listens on a
// local socket of the person's own, named after its profile; a copy started
// later on the same profile asks it to bring its calendar to the front instead
// of opening a second calendar over the same diary. Plain sockets of the
// system keep the network library out of the program's start.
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
    ~RunningCopy() override;

    // Where the socket is: the person's runtime folder, under a name made from a
    // hash of the profile's canonical path; empty without a runtime folder.
    QString socketPath() const;

    // Asks a copy running on the profile to bring its calendar to the front.
    // Safe to call from any thread.
    Answer askToShow() const;

    // From now on, answers the copies started later by calling `show`. A socket
    // left behind by a copy that crashed is replaced; one that a live copy
    // listens on is not. False when it can't listen; the run goes on without it.
    bool listen(std::function<void()> show);

private:
    void acceptCallers();

    QString m_socketPath;
    int m_listening = -1;
    QSocketNotifier *m_notifier = nullptr;
    std::function<void()> m_show;
};
