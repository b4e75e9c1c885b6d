// Times the report window's first use as the program meets it, with its
// library and the browser engine not yet in the process: the library loaded,
// "View Selected..." to the window open, then "&Go" on a year of the ten-year
// profile to the report shown. Target: under 1 s in all. Runs offscreen unless a
// display platform is given; exits 1 when the target is missed. Given a file
// name, it saves a picture of the screen with the report on it there.

#include "tenyearprofile.h"
#include "windowbench.h"

#include "forms/eventwait.h"
#include "forms/reportwindows.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <cstdio>

namespace {

using tamcal::test::waitUntil;

constexpr qint64 kTargetMs = 1000;
constexpr int kTimeoutMs = 60000;

// The browser view's page, reached by name: this program links no part of the
// browser engine, as the program doesn't.
QObject *pageOf(QWidget &window)
{
    for (QObject *child : window.findChildren<QObject *>()) {
        if (qstrcmp(child->metaObject()->className(), "QWebEnginePage") == 0)
            return child;
    }
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    tamcal::bench::prepareWindowBenchmark();
    QApplication app(argc, argv);

    tamcal::bench::TenYearCalendar started;
    frmCalView &calendar = started.window();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    // The library first, as opening the window would load it, to time it apart.
    QString error;
    if (!tamcal::reportWindowMaker(error)) {
        std::printf("%s\n", qPrintable(error));
        return 2;
    }
    const qint64 libraryMs = timer.elapsed();
    calendar.findChild<QAction *>("mnuCalView")->trigger();
    QWidget *window = calendar.findChild<QWidget *>("frmView");
    if (!window)
        return 2;
    window->findChild<QDateEdit *>("dtpBeg")->setDate(QDate(2004, 1, 1));
    window->findChild<QDateEdit *>("dtpEnd")->setDate(QDate(2004, 12, 31));
    const qint64 openedMs = timer.elapsed();

    QObject *page = pageOf(*window);
    const QUrl report = tamcal::reportPageUrl("TamCalendar.htm");
    QTimer::singleShot(0, window->findChild<QToolButton *>("btnSave"), &QToolButton::click);
    const bool isShown = page && waitUntil(
                                     [&] {
                                         return page->property("url").toUrl() == report &&
                                                !page->property("loading").toBool();
                                     },
                                     kTimeoutMs);
    const qint64 shownMs = timer.elapsed();

    std::printf("First report window, its library and the browser engine loaded on first use\n");
    std::printf("  the library loaded: %lld ms\n", static_cast<long long>(libraryMs));
    std::printf("  then View Selected... to the window open: %lld ms\n",
                static_cast<long long>(openedMs - libraryMs));
    std::printf("  then Go to the report shown, 366 days (2004), ten-year profile: %lld ms\n",
                static_cast<long long>(shownMs - openedMs));
    if (argc > 1) {
        // The page settles on screen first.
        waitUntil([&] { return timer.elapsed() > shownMs + 1000; }, kTimeoutMs);
        window->screen()->grabWindow(0).save(QString::fromLocal8Bit(argv[1]));
    }
    const bool isMet = isShown && shownMs < kTargetMs;
    std::printf("  in all %lld ms; target under %lld ms: %s\n", static_cast<long long>(shownMs),
                static_cast<long long>(kTargetMs), isMet ? "met" : "MISSED");
    return isMet ? 0 : 1;
}
