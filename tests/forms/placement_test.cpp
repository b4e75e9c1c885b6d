/*
 * Checks the window placement rules, with stored values in twips (15 per pixel, so 1280 x 1024
 * pixels is 19200 x 15360). Stored placements are first clamped to the screen and then moved so
 * the whole window lies on it. A second window is put beside its owner, in pixels. Placements are
 * saved to and restored from QSettings under the window's object name. Placement is
 * brace-initialised as Top, Left, Width, Height.
 */
#include "forms/placement.h"

#include "forms/twips.h"
#include "support/printers.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using tamcal::Placement;

// A 1280 x 1024 pixel screen.
const QSizeF kScreen(19200, 15360);

// A top or left below 0, or past the screen's edge, becomes 0, but a value equal to the edge
// stays. A size larger than the screen, or a negative one, is cut to the screen less 100 twips: a
// width of 30000 on 19200 becomes 19100. A window that merely overhangs is not moved.
TEST(ClampToScreen, PullsOffScreenValuesBack)
{
    struct Case
    {
        const char *name;
        Placement stored;
        Placement expected;
    };
    const Case cases[] = {
        {"on screen stays", {120, 120, 6330, 7065}, {120, 120, 6330, 7065}},
        {"negative top", {-200, 120, 6330, 7065}, {0, 120, 6330, 7065}},
        {"top below the screen", {15361, 120, 6330, 7065}, {0, 120, 6330, 7065}},
        {"left on a second display", {120, 19500, 6330, 7065}, {120, 0, 6330, 7065}},
        {"left equal to the width stays", {120, 19200, 6330, 7065}, {120, 19200, 6330, 7065}},
        {"too wide", {120, 120, 30000, 7065}, {120, 120, 19100, 7065}},
        {"too high", {120, 120, 6330, 20000}, {120, 120, 6330, 15260}},
        {"negative size", {120, 120, -1, -1}, {120, 120, 19100, 15260}},
        {"minimised window", {-48000, -48000, 2400, 405}, {0, 0, 2400, 405}},
        {"size equal to the screen stays", {0, 0, 19200, 15360}, {0, 0, 19200, 15360}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Placement clamped = tamcal::clampToScreen(c.stored, kScreen);
        EXPECT_EQ(clamped.Top, c.expected.Top);
        EXPECT_EQ(clamped.Left, c.expected.Left);
        EXPECT_EQ(clamped.Width, c.expected.Width);
        EXPECT_EQ(clamped.Height, c.expected.Height);
    }
}

// Whatever the clamp leaves hanging over an edge comes back onto the screen, on
// a screen of 1280 x 1024 pixels and on the same screen scaled by 2, which holds
// 640 x 512 device-independent pixels.
TEST(PlaceOnScreen, WindowsOpenWhollyOnTheScreen)
{
    const QSizeF scaledScreen(9600, 7680);
    struct Case
    {
        const char *name;
        QSizeF screen;
        Placement stored;
        Placement expected;
    };
    // After the clamp, a window over the right or bottom edge is moved back by its overhang: left
    // 15000 plus width 6330 passes 19200 by 2130, so left becomes 12870. At scale 2, a full-size
    // 19100 x 15260 window is first cut to 9500 x 7580, and its 120 offsets then drop to 100.
    const Case cases[] = {
        {"on screen stays", kScreen, {120, 120, 6330, 7065}, {120, 120, 6330, 7065}},
        {"over the right edge", kScreen, {120, 15000, 6330, 7065}, {120, 12870, 6330, 7065}},
        {"over the bottom edge", kScreen, {12000, 120, 6330, 7065}, {8295, 120, 6330, 7065}},
        {"left equal to the width", kScreen, {120, 19200, 6330, 7065}, {120, 12870, 6330, 7065}},
        {"too wide, on a second display", kScreen, {0, 19500, 30000, 7065}, {0, 0, 19100, 7065}},
        {"too wide, moved back by the 100 spare",
         kScreen,
         {0, 5000, 30000, 7065},
         {0, 100, 19100, 7065}},
        {"the size of the screen", kScreen, {300, 300, 19200, 15360}, {0, 0, 19200, 15360}},
        {"calendar at scale 2", scaledScreen, {2850, 4500, 9465, 7380}, {300, 135, 9465, 7380}},
        {"editor at scale 2", scaledScreen, {270, 6465, 6300, 6870}, {270, 3300, 6300, 6870}},
        {"a full-size window at scale 2",
         scaledScreen,
         {120, 120, 19100, 15260},
         {100, 100, 9500, 7580}},
        {"minimised window", kScreen, {-48000, -48000, 2400, 405}, {0, 0, 2400, 405}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Placement placed = tamcal::placeOnScreen(c.stored, c.screen);
        EXPECT_EQ(placed.Top, c.expected.Top);
        EXPECT_EQ(placed.Left, c.expected.Left);
        EXPECT_EQ(placed.Width, c.expected.Width);
        EXPECT_EQ(placed.Height, c.expected.Height);
        // Besides the exact values, every row must end with its right and bottom edges inside the
        // screen it was given.
        EXPECT_LE(placed.Left + placed.Width, c.screen.width());
        EXPECT_LE(placed.Top + placed.Height, c.screen.height());
    }
}

// A 6330 x 7065-twip window (422 x 471 pixels) beside an owner of the same size.
TEST(BesideOwner, RightThenLeftThenCascaded)
{
    // Sizes here are pixels, not twips. The window goes right of the owner if it ends by x 1280,
    // or else left of it if it starts at or after 0. Otherwise it cascades 32 pixels right of and
    // below the owner's corner. Its top follows the owner's but is raised so its 471 pixels end by
    // y 1024, as 700 becomes 553.
    const QRect screen(0, 0, 1280, 1024);
    const QSize outer(422, 471);
    struct Case
    {
        const char *name;
        QRect owner;
        QPoint expected;
    };
    const Case cases[] = {
        {"right of it", {8, 8, 422, 471}, {430, 8}},
        {"right edge touching the screen's", {436, 8, 422, 471}, {858, 8}},
        {"left when the right is too narrow", {437, 8, 422, 471}, {15, 8}},
        {"left edge touching the screen's", {422, 8, 440, 471}, {0, 8}},
        {"cascaded when neither side fits", {200, 8, 880, 471}, {232, 40}},
        {"raised to stay on the screen", {8, 700, 422, 300}, {430, 553}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tamcal::besideOwner(c.owner, outer, screen), c.expected);
    }
}

// Fixture for a widget named frmView, whose object name is the settings group that restore reads
// and save writes.
class PlacementStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clearing the settings makes every test start as a first start, with nothing left over
        // from an earlier test.
        QSettings("TamCal", "TamCal").clear();
        window.setObjectName("frmView");
        window.resize(100, 80);
    }

    static void store(const char *key, const QString &value)
    {
        QSettings settings("TamCal", "TamCal");
        settings.setValue(QStringLiteral("frmView/") + key, value);
    }

    static QString stored(const char *key)
    {
        return QSettings("TamCal", "TamCal").value(QStringLiteral("frmView/") + key).toString();
    }

    QWidget window;
};

TEST_F(PlacementStore, FirstStartOpensAtTheDefaults)
{
    tamcal::RestorePlacement(window);
    EXPECT_EQ(tamcal::windowPlacement(window), (Placement{120, 120, 6330, 7065}));
}

TEST_F(PlacementStore, StoredValuesAreRestoredAndClamped)
{
    // Top -200 is clamped to 0 as in the table tests, and Left and Width are taken as stored.
    store("Top", "-200");
    store("Left", "300");
    store("Width", "4500");
    store("Height", "abc");
    tamcal::RestorePlacement(window);
    // Height is no number: the window keeps its created 80 pixels.
    EXPECT_EQ(tamcal::windowPlacement(window), (Placement{0, 300, 4500, 1200}));
}

// Stored on a larger screen, or before the screen was scaled: the window opens
// wholly on the screen it has now.
TEST_F(PlacementStore, AWindowHangingOverTheScreenEdgeOpensWhollyOnIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // At 15 twips per pixel, this puts the 422 x 471 pixel window's corner 200 pixels from the
    // right and 100 from the bottom. That leaves it over both edges until restore moves it.
    store("Top", QString::number((screen.height() - 100) * 15));
    store("Left", QString::number((screen.width() - 200) * 15));
    store("Width", "6330");
    store("Height", "7065");
    tamcal::RestorePlacement(window);
    EXPECT_TRUE(screen.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y();
    EXPECT_EQ(window.frameGeometry().size(), QSize(422, 471));
}

TEST_F(PlacementStore, SavedAsTwipsTextUnderTheWindowName)
{
    window.move(20, 30);
    window.resize(422, 471);
    tamcal::SavePlacement(window);
    // Each value is the pixel value times 15: top 30 gives 450, and width 422 gives 6330.
    EXPECT_EQ(stored("Top"), "450");
    EXPECT_EQ(stored("Left"), "300");
    EXPECT_EQ(stored("Width"), "6330");
    EXPECT_EQ(stored("Height"), "7065");
}

TEST_F(PlacementStore, SaveClampsAWindowThatIsOffTheScreen)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    window.move(-50, 10);
    // Ten pixels wider than the screen and 50 pixels off its left, so both the left and the width
    // need clamping.
    window.resize(screen.width() + 10, 100);
    tamcal::SavePlacement(window);
    EXPECT_EQ(stored("Left"), "0");
    // The window takes whole pixels: 100 twips less than the screen is 7 pixels less.
    EXPECT_EQ(stored("Width"), QString::number((screen.width() - 7) * 15));
    // Saving moves the window itself onto the screen as well as clamping the stored values.
    EXPECT_EQ(window.x(), 0);
}

TEST_F(PlacementStore, RoundTripsAcrossWindows)
{
    window.move(40, 50);
    window.resize(300, 200);
    tamcal::SavePlacement(window);
    QWidget next;
    // A fresh widget with the same object name reads the same keys, so the geometry comes back
    // pixel for pixel.
    next.setObjectName("frmView");
    tamcal::RestorePlacement(next);
    EXPECT_EQ(next.geometry(), QRect(40, 50, 300, 200));
}

} // namespace
