// How soon a change made elsewhere shows: with the calendar window open on the
// ten-year profile, a sync tool renames a profile with one more note over it, and
// the time runs from the rename to that day drawn bold. Run by hand; exit status
// 1 when the slowest change took longer than the goal.

#include "windowbench.h"

#include "forms/qtdates.h"
#include "notes/cipher.h"
#include "notes/daynotes.h"
#include "support/tempfolder.h"
#include "widgets/monthview.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kChanges = 10;
constexpr double kGoalMs = 1000;

// The profile with a note for `day` added, put in place as a sync tool does it.
void renameOverWithNote(const std::string &profile, const std::string &bytes, QDate day)
{
    const std::string temporary = profile + ".synctmp";
    tamcal::test::writeBytes(temporary, bytes + *tamcal::dayKey(tamcal::displayDateOf(day)) + "=" +
                                            tamcal::HexCode("from the laptop", false) + "\r\n");
    std::filesystem::rename(temporary, profile);
}

double waitForBold(const MonthView &calendar, QDate day)
{
    QElapsedTimer shown;
    shown.start();
    while (!calendar.DayBold(day) && shown.elapsed() < 10 * kGoalMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return static_cast<double>(shown.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    tamcal::bench::prepareWindowBenchmark();
    QApplication app(argc, argv);
    tamcal::bench::TenYearCalendar started;
    const auto &mvwShow = *started.window().findChild<MonthView *>("mvwShow");
    const std::string &profile = started.profile().iniPath();
    const std::string before = tamcal::test::readBytes(profile);
    std::vector<double> times;
    for (int change = 0; change < kChanges; ++change) {
        const QDate day = mvwShow.firstShownMonth().addDays(change);
        renameOverWithNote(profile, before, day);
        times.push_back(waitForBold(mvwShow, day));
        // The next change starts from the ten years without this day's note.
        QCoreApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    std::printf("a note renamed into the ten-year profile, bold after, %d changes: "
                "min %.1f ms, median %.1f ms, max %.1f ms (goal <= %.0f ms)\n",
                kChanges, times.front(), times[times.size() / 2], times.back(), kGoalMs);
    return times.back() <= kGoalMs ? 0 : 1;
}
