/*
 * Tests keepBothTexts, which joins the profile's text and the other text around a line naming the
 * origin. Tests keepsOtherText, which tells whether a combined text already holds a given other
 * text from a given origin.
 */
#include "notes/keepboth.h"

#include <gtest/gtest.h>

namespace tamcal {
namespace {

TEST(KeepBothTexts, KeepsEachTextWholeOnEitherSideOfTheOriginLine)
{
    struct Case
    {
        const char *name;
        std::string first, other, origin, expected;
    };
    // A first text that already ends its line gets no second line break. Each non-ASCII byte of
    // the origin comes out as "?": two bytes give two question marks.
    const Case cases[] = {
        {"plain", "mine", "theirs", "changed on another computer",
         "mine\r\n-------- The other text, changed on another computer --------\r\ntheirs"},
        {"first ends its line", "mine\r\n", "theirs", "from a copy",
         "mine\r\n-------- The other text, from a copy --------\r\ntheirs"},
        {"non-ASCII origin", "a", "b", "from caf\xc3\xa9.ini",
         "a\r\n-------- The other text, from caf??.ini --------\r\nb"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keepBothTexts(c.first, c.other, c.origin), c.expected);
    }
}

TEST(KeepBothTexts, TellsAnOtherTextKeptBeforeFromTheSameOrigin)
{
    const std::string kept = keepBothTexts("mine", "theirs", "from a copy");
    EXPECT_TRUE(keepsOtherText(kept, "theirs", "from a copy"));
    EXPECT_FALSE(keepsOtherText(kept, "theirs", "from another copy"));
    EXPECT_FALSE(keepsOtherText(kept, "theirs, changed since", "from a copy"));
    // A text that is only the other text, with no origin line, does not count as keeping it.
    EXPECT_FALSE(keepsOtherText("theirs", "theirs", "from a copy"));
}

} // namespace
} // namespace tamcal
