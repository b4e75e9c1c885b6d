#pragma once

#include <string>
#include <string_view>

namespace tamcal {

// One note that keeps two texts of a day that differ: the first text as it is,
// a line of its own that says where the other text begins and whence it came,
// then the other text. Lines are separated by CR LF, as in every note; the
// origin is made plain ASCII so that the note stays one the profile can hold.
std::string keepBothTexts(std::string_view first, std::string_view other,
                          std::string_view otherOrigin);

// True when `kept` already ends with `other` as keepBothTexts puts it after
// the line of that origin: merging the same copy again then adds nothing.
bool keepsOtherText(std::string_view kept, std::string_view other, std::string_view otherOrigin);

// The line keepBothTexts puts between the two texts, without its line ends.
std::string otherTextLine(std::string_view otherOrigin);

} // namespace tamcal
