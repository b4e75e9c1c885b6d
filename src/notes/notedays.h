#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tamcal {

// Every day that holds a note, oldest first: the days named by the keys of
// section Days ("MMDDYYYYT") whose stored value is not empty. Keys that name
// no day are passed over, as ReadDayNote would never reach them.
std::vector<std::chrono::year_month_day> NotedDays();

// The days with lines in section Days that are never read, oldest first: under
// a second section line of Days, or a second key of the day (in any letter
// case). The file keeps them; the person is told so that they can mend it.
std::vector<std::chrono::year_month_day> HiddenNoteDays();

// The days of HiddenNoteDays in one sentence for the person; empty for none.
std::string hiddenNoteDaysText(const std::vector<std::chrono::year_month_day> &days);

// Days as the person reads them, "07/04/2004, 07/05/2004 and 3 more": the first
// ten named, the rest counted.
std::string dayListText(const std::vector<std::chrono::year_month_day> &days);

// The key of a day in section Days: "MMDDYYYYT".
std::string keyOfDay(std::chrono::year_month_day day);

// The day a key of section Days ("MMDDYYYYT", any letter case) names.
std::optional<std::chrono::year_month_day> dayOfKey(const std::string &key);

} // namespace tamcal
