// Times the report window from a press of "&Go" to the report shown (the browser
// view's load of the report file finished) for one year of the ten-year profile.
// The first press pays for the browser's page process; the later ones are what a
// person pressing "&Go" again sees. Target: under 1 s each. Runs offscreen unless
// a display platform is given; exits 1 when a press misses the target.

#include "tenyearprofile.h"
#include "windowbench.h"

#include "forms/frmview.h"
#include "forms/reportwindows.h"
#include "profile/settings.h"
#include "support/fakeprompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kPresses = 6;
constexpr qint64 kTargetMs = 1000;
constexpr int kTimeoutMs = 60000;

// Runs the application's own event loop, as the program does, until the view
// has loaded `url` (or anything, for an empty one). A polling wait that sleeps
// between rounds would slow the browser down and time the wait, not the window.
bool waitForLoad(QWebEngineView &web, const QUrl &url)
{
    QEventLoop loop;
    bool isLoaded = false;
    QObject::connect(&web, &QWebEngineView::loadFinished, &loop, [&](bool isOk) {
        isLoaded = isLoaded || (isOk && (url.isEmpty() || web.url() == url));
        if (isLoaded)
            loop.quit();
    });
    QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return isLoaded;
}

// Milliseconds from the press to the finished load of `url`; -1 when it never loads.
qint64 timePress(QToolButton &go, QWebEngineView &web, const QUrl &url)
{
    QElapsedTimer timer;
    timer.start();
    QTimer::singleShot(0, &go, &QToolButton::click);
    return waitForLoad(web, url) ? timer.elapsed() : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    tamcal::bench::prepareWindowBenchmark();
    QApplication app(argc, argv);

    const tamcal::bench::TenYearProfile profile;
    tamcal::bench::keepPlacementsBeside(profile);
    tamcal::AppSettings.AppFolder = profile.folder().string() + "/";
    tamcal::AppSettings.IniPath = profile.iniPath();

    // Plain hex notes never ask anything.
    tamcal::test::FakePrompt prompt;
    frmView view(QDate(2004, 1, 1), QDate(2004, 12, 31), prompt);
    view.Form_Load();
    view.show();
    auto &web = *view.findChild<QWebEngineView *>("webReporter");
    auto &go = *view.findChild<QToolButton *>("btnSave");

    const QUrl report = tamcal::reportPageUrl("TamCalendar.htm");
    if (!waitForLoad(web, QUrl()))
        return 2;

    std::vector<qint64> times;
    for (int press = 0; press < kPresses; ++press)
        times.push_back(timePress(go, web, report));

    std::printf("Go to report shown, 366 days (01/01/2004 to 12/31/2004), ten-year profile\n");
    std::printf("  first press: %lld ms\n", static_cast<long long>(times.front()));
    std::vector<qint64> later(times.begin() + 1, times.end());
    std::sort(later.begin(), later.end());
    std::printf("  later presses: median %lld ms, slowest %lld ms (%zu presses)\n",
                static_cast<long long>(later[later.size() / 2]),
                static_cast<long long>(later.back()), later.size());
    const bool isMet = std::all_of(times.begin(), times.end(),
                                   [](qint64 ms) { return ms >= 0 && ms < kTargetMs; });
    std::printf("  target under %lld ms: %s\n", static_cast<long long>(kTargetMs),
                isMet ? "met" : "MISSED");
    return isMet ? 0 : 1;
}
