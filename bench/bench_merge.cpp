// Merging a copy of a ten-year diary that a sync tool left beside it: the copy
// differs on 100 days, whose texts are kept both, in one write of the profile.
#include "tenyearprofile.h"

#include "notes/cipher.h"
#include "notes/diarymerge.h"
#include "notes/notedays.h"
#include "profile/profiletext.h"
#include "profile/safefile.h"
#include "profile/settings.h"
#include "profile/userprompt.h"
#include "support/tempfolder.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Days 0, 36, 72 and so on up to 3564 differ in the copy. The merge must report exactly this many
// kept both.
constexpr int kDifferingDays = 100;

// Cancels every message and gives no password, so the merge runs with no one to answer.
class NoPrompt : public tamcal::UserPrompt
{
public:
    tamcal::MsgAnswer showMessage(const tamcal::Message &) override
    {
        return tamcal::MsgAnswer::Cancel;
    }
    std::optional<std::string> askPassword(const std::string &) override { return {}; }
};

// The profile with every 36th day written anew on the other computer.
std::string otherCopy(const std::string &profile)
{
    tamcal::ProfileText text(tamcal::test::readBytes(profile));
    std::vector<tamcal::IniChange> changes;
    const std::chrono::sys_days first{tamcal::bench::TenYearProfile::kFirstDay};
    for (int d = 0; d < kDifferingDays; ++d) {
        // d * 36 for d up to 99 reaches day index 3564.
        const std::chrono::year_month_day day{first + std::chrono::days{d * 36}};
        changes.push_back({"Days", tamcal::keyOfDay(day),
                           tamcal::HexCode("Written elsewhere, day " + std::to_string(d), false)});
    }
    return *text.edited(changes);
}

void BM_MergeTenYearCopy(benchmark::State &state)
{
    const auto &profile = tamcal::bench::TenYearProfile::inUse();
    // The profile's bytes before any merge, restored ahead of each iteration.
    const std::string original = tamcal::test::readBytes(profile.iniPath());
    const std::string copy = profile.folder().string() + "/tamcal.sync-conflict.ini";
    // The copy is written once. Each iteration reads it afresh from disk as part of the timing.
    tamcal::test::writeBytes(copy, otherCopy(profile.iniPath()));
    NoPrompt prompt;
    for (auto _ : state) {
        // Restoring happens outside the timing. Without it, later iterations would merge into an
        // already merged profile and find no differing days.
        state.PauseTiming();
        tamcal::test::writeBytes(profile.iniPath(), original);
        state.ResumeTiming();
        int error = 0;
        // The read is capped at 1 << 26 bytes, 64 MiB.
        const auto bytes = tamcal::readRegularFile(copy, std::size_t{1} << 26, error);
        const tamcal::OtherDiary other =
            tamcal::otherDiaryOf(tamcal::ProfileText(*bytes), "from a copy");
        const tamcal::MergeOutcome outcome =
            tamcal::applyMerge(tamcal::planMerge(other, prompt), prompt);
        // Counts as success only if the profile was saved and all 100 days were kept both.
        if (!outcome.saved || outcome.keptBoth != std::size_t(kDifferingDays))
            state.SkipWithError("the differing days were not all kept both");
    }
}
BENCHMARK(BM_MergeTenYearCopy)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
