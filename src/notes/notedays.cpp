/*
 * Converts between days and the "MMDDYYYYT" keys of section Days, and lists days that have notes
 * or hidden lines. dayOfKey is the single parser: NotedDays and HiddenNoteDays read key lists from
 * the profile and keep only keys it accepts. dayListText shortens long day lists for messages.
 */
#include "notes/notedays.h"

#include "dates/datetext.h"
#include "notes/daynotes.h"
#include "profile/inifile.h"
#include "profile/settings.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace tamcal {

namespace {

// The days a message names before it counts the rest.
constexpr std::size_t kMostNamedDays = 10;

std::optional<unsigned> digits(const std::string &text, std::size_t from, std::size_t count)
{
    unsigned value = 0;
    // The caller ensures from + count is within text; dayOfKey checks the length of 9 first.
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + unsigned(text[i] - '0');
    }
    return value;
}

} // namespace

std::optional<std::chrono::year_month_day> dayOfKey(const std::string &key)
{
    // For example, "07042004t" names July 4, 2004; a final 'T' in either case is required.
    if (key.size() != 9 || (key.back() != 't' && key.back() != 'T'))
        return std::nullopt;
    const auto month = digits(key, 0, 2);
    const auto day = digits(key, 2, 2);
    const auto year = digits(key, 4, 4);
    if (!month || !day || !year)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(int(*year)),
                                           std::chrono::month(*month), std::chrono::day(*day)};
    // ok() rejects days that do not exist, such as "02302004T" for February 30.
    return date.ok() ? std::optional(date) : std::nullopt;
}

std::vector<std::chrono::year_month_day> HiddenNoteDays()
{
    std::vector<std::chrono::year_month_day> days;
    for (const std::string &key : ReadIniHiddenKeys("Days", AppSettings.IniPath)) {
        if (const auto day = dayOfKey(key))
            days.push_back(*day);
    }
    std::sort(days.begin(), days.end());
    // A day hidden under several lines is listed once.
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

std::string hiddenNoteDaysText(const std::vector<std::chrono::year_month_day> &days)
{
    if (days.empty())
        return {};
    return "The profile holds lines of these days that are never shown, as a line of the same "
           "day comes before them: " +
           dayListText(days) + ". Mend the profile by hand to see them.";
}

std::string dayListText(const std::vector<std::chrono::year_month_day> &days)
{
    std::string text;
    // With 13 days, the first ten are named, followed by " and 3 more".
    const std::size_t named = std::min(days.size(), kMostNamedDays);
    for (std::size_t i = 0; i < named; ++i)
        text += (i ? ", " : "") + displayDateText(days[i]);
    if (named < days.size())
        text += " and " + std::to_string(days.size() - named) + " more";
    return text;
}

std::string keyOfDay(std::chrono::year_month_day day)
{
    char key[16];
    // July 4, 2004 gives "07042004T"; the 16-byte buffer holds the nine characters and the NUL.
    std::snprintf(key, sizeof key, "%02u%02u%04dT", static_cast<unsigned>(day.month()),
                  static_cast<unsigned>(day.day()), static_cast<int>(day.year()));
    return key;
}

std::vector<std::chrono::year_month_day> NotedDays()
{
    std::vector<std::chrono::year_month_day> days;
    for (const std::string &key : ReadIniKeys("Days", AppSettings.IniPath)) {
        const auto day = dayOfKey(key);
        // A key counts only when DayHasNote confirms a note for its display date.
        if (day && DayHasNote(displayDateText(*day)))
            days.push_back(*day);
    }
    std::sort(days.begin(), days.end());
    return days;
}

} // namespace tamcal
