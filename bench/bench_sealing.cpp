// The sealed form on the ten-year profile: deriving the key (at most 1 s), opening
// and sealing one note once it is known (at most 20 us each), turning protection
// on and changing the password for 3,653 notes including the key derivation (at
// most 1.5 s), the search's first read of every sealed note (at most 150 ms), and
// every day read through the day store as the report and the export read them.
#include "tenyearprofile.h"

#include "dates/datetext.h"
#include "notes/daynotes.h"
#include "notes/notesearch.h"
#include "notes/notesecret.h"
#include "notes/password.h"
#include "notes/protection.h"
#include "profile/settings.h"

#include "support/fakeprompt.h"

#include <benchmark/benchmark.h>

#include <cstddef>

namespace {

using tamcal::bench::TenYearProfile;

constexpr const char *kDay = "07042004T";

// The costs a new profile gets.
tamcal::KeyParameters defaultParameters()
{
    return tamcal::KeyParameters{
        {1, 2, 3, 4}, tamcal::kDefaultKeyOperations, tamcal::kDefaultKeyMemory};
}

void BM_DeriveKey(benchmark::State &state)
{
    for (auto _ : state) {
        const auto key = tamcal::NoteKey::derive("a fair password", defaultParameters());
        if (!key)
            state.SkipWithError("no key");
    }
}
BENCHMARK(BM_DeriveKey)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SealNote(benchmark::State &state)
{
    const tamcal::NoteSecret secret("a fair password", defaultParameters());
    secret.key();
    const std::string note = TenYearProfile::noteOfDay(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(tamcal::protectedValue(note, kDay, secret, false));
}
BENCHMARK(BM_SealNote)->Unit(benchmark::kMicrosecond);

void BM_OpenNote(benchmark::State &state)
{
    const tamcal::NoteSecret secret("a fair password", defaultParameters());
    const std::string value =
        *tamcal::protectedValue(TenYearProfile::noteOfDay(1), kDay, secret, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(tamcal::noteUnder(value, kDay, secret));
}
BENCHMARK(BM_OpenNote)->Unit(benchmark::kMicrosecond);

void expectAllConverted(benchmark::State &state, const tamcal::Conversion &done)
{
    if (!done.written || done.converted != std::size_t(TenYearProfile::kDayCount))
        state.SkipWithError("not every note was converted");
}

// Each iteration starts from the plain notes; the key is derived inside the timing.
void BM_TurnProtectionOnTenYears(benchmark::State &state)
{
    const TenYearProfile profile;
    tamcal::AppSettings.IniPath = profile.iniPath();
    for (auto _ : state) {
        expectAllConverted(state, tamcal::convertNotes(tamcal::NoteSecret({}, std::nullopt),
                                                       tamcal::newProtection("Secret", false)));
        state.PauseTiming();
        tamcal::convertNotes(tamcal::runSecret(), std::nullopt);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TurnProtectionOnTenYears)->Unit(benchmark::kMillisecond)->Iterations(3);

// The old password's key and the new one's are both derived inside the timing, as
// when the person types the old password in the settings window.
void BM_ChangePasswordTenYears(benchmark::State &state)
{
    const TenYearProfile profile;
    tamcal::AppSettings.IniPath = profile.iniPath();
    tamcal::convertNotes({}, "Old");
    bool isOld = true;
    for (auto _ : state) {
        const char *from = isOld ? "Old" : "New";
        expectAllConverted(
            state, tamcal::convertNotes(
                       tamcal::NoteSecret(from, tamcal::readKeyParameters(profile.iniPath())),
                       tamcal::newProtection(isOld ? "New" : "Old", false)));
        isOld = !isOld;
    }
}
BENCHMARK(BM_ChangePasswordTenYears)->Unit(benchmark::kMillisecond)->Iterations(3);

// The find window's first read once the password of the run is known.
void BM_StartSearchSealed(benchmark::State &state)
{
    const TenYearProfile profile;
    tamcal::AppSettings.IniPath = profile.iniPath();
    tamcal::convertNotes({}, "Secret");
    tamcal::AppSettings.UsePass = true;
    tamcal::runSecret().key();
    tamcal::test::FakePrompt prompt;
    for (auto _ : state) {
        const tamcal::NoteSearch search(prompt);
        if (search.noteCount() != TenYearProfile::kDayCount || !search.find("Day 7 ").size())
            state.SkipWithError("a note was not read");
    }
}
BENCHMARK(BM_StartSearchSealed)->Unit(benchmark::kMillisecond);

// What the report and the export do: every day read through the day store, the
// password of the run known.
void BM_ReadEveryDaySealed(benchmark::State &state)
{
    const TenYearProfile profile;
    tamcal::AppSettings.IniPath = profile.iniPath();
    tamcal::convertNotes({}, "Secret");
    tamcal::AppSettings.UsePass = true;
    tamcal::test::FakePrompt prompt;
    const std::chrono::sys_days first{TenYearProfile::kFirstDay};
    for (auto _ : state) {
        for (int index = 0; index < TenYearProfile::kDayCount; ++index) {
            const auto text = tamcal::displayDateText(first + std::chrono::days{index});
            if (tamcal::ReadDayNote(text, prompt).size() != 300)
                state.SkipWithError("a note was not read");
        }
    }
}
BENCHMARK(BM_ReadEveryDaySealed)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
