#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <string>

class QFileSystemWatcher;

// Tells the windows when the profile of the run was changed by someone else:
// edited by hand, or replaced by a sync tool that renames its new file over it.
// The file and its folder are both watched, since a rename leaves a watch on the
// old file behind. The run's own writes are not reported; bursts of events are
// looked at once, a moment after they end.
class ProfileWatcher : public QObject
{
    Q_OBJECT

public:
    // `profileFile` is the profile's name as the system spells it (its own bytes).
    explicit ProfileWatcher(std::string profileFile, QObject *parent = nullptr);

    // Starts watching; what the run has read so far is the known state.
    void start();

signals:
    // The profile holds something this run has not read; the next read sees it.
    void profileChanged();
    // Something in the profile's folder was added, removed or renamed.
    void folderChanged();

private:
    void scheduleCheck(bool isFolderEvent);
    void check();
    void watchProfile();

    std::string m_profileFile;
    QString m_profilePath;
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer m_settle;
    bool m_folderChanged = false;
    std::uint64_t m_changesSeen = 0;
};
