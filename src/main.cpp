#include "cli/commandline.h"
#include "forms/frmcalview.h"
#include "forms/keyringloader.h"
#include "forms/runningcopy.h"
#include "profile/inifile.h"
#include "profile/settings.h"

#include <QApplication>

#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

// The exit status when another copy answers for this profile; nothing when this
// copy is the one to run.
std::optional<int> leaveToRunningCopy(const RunningCopy &running)
{
    const std::string &profile = tamcal::AppSettings.IniPath;
    switch (running.askToShow()) {
    case RunningCopy::Answer::None:
        return std::nullopt;
    case RunningCopy::Answer::Shown:
        std::fprintf(stderr,
                     "TamCal is already running on %s: its calendar was brought to the front.\n",
                     profile.c_str());
        return 0;
    case RunningCopy::Answer::NoAnswer:
        break;
    }
    std::fprintf(stderr,
                 "TamCal is already running on %s but does not answer; end that copy, then "
                 "start TamCal again.\n",
                 profile.c_str());
    return 1;
}

} // namespace

// The run lasts as long as the calendar window: it loads the settings when it
// starts and writes them back when it closes.
int main(int argc, char *argv[])
{
    // A command-line action (a report, an export, help, the version, or input it
    // refuses) ends the run here, without any window.
    if (const std::optional<int> status = tamcal::RunCommandLine(argc, argv))
        return *status;
    // The report's browser view refuses to start as root while its sandbox is on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The profile is read on a second thread while the toolkit starts, so that
    // the calendar finds its settings and notes ready when it is made.
    tamcal::LocateProfile(tamcal::runningExecutablePath());
    std::jthread preload([file = tamcal::AppSettings.IniPath] { tamcal::PreloadIni(file); });
    // Qt::AA_ShareOpenGLContexts is left unset: it makes the application object
    // load an OpenGL renderer, which only the browser engine needs. The context
    // the engine shares is made when the report window's library is loaded.
    QApplication app(argc, argv);
    QApplication::setApplicationName("TamCal");
    // A kept password lives in the desktop's secret store, reached only when needed.
    KeyringLoader keeper;
    tamcal::KeptPasswords = &keeper;
    // One calendar per diary: a copy already running on this profile is brought
    // to the front instead.
    RunningCopy running(tamcal::AppSettings.IniPath);
    if (const std::optional<int> status = leaveToRunningCopy(running))
        return *status;
    frmCalView calendar;
    running.listen([&calendar] { calendar.bringToFront(); });
    calendar.Form_Load();
    return QApplication::exec();
}
