/*
 * Joins two differing texts of a day into one note, with a separator line naming the other text's
 * origin, and recognises a note already joined that way. keepsOtherText rebuilds the same line, so
 * it matches only what keepBothTexts made for that origin.
 */
#include "keepboth.h"

namespace tamcal {

std::string otherTextLine(std::string_view otherOrigin)
{
    std::string line = "-------- The other text, ";
    for (char c : otherOrigin) {
        const auto code = static_cast<unsigned char>(c);
        // Each byte outside printable ASCII, including each byte of a multi-byte character,
        // becomes '?'.
        line += (code >= 0x20 && code < 0x7f) ? c : '?';
    }
    return line + " --------";
}

std::string keepBothTexts(std::string_view first, std::string_view other,
                          std::string_view otherOrigin)
{
    std::string kept(first);
    // An empty first text gets no line end before the separator.
    if (!kept.empty() && !kept.ends_with("\r\n"))
        kept += "\r\n";
    return kept + otherTextLine(otherOrigin) + "\r\n" + std::string(other);
}

bool keepsOtherText(std::string_view kept, std::string_view other, std::string_view otherOrigin)
{
    return kept.ends_with("\r\n" + otherTextLine(otherOrigin) + "\r\n" + std::string(other));
}

} // namespace tamcal
