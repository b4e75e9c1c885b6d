/*
 * Drives the calendar window end to end through the DiaryTest fixture. Each test writes a profile
 * or stored placements, calls start() to build frmCalView, then acts through keys, clicks, wheel
 * turns, tooltip events or menu actions. It then checks the month view reached by mvwShow(), the
 * profile text and the messages the prompt collected. Placements are kept in QSettings under each
 * window's name, at 15 twips per pixel as the first tests show. Tests that loop over cases reset
 * the calendar, the prompt or the settings themselves, so each case begins with a new window.
 */
#include "diaryfixture.h"

#include "forms/frmview.h"
#include "forms/placement.h"

#include <QAccessible>
#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <sys/stat.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using tamcal::test::DiaryTest;

using CalendarWindow = DiaryTest;

QDate today()
{
    return QDate::currentDate();
}

TEST_F(CalendarWindow, StartsWithoutAProfileAndWritesTheSettingsWhenClosed)
{
    // No profile is written, so start() runs on an empty folder, and no profile file exists until
    // the window closes.
    frmCalView &window = start();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowTitle().isEmpty());
    EXPECT_EQ(mvwShow().Value(), today());
    // The default window asks for 3 rows and 2 columns of months.
    EXPECT_EQ(mvwShow().MonthRows(), 3);
    EXPECT_EQ(mvwShow().MonthColumns(), 2);
    EXPECT_FALSE(QFile::exists(profilePath()));

    // The window is moved to x 30, y 40 so the stored placement can be checked. At 15 twips per
    // pixel, 30 becomes 450 and 40 becomes 600, and the 422 by 471 frame becomes 6330 by 7065.
    window.move(30, 40);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    // Closing with no notes writes only the [Main] settings, with no [Days] section. Background is
    // empty because no picture was found.
    EXPECT_EQ(profileText(), "[Main]\r\nUsePass=False\r\nDoPopup=False\r\nBackground=\r\n");
    QSettings store("TamCal", "TamCal");
    EXPECT_EQ(store.value("frmCalView/Top").toString(), "600");
    EXPECT_EQ(store.value("frmCalView/Left").toString(), "450");
    EXPECT_EQ(store.value("frmCalView/Width").toString(), "6330");
    EXPECT_EQ(store.value("frmCalView/Height").toString(), "7065");
}

TEST_F(CalendarWindow, OpensWhereItWasLeft)
{
    QSettings store("TamCal", "TamCal");
    // Placements are read at 15 twips per pixel: Top 300 is y 20, and 6600 by 4500 is 440 by 300.
    // A Left of -200 twips ends up at x 0.
    store.setValue("frmCalView/Top", "300");
    store.setValue("frmCalView/Left", "-200");
    store.setValue("frmCalView/Width", "6600");
    store.setValue("frmCalView/Height", "4500");
    store.sync();
    frmCalView &window = start();
    EXPECT_EQ(window.frameGeometry(), QRect(0, 20, 440, 300));
    // A window 300 pixels high holds 2 rows of months instead of the default 3.
    EXPECT_EQ(mvwShow().MonthRows(), 2);
    EXPECT_EQ(mvwShow().MonthColumns(), 2);
}

TEST_F(CalendarWindow, OwnedWindowsOpenBesideItUntilTheyHaveAPlacement)
{
    // The editor is given today's day before it is returned, which is what opens it.
    const auto editor = [this]() -> QWidget & {
        calendar->dayEditor().setEditDay(today().toString("MM/dd/yyyy"));
        return calendar->dayEditor();
    };
    const auto report = [this]() -> QWidget & { return *calendar->showReportWindow(); };
    const struct
    {
        const char *name;
        const char *section;
        std::function<QWidget &()> open;
        bool hasStoredPlacement;
    } cases[] = {
        {"editor", "frmDayEdit", editor, false},
        {"editor with a placement", "frmDayEdit", editor, true},
        {"report window", "frmView", report, false},
        {"report window with a placement", "frmView", report, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QSettings store("TamCal", "TamCal");
        // All placements are cleared for each case, so only the cases that store one have it.
        store.clear();
        if (c.hasStoredPlacement) {
            store.setValue(QString(c.section) + "/Top", "1500");
            store.setValue(QString(c.section) + "/Left", "3000");
        }
        store.sync();
        frmCalView &window = start();
        QWidget &owned = c.open();
        settle(owned);
        const QRect calendarFrame = window.frameGeometry();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // A stored Left of 3000 and Top of 1500 twips come to 200 by 100 pixels. Without them, the
        // window goes where besideOwner puts a 422 by 471 frame next to the calendar on the
        // primary screen.
        const QPoint expected = c.hasStoredPlacement
                                    ? QPoint(200, 100)
                                    : tamcal::besideOwner(calendarFrame, QSize(422, 471), screen);
        // Both owned windows keep the same 422 by 471 frame, with or without a stored placement.
        EXPECT_EQ(owned.frameGeometry().topLeft(), expected);
        EXPECT_EQ(owned.frameGeometry().size(), QSize(422, 471));
        // The calendar is dropped so the next case's start() builds a new one that reads the new
        // placement.
        calendar.reset();
    }
}

TEST_F(CalendarWindow, MarksEveryShownDayThatHoldsANote)
{
    // The 1st and the last day of the twelve months around today, and the 15th.
    std::string days = "[Days]\r\n";
    // Offsets -6 to 6 give 13 months with notes on the 1st, the 15th and the last day. This covers
    // whatever months the default grid shows around today.
    for (int offset = -6; offset <= 6; ++offset) {
        const QDate month = today().addMonths(offset);
        const QDate first(month.year(), month.month(), 1);
        days += noteLine(first, "first") + noteLine(first.addDays(14), "middle") +
                noteLine(first.addMonths(1).addDays(-1), "last");
    }
    writeProfile(days);
    start();
    // Only the months in view are checked, from the first shown month to the last shown day.
    const QDate shownFirst = mvwShow().firstShownMonth();
    const QDate shownLast = mvwShow().lastShownDay();
    for (QDate month = shownFirst; month <= shownLast; month = month.addMonths(1)) {
        SCOPED_TRACE(month.toString("MMMM yyyy").toStdString());
        EXPECT_TRUE(mvwShow().DayBold(month));
        EXPECT_TRUE(mvwShow().DayBold(month.addDays(14)));
        EXPECT_TRUE(mvwShow().DayBold(month.addMonths(1).addDays(-1)));
        // The 2nd has no note, so a mark on it would mean whole months are marked rather than
        // noted days.
        EXPECT_FALSE(mvwShow().DayBold(month.addDays(1)));
    }
    EXPECT_EQ(mvwShow().Value(), today());
}

TEST_F(CalendarWindow, MarksTheMonthsThatComeIntoView)
{
    // One date lies years ahead and one years behind, outside the months shown at start, so their
    // marks can only appear as they come into view.
    const QDate later(today().year() + 2, 7, 4);
    const QDate earlier(today().year() - 20, 6, 15);
    writeProfile("[Days]\r\n" + noteLine(later, "fireworks") + noteLine(earlier, "long ago") +
                 noteLine(earlier.addMonths(3), "later that year"));
    start();
    for (const QDate &day : {later, earlier}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        mvwShow().setValue(day);
        QCoreApplication::processEvents();
        EXPECT_EQ(mvwShow().Value(), day);
        // Setting the value puts that day's month first in view.
        EXPECT_EQ(mvwShow().firstShownMonth(), QDate(day.year(), day.month(), 1));
        EXPECT_TRUE(mvwShow().DayBold(day));
        EXPECT_FALSE(mvwShow().DayBold(day.addDays(1)));
    }
    // The note three months after earlier is among the months shown beside it, so it is marked in
    // the same pass.
    EXPECT_TRUE(mvwShow().DayBold(earlier.addMonths(3)));
    // The selection a person made is kept while months are marked.
    mvwShow().setSelection(earlier.addDays(-2), earlier);
    // Moving the value seven months back brings other months into view, and they are marked
    // between the two selections.
    mvwShow().setValue(earlier.addMonths(-7));
    QCoreApplication::processEvents();
    mvwShow().setSelection(earlier.addDays(-2), earlier);
    QCoreApplication::processEvents();
    // The two-day selection is kept through the marking that followed it.
    EXPECT_EQ(mvwShow().SelStart(), earlier.addDays(-2));
    EXPECT_EQ(mvwShow().SelEnd(), earlier);
    EXPECT_TRUE(mvwShow().DayBold(earlier));
}

// Two years each way from today's month, by every means of browsing. The arrows
// and the wheel leave the selected day where it is; Page Up/Down take it along.
TEST_F(CalendarWindow, BrowsesYearsEachWayAndMarksEveryMonthThatComesIntoView)
{
    std::string days = "[Days]\r\n";
    // Notes on the 15th of 61 months, -30 to 30, cover 24 steps from the first shown month plus
    // the five more months a 3 by 2 grid shows.
    for (int offset = -30; offset <= 30; ++offset) {
        const QDate month = today().addMonths(offset);
        days += noteLine(QDate(month.year(), month.month(), 15), "mid-month");
    }
    writeProfile(days);
    start();
    const auto click = [this](QPoint at) { QTest::mouseClick(&mvwShow(), Qt::LeftButton, {}, at); };
    // A wheel turn is one notch of 120 in the vertical angle delta. A positive turn steps back a
    // month and a negative one steps forward, as the table below expects.
    const auto wheel = [this](int turn) {
        QWheelEvent event(QPointF(50, 50), mvwShow().mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, turn), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&mvwShow(), &event);
    };
    // The arrows are hit 12 pixels in from the outer corner and 10 down, on the first month and on
    // the last month of the top row.
    const QPoint previousArrow = mvwShow().monthRect(0).topLeft() + QPoint(12, 10);
    const QPoint nextArrow =
        mvwShow().monthRect(mvwShow().MonthColumns() - 1).topRight() + QPoint(-12, 10);
    const struct
    {
        const char *name;
        std::function<void()> browse;
        int step;
        bool valueFollows;
    } ways[] = {
        {"previous arrow", [&] { click(previousArrow); }, -1, false},
        {"next arrow", [&] { click(nextArrow); }, 1, false},
        {"wheel away", [&] { wheel(120); }, -1, false},
        {"wheel towards", [&] { wheel(-120); }, 1, false},
        {"Page Up", [this] { QTest::keyClick(&mvwShow(), Qt::Key_PageUp); }, -1, true},
        {"Page Down", [this] { QTest::keyClick(&mvwShow(), Qt::Key_PageDown); }, 1, true},
    };
    for (const auto &way : ways) {
        // Each way starts over from today, with the first shown month that today gives.
        mvwShow().setValue(today());
        QCoreApplication::processEvents();
        const QDate start = mvwShow().firstShownMonth();
        QDate value = today();
        for (int i = 1; i <= 24; ++i) {
            SCOPED_TRACE(std::string(way.name) + " #" + std::to_string(i));
            way.browse();
            QCoreApplication::processEvents();
            // Only Page Up and Page Down move the value, one month per press; the arrows and the
            // wheel leave it on today.
            if (way.valueFollows)
                value = value.addMonths(way.step);
            ASSERT_EQ(mvwShow().firstShownMonth(), start.addMonths(i * way.step));
            EXPECT_EQ(mvwShow().Value(), value);
            EXPECT_EQ(mvwShow().SelStart(), value);
            EXPECT_EQ(mvwShow().SelEnd(), value);
            for (QDate month = mvwShow().firstShownMonth(); month <= mvwShow().lastShownDay();
                 month = month.addMonths(1)) {
                EXPECT_TRUE(mvwShow().DayBold(month.addDays(14))) << month.toString().toStdString();
                // The 16th has no note, so in every month in view only the noted day is marked.
                EXPECT_FALSE(mvwShow().DayBold(month.addDays(15)));
            }
        }
    }
}

// "Refresh" after browsing marks the months in view and keeps them in view.
TEST_F(CalendarWindow, RefreshKeepsTheBrowsedMonthsInView)
{
    start();
    // Twenty Page Downs take the view twenty months past today.
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(&mvwShow(), Qt::Key_PageDown);
    const QDate shown = mvwShow().firstShownMonth();
    const QDate later = shown.addDays(9);
    // Selecting today again does not bring today's month back into view.
    mvwShow().setSelection(today(), today());
    QCoreApplication::processEvents();
    EXPECT_EQ(mvwShow().firstShownMonth(), shown);
    // After the calendar has started, the note is written on the 10th of the first month in view.
    writeProfile("[Days]\r\n" + noteLine(later, "written elsewhere"));
    calendar->findChild<QAction *>("mnuCalRefresh")->trigger();
    EXPECT_EQ(mvwShow().firstShownMonth(), shown);
    // Refresh leaves both the months in view and the selected day as they were.
    EXPECT_EQ(mvwShow().Value(), today());
    EXPECT_TRUE(mvwShow().DayBold(later));
}

TEST_F(CalendarWindow, RefreshMarksNotesWrittenMeanwhile)
{
    start();
    EXPECT_FALSE(mvwShow().DayBold(today()));
    writeProfile("[Days]\r\n" + noteLine(today(), "written elsewhere"));
    calendar->findChild<QAction *>("mnuCalRefresh")->trigger();
    EXPECT_TRUE(mvwShow().DayBold(today()));
}

TEST_F(CalendarWindow, DailyPopupOpensTodaysNoteOnlyWhenAskedAndPresent)
{
    struct Case
    {
        const char *name;
        const char *doPopup;
        bool noteToday;
        bool opens;
    };
    const Case cases[] = {
        {"on with a note", "True", true, true},
        {"on without a note", "True", false, false},
        {"off with a note", "False", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string profile = std::string("[Main]\r\nDoPopup=") + c.doPopup + "\r\n[Days]\r\n";
        if (c.noteToday)
            profile += noteLine(today(), "Dentist at 10");
        writeProfile(profile);
        start();
        // The editor may never have been made, so a null pointer counts as not open.
        auto *editor = calendar->findChild<frmDayEdit *>("frmDayEdit");
        EXPECT_EQ(editor && editor->isVisible(), c.opens);
        if (c.opens) {
            EXPECT_EQ(editor->EditDay(), today().toString("MM/dd/yyyy"));
            EXPECT_EQ(editor->windowTitle(), "Edit Day " + today().toString("MM/dd/yyyy"));
        }
    }
}

TEST_F(CalendarWindow, RightClickOpensTheMenuAndLeftClickDoesNot)
{
    start();
    auto *menu = calendar->findChild<QMenu *>("MenuCal");
    // The click lands on the middle of today's cell, so it falls on a day and not between days.
    const QPoint onDay = mvwShow().dayRect(today()).center();
    QTest::mouseClick(&mvwShow(), Qt::LeftButton, {}, onDay);
    EXPECT_FALSE(menu->isVisible());
    QTest::mouseClick(&mvwShow(), Qt::MiddleButton, {}, onDay);
    EXPECT_FALSE(menu->isVisible());
    QTest::mouseClick(&mvwShow(), Qt::RightButton, {}, onDay);
    EXPECT_TRUE(menu->isVisible());

    QStringList shown;
    for (const QAction *item : menu->actions()) {
        if (item->isVisible())
            shown << (item->isSeparator() ? "-" : item->text());
    }
    // Separators are listed as "-" and hidden items are left out, so the list is the menu as a
    // person sees it.
    EXPECT_EQ(shown, QStringList({"Edit...", "-", "View Selected...", "-", "Refresh", "Settings...",
                                  "Find...", "Import...", "-", "Cancel"}));
    // mnuCalRez3 is not among the visible items, yet it keeps its text.
    EXPECT_EQ(calendar->findChild<QAction *>("mnuCalRez3")->text(), "<rezerved>");
    menu->close();
}

// A screen reader finds a window named for the program and the months it shows,
// the helper that Escape presses named for what it does, and the pop-up menu
// under the window while it is open.
TEST_F(CalendarWindow, ScreenReadersFindTheWindowItsMonthsAndItsMenu)
{
    start();
    mvwShow().setValue({2004, 3, 14});
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(calendar.get());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->role(), QAccessible::Window);
    // The accessible name is the program name followed by the first and last months in view,
    // written in English whatever the system language.
    const QString months =
        "TamCal, " + QLocale(QLocale::English).toString(mvwShow().firstShownMonth(), "MMMM yyyy") +
        " to " + QLocale(QLocale::English).toString(mvwShow().lastShownDay(), "MMMM yyyy");
    EXPECT_EQ(window->text(QAccessible::Name), months);
    EXPECT_EQ(calendar->findChild<QPushButton *>("btnQuit")->accessibleName(), "Close TamCal");

    auto *menu = calendar->findChild<QMenu *>("MenuCal");
    // Counted with the menu shut, so the open menu appears as one more child at the end of the
    // list.
    const int closedCount = window->childCount();
    QTest::mouseClick(&mvwShow(), Qt::RightButton, {}, mvwShow().dayRect({2004, 3, 14}).center());
    ASSERT_TRUE(menu->isVisible());
    ASSERT_EQ(window->childCount(), closedCount + 1);
    QAccessibleInterface *shownMenu = window->child(closedCount);
    ASSERT_TRUE(shownMenu);
    EXPECT_EQ(shownMenu->role(), QAccessible::PopupMenu);
    EXPECT_EQ(window->indexOfChild(shownMenu), closedCount);
    EXPECT_EQ(shownMenu->child(0)->text(QAccessible::Name), "Edit...");
    menu->close();
    // Closing the menu takes it off the window's children again.
    EXPECT_EQ(window->childCount(), closedCount);
}

// Keys go through the window, as a person's do, so an open pop-up menu takes them.
TEST_F(CalendarWindow, KeysOpenTheDayAndTheMenuAtTheSelectedDay)
{
    frmCalView &window = start();
    auto *menu = calendar->findChild<QMenu *>("MenuCal");
    // The day is three days towards the middle of the month, so it is another day of the same
    // month: the 17th on the 20th, the 8th on the 5th.
    const QDate day = today().addDays(today().day() > 15 ? -3 : 3);
    const auto press = [&window](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(window.windowHandle(), key, modifiers);
        QCoreApplication::processEvents();
    };
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        mvwShow().setValue(day);
        mvwShow().setFocus();
        press(key);
        frmDayEdit &editor = calendar->dayEditor();
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.EditDay(), day.toString("MM/dd/yyyy"));
        // The editor is closed and the window settled before the next key is tried.
        editor.close();
        settle(window);
    }

    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } menuKeys[] = {{"shift+F10", Qt::Key_F10, Qt::ShiftModifier}, {"menu key", Qt::Key_Menu, {}}};
    for (const auto &k : menuKeys) {
        SCOPED_TRACE(k.name);
        mvwShow().setValue(day);
        mvwShow().setFocus();
        press(k.key, k.modifiers);
        ASSERT_TRUE(menu->isVisible());
        // The menu opens at the centre of the selected day's cell, not at the pointer.
        EXPECT_EQ(menu->pos(), mvwShow().mapToGlobal(mvwShow().dayRect(day).center()));
        press(Qt::Key_Escape);
        EXPECT_FALSE(menu->isVisible());
        EXPECT_TRUE(window.isVisible());
    }

    // The arrows walk the menu and Return chooses: "View Selected..." is one down.
    QSignalSpy report(calendar.get(), &frmCalView::viewSelectedRequested);
    mvwShow().setFocus();
    press(Qt::Key_Menu);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(report.count(), 1);
    EXPECT_TRUE(window.isVisible());
}

// What hovering a day shows, asked as the platform asks: a tooltip event at the day.
QString hoverText(MonthView &view, const QDate &day)
{
    // A tooltip goes a moment after it is told to.
    QToolTip::hideText();
    // Waits until no tooltip shows, so any text seen after the event comes from that event.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
    const QPoint at = view.dayRect(day).center();
    QHelpEvent hover(QEvent::ToolTip, at, view.mapToGlobal(at));
    QApplication::sendEvent(&view, &hover);
    // A day without a note shows no tooltip, and that gives an empty string.
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST_F(CalendarWindow, HoveringADayShowsTheFirstLinesOfItsNote)
{
    const QDate first(today().year(), today().month(), 1);
    const std::string longLine(400, 'x');
    struct Case
    {
        const char *name;
        int day;
        std::string note;
        QString shown;
    };
    const Case cases[] = {
        {"one line", 1, "Dentist at 10", "Dentist at 10"},
        {"first three lines of four", 2, "one\r\ntwo\r\nthree\r\nfour", "one\ntwo\nthree"},
        {"a long line is cut at 300 characters", 3, longLine, QString(300, 'x')},
        {"Windows-1252 text", 4, "caf\xE9", QString::fromUtf8("café")},
        {"no note", 5, "", ""},
    };
    std::string profile = "[Days]\r\n";
    for (const Case &c : cases) {
        // The case without a note writes no line, so its day has none.
        if (!c.note.empty())
            profile += noteLine(first.addDays(c.day - 1), c.note);
    }
    writeProfile(profile);
    start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hoverText(mvwShow(), first.addDays(c.day - 1)), c.shown);
    }
}

TEST_F(CalendarWindow, HoveringAProtectedNoteNeverAsksForThePassword)
{
    const QDate day(today().year(), today().month(), 1);
    // The encrypted text starts with the password itself. With that password known, the hover
    // shows only the two lines after it.
    writeProfile("[Main]\r\nUsePass=True\r\n[Days]\r\n" +
                 *tamcal::dayKey(day.toString("MM/dd/yyyy").toStdString()) + "=" +
                 tamcal::CryptText("pwsecret\r\nsecond", "pw") + "\r\n");
    start();
    EXPECT_EQ(hoverText(mvwShow(), day), "Protected note");
    // The hover brought neither a password request nor a message.
    EXPECT_TRUE(prompt.passwordRequests.empty());
    EXPECT_TRUE(prompt.messages.empty());

    // A wrong password known this run reads as protected too, and still asks nothing.
    tamcal::CurrentPassword = "wrong";
    EXPECT_EQ(hoverText(mvwShow(), day), "Protected note");
    tamcal::CurrentPassword = "pw";
    // Once the right password is current, the hover shows the note's text, still without asking.
    EXPECT_EQ(hoverText(mvwShow(), day), "secret\nsecond");
    EXPECT_TRUE(prompt.passwordRequests.empty());
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(CalendarWindow, MenuOpensTheEditorAndAsksForTheReport)
{
    start();
    QSignalSpy report(calendar.get(), &frmCalView::viewSelectedRequested);
    calendar->findChild<QAction *>("mnuCalView")->trigger();
    // The View item is checked only by the signal it raises.
    EXPECT_EQ(report.count(), 1);

    // A day other than today in the same month: the 2nd when today is the 1st, otherwise the day
    // before. The editor's day then shows that it follows the selection.
    const QDate day = today().addDays(today().day() == 1 ? 1 : -1);
    mvwShow().setValue(day);
    calendar->findChild<QAction *>("mnuCalEdit")->trigger();
    frmDayEdit &editor = calendar->dayEditor();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.EditDay(), day.toString("MM/dd/yyyy"));
}

TEST_F(CalendarWindow, MonthGridFollowsTheWindowSize)
{
    frmCalView &window = start();
    EXPECT_EQ(mvwShow().MonthRows(), 3);
    EXPECT_EQ(mvwShow().MonthColumns(), 2);

    // A maximized window is put back to 9405 x 9210 twips.
    window.showMaximized();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    settleSize(window);
    // The window leaves the maximized state, and at 627 by 614 pixels it holds 4 rows by 3
    // columns.
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(window.frameGeometry().size(), QSize(627, 614));
    EXPECT_EQ(mvwShow().MonthRows(), 4);
    EXPECT_EQ(mvwShow().MonthColumns(), 3);

    // 1050 twips high gives 0 rows: one row is the nearest the calendar shows.
    resizeOuter(window, QSize(200, 70));
    EXPECT_EQ(mvwShow().MonthRows(), 1);
    // The narrow width of 200 pixels also gives a single column.
    EXPECT_EQ(mvwShow().MonthColumns(), 1);

    // Halves go to the even number: 9675 twips is 4.5 rows, 19200 is 5.5 columns.
    resizeOuter(window, QSize(1280, 645));
    EXPECT_EQ(mvwShow().MonthRows(), 4);
    EXPECT_EQ(mvwShow().MonthColumns(), 6);
}

// Where the window holds fewer months than its size asks for, the calendar
// shows the grid nearest to it that the window holds, never an older one: a
// bigger window never shows fewer months. A restart at a size shows what a
// resize to it shows.
TEST_F(CalendarWindow, ShowsTheNearestGridTheWindowHolds)
{
    struct Case
    {
        const char *name;
        QSize outer;       // pixels, frame included
        int rows, columns; // what the size asks for: 2150 and 3200 twips each
    };
    const std::vector<Case> cases{
        {"big", {1270, 990}, 7, 6},
        {"800 x 600", {800, 600}, 4, 4},
        {"default", {422, 471}, 3, 2},
    };
    // A count below what the size asks for passes only when one more row or column would not fit
    // in the window's contents.
    const auto expectNearest = [this](const Case &c) {
        const QSize month = mvwShow().monthRect(0).size();
        const QSize room = calendar->contentsRect().size();
        const int rows = mvwShow().MonthRows();
        const int columns = mvwShow().MonthColumns();
        EXPECT_LE(mvwShow().geometry().bottom(), room.height()) << "rows beyond the window";
        EXPECT_LE(mvwShow().geometry().right(), room.width()) << "columns beyond the window";
        EXPECT_TRUE(rows == c.rows ||
                    (rows < c.rows && (rows + 1) * month.height() > room.height()))
            << rows << " rows where " << c.rows << " were asked for";
        EXPECT_TRUE(columns == c.columns ||
                    (columns < c.columns && (columns + 1) * month.width() > room.width()))
            << columns << " columns where " << c.columns << " were asked for";
    };
    // The grid reached at each size, kept by case name for the checks after the loop.
    std::map<std::string, std::pair<int, int>> grids;
    frmCalView &window = start();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        resizeOuter(window, c.outer);
        expectNearest(c);
        grids[c.name] = {mvwShow().MonthRows(), mvwShow().MonthColumns()};
    }
    EXPECT_EQ(grids["default"], std::pair(3, 2));
    // The big case asks for 7 by 6, so showing more than 12 months shows it is not held to a
    // smaller grid.
    EXPECT_GT(grids["big"].first * grids["big"].second, 12) << "a big window shows more than 12";
    // 800 by 600 is 12000 by 9000 twips: 9000 over 2150 is about 4.2 and 12000 over 3200 is 3.75,
    // both nearest to 4. At least 3 columns must show.
    EXPECT_GE(grids["800 x 600"].second, 3);

    window.showMaximized();
    QCoreApplication::processEvents();
    settleSize(window);
    // Maximized comes back to the same 4 by 3 as in MonthGridFollowsTheWindowSize.
    EXPECT_EQ(std::pair(mvwShow().MonthRows(), mvwShow().MonthColumns()), std::pair(4, 3));

    SCOPED_TRACE("restart at 800 x 600");
    // The window is left at 800 by 600 and closed, so the next start() opens at that stored size.
    resizeOuter(window, cases[1].outer);
    window.close();
    start();
    settleSize(*calendar);
    expectNearest(cases[1]);
    EXPECT_EQ(std::pair(mvwShow().MonthRows(), mvwShow().MonthColumns()), grids["800 x 600"]);
}

TEST_F(CalendarWindow, TilesTheBackgroundPictureAtItsOwnSize)
{
    // The tile is 7 by 5 red pixels with one blue corner. Tiled at its own size, blue shows at
    // each multiple of 7 across and 5 down, and the pixel beside one is red.
    QImage tile(7, 5, QImage::Format_RGB32);
    tile.fill(Qt::red);
    tile.setPixel(0, 0, qRgb(0, 0, 255));
    // The picture is found in the profile's folder by its name, and the upper-case extension is
    // still accepted.
    ASSERT_TRUE(tile.save(folder.filePath("background.PNG"), "PNG"));
    frmCalView &window = start();
    ASSERT_TRUE(window.hasPicture());
    // The month view is hidden so the grab shows the window's own background.
    mvwShow().hide();
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(shot.pixel(7, 5), qRgb(0, 0, 255));
    EXPECT_EQ(shot.pixel(14, 10), qRgb(0, 0, 255));
    EXPECT_EQ(shot.pixel(8, 5), qRgb(255, 0, 0));
    QTest::keyClick(&window, Qt::Key_Escape);
    // Closing records the picture's full path as the Background setting.
    EXPECT_NE(profileText().find("Background=" + folder.filePath("background.PNG").toStdString()),
              std::string::npos);
}

TEST_F(CalendarWindow, AFileThatIsNoPictureIsSkipped)
{
    QFile notAPicture(folder.filePath("Background.jpg"));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("not a picture");
    notAPicture.close();
    frmCalView &window = start();
    // A file with a picture's name but not a picture's content gives no picture, though its path
    // is still stored at close.
    EXPECT_FALSE(window.hasPicture());
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_NE(profileText().find("Background=" + folder.filePath("Background.jpg").toStdString()),
              std::string::npos);
}

// A diary the program cannot read is told at start-up, and nothing of this run
// (a note saved, the settings at exit) replaces it.
TEST_F(CalendarWindow, ADiaryThatCannotBeReadIsToldAndLeftAlone)
{
    struct Case
    {
        const char *name;
        std::function<void(const QString &profile)> make;
        const char *reason;
    };
    // In each case a dangling symbolic link or a named pipe stands where the profile should be.
    const Case cases[] = {
        {"a link to nowhere",
         [this](const QString &profile) {
             QFile::link(folder.filePath("gone/tamcal.ini"), profile);
         },
         "No such file or directory"},
        {"a pipe",
         [](const QString &profile) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(profile).constData(), 0600), 0);
         },
         "it is no regular file (a pipe or a device)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs again so each case gets the fixture's fresh state.
        SetUp();
        prompt = {};
        QFile::remove(profilePath());
        c.make(profilePath());
        frmCalView &window = start();
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].title, "Diary Not Read");
        EXPECT_EQ(prompt.messages[0].text,
                  "The diary " + profilePath().toStdString() + " could not be read: " + c.reason +
                      ".\r\n\r\nNo notes are shown, and nothing is saved to the diary until the "
                      "program starts again with a diary it can read.");
        // Saving a note is refused while the unreadable diary is in place.
        EXPECT_FALSE(tamcal::WriteDayNote("3/14/2004", "a new note", prompt));
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_EQ(prompt.messages.size(), 1u) << "nothing more is said";
        const QFileInfo profile(profilePath());
        // At close, nothing replaced the link or the pipe with a regular file, and the link's
        // missing folder was not created.
        EXPECT_FALSE(profile.isFile());
        EXPECT_FALSE(QFile::exists(folder.filePath("gone")));
        calendar.reset();
    }
    // Set back to 0 so the tests that follow don't start with the error these cases left.
    tamcal::UnreadableProfileError = 0;
}

TEST_F(CalendarWindow, DaysWhoseLinesAreHiddenAreNamedAtStartUp)
{
    // [Days] comes first with a note on the 14th, then [Main], then a lower-case [days] holding
    // the same day again.
    writeProfile("[Days]\r\n" + noteLine({2004, 3, 14}, "seen") + "[Main]\r\n[days]\r\n" +
                 noteLine({2004, 3, 14}, "hidden"));
    start();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].title, "Hidden Notes");
    EXPECT_EQ(prompt.messages[0].text,
              "The profile holds lines of these days that are never shown, as a line of the same "
              "day comes before them: 03/14/2004. Mend the profile by hand to see them.");
    // The first line for the day is the one read.
    EXPECT_EQ(storedNote({2004, 3, 14}), "seen");
}

} // namespace
