#include "forms/profilewatcher.h"

#include "profile/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <utility>

namespace {

// How long the events of one change may keep coming before it is looked at, in
// milliseconds: a sync tool writes its file and renames it in a burst.
constexpr int kSettleTime = 100;

} // namespace

ProfileWatcher::ProfileWatcher(std::string profileFile, QObject *parent)
    : QObject(parent), m_profileFile(std::move(profileFile)),
      m_profilePath(QFile::decodeName(m_profileFile.c_str()))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleTime);
    connect(&m_settle, &QTimer::timeout, this, &ProfileWatcher::check);
}

void ProfileWatcher::start()
{
    if (m_watcher)
        return;
    m_changesSeen = tamcal::ProfileChangesSeen(m_profileFile);
    m_watcher = new QFileSystemWatcher(this);
    m_watcher->addPath(QFileInfo(m_profilePath).absolutePath());
    watchProfile();
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { scheduleCheck(false); });
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this,
            [this] { scheduleCheck(true); });
}

void ProfileWatcher::scheduleCheck(bool isFolderEvent)
{
    m_folderChanged = m_folderChanged || isFolderEvent;
    m_settle.start();
}

void ProfileWatcher::check()
{
    watchProfile();
    if (std::exchange(m_folderChanged, false))
        emit folderChanged();
    const std::uint64_t seen = tamcal::ProfileChangesSeen(m_profileFile);
    if (std::exchange(m_changesSeen, seen) != seen)
        emit profileChanged();
}

// A file renamed over the profile is a new file, and the watch on the old one
// went with it.
void ProfileWatcher::watchProfile()
{
    if (!m_watcher->files().contains(m_profilePath) && QFileInfo::exists(m_profilePath))
        m_watcher->addPath(m_profilePath);
}
