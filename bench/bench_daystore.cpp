/*
 * Times the day store on the shared ten-year profile: checking whether each of twelve months of
 * days has a note, reading one day's note, and writing one. Each benchmark first calls
 * TenYearProfile::inUse so the settings point at that profile. dayText turns a day index into the
 * date text the store takes. Results are checked against noteOfDay, the same text the profile was
 * built from, and a wrong answer ends the run with an error.
 */
#include "tenyearprofile.h"

#include "dates/datetext.h"
#include "notes/daynotes.h"
#include "profile/settings.h"
#include "profile/userprompt.h"

#include "support/fakeprompt.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using tamcal::bench::TenYearProfile;

// Index 0 is TenYearProfile::kFirstDay. The short date text is the form the profile's day keys
// were made from.
std::string dayText(int index)
{
    const std::chrono::sys_days first{TenYearProfile::kFirstDay};
    return tamcal::shortDateText(first + std::chrono::days{index});
}

// The calendar marks twelve months: 372 day cells, all of them days with notes.
void BM_MarkTwelveMonths(benchmark::State &state)
{
    TenYearProfile::inUse();
    std::vector<std::string> days;
    // 372 consecutive indexes, 1800 through 2171. The loop below expects every one to have a note.
    for (int index = 1800; index < 1800 + 372; ++index)
        days.push_back(dayText(index));
    for (auto _ : state) {
        int marked = 0;
        for (const auto &day : days)
            marked += tamcal::DayHasNote(day);
        if (marked != 372)
            state.SkipWithError("a day with a note was not marked");
        // Keeps the count in use, so the checks are not optimized away.
        benchmark::DoNotOptimize(marked);
    }
}
BENCHMARK(BM_MarkTwelveMonths)->Unit(benchmark::kMillisecond);

void BM_ReadDayNote(benchmark::State &state)
{
    TenYearProfile::inUse();
    tamcal::test::FakePrompt prompt; // plain hex notes never ask anything
    const std::string day = dayText(1826);
    const std::string expected = TenYearProfile::noteOfDay(1826);
    for (auto _ : state) {
        const std::string note = tamcal::ReadDayNote(day, prompt);
        if (note != expected)
            state.SkipWithError("the note read is not the note stored");
        benchmark::DoNotOptimize(note.data());
    }
}
BENCHMARK(BM_ReadDayNote)->Unit(benchmark::kMicrosecond);

void BM_WriteDayNote(benchmark::State &state)
{
    TenYearProfile::inUse();
    tamcal::test::FakePrompt prompt; // plain hex notes never ask anything
    const std::string day = dayText(1826);
    const std::string notes[2] = {TenYearProfile::noteOfDay(1826), TenYearProfile::noteOfDay(7)};
    int turn = 0;
    for (auto _ : state) {
        // turn ^= 1 flips 0 to 1 to 0. The first write stores day 7's note over day 1826's, and
        // the next puts day 1826's back, so each write differs from the stored value.
        if (!tamcal::WriteDayNote(day, notes[turn ^= 1], prompt))
            state.SkipWithError("the note was not written");
    }
}
BENCHMARK(BM_WriteDayNote)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
