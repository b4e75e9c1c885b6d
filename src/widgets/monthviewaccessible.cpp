/*
 * Builds what assistive technology sees of a MonthView as a tree of interfaces made on first
 * request. The calendar interface holds one table per grid position plus two arrow buttons, and
 * each table holds its day cells. Each new interface is registered with QAccessible and cached, in
 * a map or an array, so later requests return the same object; each destructor deletes what its
 * owner registered. Tables and cells keep only a month index and a cell index, and ask the view
 * for dates, states and rects on every call. Announcements of the current day go to an installable
 * listener or to QAccessible::updateAccessibility.
 */
#include "widgets/monthviewaccessible.h"

#include "widgets/monthgrid.h"
#include "widgets/monthview.h"

#include <QLocale>
#include <QPointer>

#include <array>
#include <utility>

using monthgrid::kCells;
using monthgrid::kWeekDays;
using monthgrid::kWeekRows;

namespace {

// English whatever the locale, like every other date text of the program.
QLocale english()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

// Appends the suffixes in a fixed order after the long English date: first ", has a note" for a
// bold day, then ", today".
QString dayName(const MonthView &view, const QDate &date)
{
    QString name = english().toString(date, QStringLiteral("dddd, MMMM d, yyyy"));
    if (view.DayBold(date))
        name += QStringLiteral(", has a note");
    if (date == QDate::currentDate())
        name += QStringLiteral(", today");
    return name;
}

// Maps only the top-left corner to screen coordinates and keeps the size. An empty rect, such as
// the one given for a date that is not drawn, stays an empty QRect rather than becoming a
// zero-sized rect at some screen position.
QRect onScreen(const MonthView &view, const QRect &rect)
{
    return rect.isEmpty() ? QRect() : QRect(view.mapToGlobal(rect.topLeft()), rect.size());
}

} // namespace

// A part of the calendar with no children of its own, under `parent`; it lives
// as long as the calendar it reads.
class LeafAccessible : public QAccessibleInterface
{
public:
    LeafAccessible(QAccessibleInterface *parent, MonthView *view) : m_parent(parent), m_view(view)
    {
    }

    // The QPointer becomes null when the MonthView is destroyed, so the leaf turns invalid with
    // the calendar it reads.
    bool isValid() const override { return !m_view.isNull(); }
    // No QObject backs a leaf, so QAccessible knows it only by the id it gets when it is
    // registered.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_parent->window(); }
    QAccessibleInterface *parent() const override { return m_parent; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString &) override {}

protected:
    QAccessibleInterface *m_parent;
    QPointer<MonthView> m_view;
};

// One cell of a month table: the date in it is read from the calendar each time.
class DayCellAccessible : public LeafAccessible, public QAccessibleTableCellInterface
{
public:
    DayCellAccessible(QAccessibleInterface *table, MonthView *view, int month, int cell)
        : LeafAccessible(table, view), m_month(month), m_cell(cell)
    {
    }

    // Looked up on every call, so after scrolling the same cell object names whatever date now
    // sits at its position. An invalid date means the cell is blank.
    QDate date() const { return m_view->dateInCell(m_month, m_cell); }

    QAccessible::Role role() const override { return QAccessible::Cell; }
    QRect rect() const override { return onScreen(*m_view, m_view->dayRect(date())); }

    QString text(QAccessible::Text t) const override
    {
        const QDate day = date();
        // Only the Name text is given, and only for a cell that holds a date.
        return t == QAccessible::Name && day.isValid() ? dayName(*m_view, day) : QString();
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const QDate day = date();
        // A blank cell reports only invisible; it is neither selectable nor focusable.
        if (!day.isValid()) {
            state.invisible = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        // Selected when the date lies within SelStart..SelEnd, both ends included. Focused only
        // for the current value, and only while the calendar itself has keyboard focus.
        state.selected = day >= m_view->SelStart() && day <= m_view->SelEnd();
        state.focused = day == m_view->Value() && m_view->hasFocus();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface *>(this)
                   : nullptr;
    }

    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    // Cells are numbered row by row, so with seven week days cell 15 is row 2, column 1.
    int columnIndex() const override { return m_cell % kWeekDays; }
    int rowIndex() const override { return m_cell / kWeekDays; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return m_parent; }

private:
    int m_month;
    int m_cell;
};

// One shown month: a table of 6 weeks of 7 days, named like its title.
class MonthTableAccessible : public QAccessibleInterface, public QAccessibleTableInterface
{
public:
    MonthTableAccessible(MonthViewAccessible *calendar, int month)
        : m_calendar(calendar), m_month(month)
    {
    }

    // Slots that were never requested are still null and are skipped. Deleting through QAccessible
    // releases the registered id as well.
    ~MonthTableAccessible() override
    {
        for (DayCellAccessible *cell : m_cells) {
            if (cell)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cell));
        }
    }

    MonthView *view() const { return m_calendar->monthView(); }
    // Counted from the first shown month, so table 3 is always three months after it and moves
    // when the calendar scrolls.
    QDate month() const { return view()->firstShownMonth().addMonths(m_month); }

    // An index outside 0..kCells-1 gives null. Otherwise the cell is created and registered on the
    // first request and cached, so each later call returns the same object. The const_cast is
    // there because a const accessor must still hand the cell a mutable parent.
    DayCellAccessible *cell(int index) const
    {
        if (index < 0 || index >= kCells)
            return nullptr;
        auto &cell = m_cells[static_cast<std::size_t>(index)];
        if (!cell) {
            cell = new DayCellAccessible(const_cast<MonthTableAccessible *>(this), view(), m_month,
                                         index);
            QAccessible::registerAccessibleInterface(cell);
        }
        return cell;
    }

    bool isValid() const override { return view() != nullptr; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_calendar->window(); }
    QAccessibleInterface *parent() const override { return m_calendar; }
    QAccessibleInterface *child(int index) const override { return cell(index); }
    int childCount() const override { return kCells; }
    QAccessible::Role role() const override { return QAccessible::Table; }
    QRect rect() const override { return onScreen(*view(), view()->monthRect(m_month)); }
    void setText(QAccessible::Text, const QString &) override {}
    QAccessible::State state() const override { return {}; }

    // Only cells that have been created are in m_cells; any other interface gives -1.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (int index = 0; index < kCells; ++index) {
            if (m_cells[static_cast<std::size_t>(index)] == child)
                return index;
        }
        return -1;
    }

    // Maps the screen point into the view, finds the drawn date there, then looks for that date
    // among this table's cells only. A point over another month's block gives null.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QDate date = view()->dateAt(view()->mapFromGlobal(QPoint(x, y)));
        return date.isValid() ? cellAt(date) : nullptr;
    }

    // Scans every cell position of this month block, but creates an interface only for the
    // position that matches.
    QAccessibleInterface *cellAt(const QDate &date) const
    {
        for (int index = 0; index < kCells; ++index) {
            if (view()->dateInCell(m_month, index) == date)
                return cell(index);
        }
        return nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        // Named in English with the month's full name and four-digit year, like the title drawn
        // above the block.
        return t == QAccessible::Name ? english().toString(month(), QStringLiteral("MMMM yyyy"))
                                      : QString();
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface *>(this)
                                                   : nullptr;
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    // The row is not checked here: cell() rejects any index that row * kWeekDays + column puts
    // outside the grid.
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        return column < 0 || column >= kWeekDays ? nullptr : cell(row * kWeekDays + column);
    }
    int columnCount() const override { return kWeekDays; }
    int rowCount() const override { return kWeekRows; }
    QString columnDescription(int column) const override
    {
        // Weeks start on Sunday, but QLocale numbers days from 1 for Monday to 7 for Sunday. So
        // column 0 maps to 7, and columns 1 to 6 map to Monday to Saturday.
        return english().dayName(column == 0 ? 7 : column);
    }
    QString rowDescription(int) const override { return {}; }

    int selectedCellCount() const override { return selectedCells().size(); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> selected;
        for (int index = 0; index < kCells; ++index) {
            // Asking for the selected cells creates the interface of every cell in the table.
            if (cell(index)->isSelected())
                selected.append(cell(index));
        }
        return selected;
    }
    // Days are selected as a range of dates, never by whole rows or columns.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    MonthViewAccessible *m_calendar;
    int m_month;
    // Every slot starts null. The array is mutable so that const lookups can fill it.
    mutable std::array<DayCellAccessible *, kCells> m_cells{};
};

// One of the two month arrows: a button that browses the months as a click does.
class MonthArrowAccessible : public LeafAccessible, public QAccessibleActionInterface
{
public:
    MonthArrowAccessible(QAccessibleInterface *calendar, MonthView *view, int step)
        : LeafAccessible(calendar, view), m_step(step)
    {
    }

    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override { return {}; }

    // A negative step is the previous arrow and any other step the next one. The rect is in view
    // pixels and serves both rect() and the calendar's childAt().
    QRect area() const
    {
        return m_step < 0 ? m_view->previousArrowRect() : m_view->nextArrowRect();
    }
    QRect rect() const override { return onScreen(*m_view, area()); }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return {};
        return m_step < 0 ? QStringLiteral("Previous month") : QStringLiteral("Next month");
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
    // Reaches the view's private scrollMonths through the friendship the view grants. The months
    // move by m_step, as a click on the arrow does, and any action name other than press is
    // ignored.
    void doAction(const QString &name) override
    {
        if (name == pressAction())
            m_view->scrollMonths(m_step);
    }

private:
    int m_step;
};

MonthViewAccessible::MonthViewAccessible(MonthView *view)
    : QAccessibleWidget(view, QAccessible::Client)
{
}

// Deleting the tables also makes each of them delete its own cells.
MonthViewAccessible::~MonthViewAccessible()
{
    for (const auto &[index, table] : m_tables)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(table));
    for (const auto &[step, button] : m_arrows)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(button));
}

void MonthViewAccessible::installFactory()
{
    // A static local is initialised once, so repeated calls install the factory only once.
    static const bool installed = [] {
        QAccessible::installFactory([](const QString &, QObject *object) {
            auto *view = qobject_cast<MonthView *>(object);
            // Any object that is not a MonthView gets null, so QAccessible can look further for
            // another interface.
            return view ? static_cast<QAccessibleInterface *>(new MonthViewAccessible(view))
                        : nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

// Goes through the calendar interface registered for the view, and returns the first table that
// draws the date. Tables that did not exist yet are created during the search.
QAccessibleInterface *MonthViewAccessible::cellFor(MonthView *view, const QDate &date)
{
    auto *calendar =
        static_cast<MonthViewAccessible *>(QAccessible::queryAccessibleInterface(view));
    if (!calendar)
        return nullptr;
    for (int index = 0; index < calendar->tableCount(); ++index) {
        auto *table = static_cast<MonthTableAccessible *>(calendar->child(index));
        if (QAccessibleInterface *cell = table->cellAt(date))
            return cell;
    }
    return nullptr;
}

namespace {

// While null, announcements go to QAccessible::updateAccessibility.
MonthViewAccessible::Announcer announcer = nullptr;

void announce(QAccessibleInterface *cell, QAccessible::Event type)
{
    QAccessibleEvent event(cell, type);
    if (announcer)
        announcer(&event);
    else
        QAccessible::updateAccessibility(&event);
}

} // namespace

// Returns the listener it replaces, so a test can put it back afterwards.
MonthViewAccessible::Announcer MonthViewAccessible::installAnnouncer(Announcer listener)
{
    return std::exchange(announcer, listener);
}

void MonthViewAccessible::announceCurrentDay(MonthView *view, const QDate &date, bool isFocusMove)
{
    // Returns early when nobody listens, so no table or cell interfaces are created without
    // assistive technology.
    if (!announcer && !QAccessible::isActive())
        return;
    QAccessibleInterface *cell = cellFor(view, date);
    if (!cell)
        return;
    // Selection is always sent; Focus is sent as well only when the focus moved.
    announce(cell, QAccessible::Selection);
    if (isFocusMove)
        announce(cell, QAccessible::Focus);
}

MonthView *MonthViewAccessible::monthView() const
{
    return static_cast<MonthView *>(widget());
}

int MonthViewAccessible::tableCount() const
{
    // Rows times columns, so the count follows every layout change.
    return monthView()->MonthRows() * monthView()->MonthColumns();
}

int MonthViewAccessible::childCount() const
{
    // The two arrows come after the tables.
    return tableCount() + 2;
}

MonthArrowAccessible *MonthViewAccessible::arrow(int step) const
{
    // Keyed by step, -1 or 1, so at most two buttons ever exist.
    MonthArrowAccessible *&button = m_arrows[step];
    if (!button) {
        button =
            new MonthArrowAccessible(const_cast<MonthViewAccessible *>(this), monthView(), step);
        QAccessible::registerAccessibleInterface(button);
    }
    return button;
}

QAccessibleInterface *MonthViewAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Index tableCount() is the previous arrow and tableCount() + 1 the next one.
    if (index >= tableCount())
        return arrow(index == tableCount() ? -1 : 1);
    // Tables are kept when the grid shrinks and are reused at the same index if it grows again.
    MonthTableAccessible *&table = m_tables[index];
    if (!table) {
        table = new MonthTableAccessible(const_cast<MonthViewAccessible *>(this), index);
        QAccessible::registerAccessibleInterface(table);
    }
    return table;
}

int MonthViewAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    for (const auto &[step, button] : m_arrows) {
        if (button == child)
            return tableCount() + (step < 0 ? 0 : 1);
    }
    for (const auto &[index, table] : m_tables) {
        if (table == child)
            return index < tableCount() ? index : -1;
    }
    return -1;
}

QAccessibleInterface *MonthViewAccessible::childAt(int x, int y) const
{
    const QPoint pos = monthView()->mapFromGlobal(QPoint(x, y));
    // The arrows are tested before the month blocks, so a point inside both an arrow and a block
    // gives the arrow.
    for (int step : {-1, 1}) {
        if (arrow(step)->area().contains(pos))
            return arrow(step);
    }
    for (int index = 0; index < tableCount(); ++index) {
        if (monthView()->monthRect(index).contains(pos))
            return child(index);
    }
    return nullptr;
}

QString MonthViewAccessible::text(QAccessible::Text t) const
{
    const QString own = QAccessibleWidget::text(t);
    // A name set on the widget takes precedence; other text kinds are passed through unchanged.
    if (t != QAccessible::Name || !own.isEmpty())
        return own;
    return QStringLiteral("Calendar");
}
