/*
 * Draws a calendar widget of m_rows by m_columns month blocks starting at m_firstMonth, and keeps
 * a day selection as an anchor plus a current value, ordered into SelStart and SelEnd. Every
 * geometry question goes through monthRect, titleRect and cellRect, built from sizes that relayout
 * measures from the font, so relayout must run before sizes or hits are asked for. Mouse, key and
 * wheel handlers turn input into hitTest results, select calls and scrollMonths calls. select
 * repaints the old and new ranges and emits selectionChanged; scrolling and layout changes emit
 * shownMonthsChanged. Days set with setDayBold draw bold with a corner mark, and each date is
 * painted by only one block.
 */
#include "widgets/monthview.h"

#include "widgets/monthgrid.h"
#include "widgets/monthviewaccessible.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWheelEvent>

#include <algorithm>
#include <array>

using monthgrid::cellForDate;
using monthgrid::dateForCell;
using monthgrid::firstOfMonth;
using monthgrid::kCells;
using monthgrid::kWeekDays;
using monthgrid::kWeekRows;
using monthgrid::monthsBetween;

namespace {

// The most months of a view that has no room given.
constexpr int kMaxMonths = 12;

// How many months of `month` pixels fit in `room` pixels side by side; one at least.
int mostThatFit(int room, int month)
{
    // Example: 500 pixels of room and 180-pixel months give 2; a month width of 0 is divided as 1
    // rather than by zero.
    return std::max(1, room / std::max(1, month));
}

// The dates the calendar accepts, as the platform's month calendar does.
QDate firstAllowedDate()
{
    return QDate(1753, 1, 1);
}

QDate lastAllowedMonth()
{
    return QDate(9999, 12, 1);
}

bool isAllowed(const QDate &date)
{
    // The upper bound is exclusive: it is the first day after the last allowed month, so every day
    // of that month passes.
    return date.isValid() && date >= firstAllowedDate() && date < lastAllowedMonth().addMonths(1);
}

// Keeps all `count` months from firstMonth onwards inside the allowed dates.
QDate clampFirstMonth(const QDate &firstMonth, int count)
{
    // The latest first month still leaves count months up to the last allowed one: for count 6 it
    // is July 9999, showing July to December.
    const QDate latest = lastAllowedMonth().addMonths(1 - count);
    return std::clamp(firstMonth, firstAllowedDate(), latest);
}

// Sunday first, in column order; paintMonth draws them as column heads and relayout measures them.
const std::array<const char *, kWeekDays> kWeekdayLabels = {"Su", "Mo", "Tu", "We",
                                                            "Th", "Fr", "Sa"};

// English month names whatever the locale, like every other date text of the program.
QString monthTitle(const QDate &month)
{
    // Gives text such as "March 2024": the month's full name, then the year.
    return QStringLiteral("%1 %2")
        .arg(QLocale::c().monthName(month.month(), QLocale::LongFormat))
        .arg(month.year());
}

QFont boldFont(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

// Starts on today's month with today selected as a one-day range; relayout runs before resize
// because sizeHint reads the geometry it fills.
MonthView::MonthView(QWidget *parent)
    : QWidget(parent), m_firstMonth(firstOfMonth(QDate::currentDate())),
      m_value(QDate::currentDate()), m_anchor(m_value)
{
    MonthViewAccessible::installFactory();
    setFocusPolicy(Qt::StrongFocus);
    relayout();
    resize(sizeHint());
}

QDate MonthView::Value() const
{
    return m_value;
}

// Dates outside the allowed range are dropped silently. The view scrolls only when the date's
// month is not covered, and then that month becomes the first block, clamped near the end of the
// range; the selection collapses to that one day.
void MonthView::setValue(const QDate &vNewValue)
{
    if (!isAllowed(vNewValue))
        return;
    const bool scrolls = !coversMonthOf(vNewValue);
    if (scrolls) {
        m_firstMonth = clampFirstMonth(firstOfMonth(vNewValue), monthCount());
        update();
    }
    select(vNewValue, vNewValue);
    // Listeners may read Value, so they hear of the new months only once it is set.
    if (scrolls)
        emit shownMonthsChanged();
}

int MonthView::Month() const
{
    return m_value.month();
}

int MonthView::Year() const
{
    return m_value.year();
}

QDate MonthView::VisibleDays(int index) const
{
    // The index is 1-based and runs continuously from the first block's first cell, grey leading
    // days included; anything before 1 or past lastGridDate gives an invalid date.
    if (index < 1)
        return {};
    const QDate date = dateForCell(m_firstMonth, 0).addDays(index - 1);
    return date <= lastGridDate() ? date : QDate();
}

int MonthView::MonthRows() const
{
    return m_rows;
}

int MonthView::MonthColumns() const
{
    return m_columns;
}

bool MonthView::setMonthRows(int vNewValue)
{
    // Both setters keep the other dimension and return false when setLayout rejects the pair.
    return setLayout(vNewValue, m_columns);
}

bool MonthView::setMonthColumns(int vNewValue)
{
    return setLayout(m_rows, vNewValue);
}

void MonthView::setRoom(const QSize &room)
{
    // Only stores the room; it counts from the next limit check in mostRows and mostColumns, and
    // the current layout stays as it is.
    m_room = room;
}

void MonthView::showNearestGrid(int rows, int columns)
{
    // Example with no room given: rows 5 and columns 4 become 5 rows and 12 / 5 = 2 columns. The
    // clamped pair always passes setLayout's checks, so its result is not read.
    const int nearestRows = std::clamp(rows, 1, mostRows());
    setLayout(nearestRows, std::clamp(columns, 1, mostColumns(nearestRows)));
}

int MonthView::mostRows() const
{
    // With no room, rows alone are capped by kMaxMonths; with room, as many month heights as fit.
    return m_room.isEmpty() ? kMaxMonths : mostThatFit(m_room.height(), m_geometry.month.height());
}

int MonthView::mostColumns(int rows) const
{
    // With no room, rows times columns stays within kMaxMonths; with room, the column count
    // ignores rows.
    return m_room.isEmpty() ? kMaxMonths / rows
                            : mostThatFit(m_room.width(), m_geometry.month.width());
}

bool MonthView::DayBold(const QDate &date) const
{
    return m_boldDays.contains(date);
}

bool MonthView::setDayBold(const QDate &date, bool vNewValue)
{
    // False for an invalid date or one whose month is not covered; true otherwise, also when
    // nothing changes. Only the day's cell is repainted, and a day no block draws gives an empty
    // rect.
    if (!date.isValid() || !coversMonthOf(date))
        return false;
    if (m_boldDays.contains(date) == vNewValue)
        return true;
    if (vNewValue)
        m_boldDays.insert(date);
    else
        m_boldDays.remove(date);
    update(dayRect(date));
    return true;
}

QDate MonthView::SelStart() const
{
    // After a backward drag or Shift move the anchor lies after the value, so both ends are
    // ordered here.
    return std::min(m_anchor, m_value);
}

QDate MonthView::SelEnd() const
{
    return std::max(m_anchor, m_value);
}

void MonthView::setSelection(const QDate &selStart, const QDate &selEnd)
{
    // Either end outside the allowed dates leaves the selection as it is; select then limits the
    // span.
    if (isAllowed(selStart) && isAllowed(selEnd))
        select(selStart, selEnd);
}

QDate MonthView::firstShownMonth() const
{
    return m_firstMonth;
}

QDate MonthView::lastShownDay() const
{
    // The day before the month after the last block: the last whole month's last day, not the
    // grid's last grey day.
    return monthAt(monthCount()).addDays(-1);
}

QRect MonthView::monthRect(int index) const
{
    // Blocks fill rows left to right: with 3 columns, index 4 is row 1, column 1.
    const QPoint topLeft((index % m_columns) * m_geometry.month.width(),
                         (index / m_columns) * m_geometry.month.height());
    return QRect(topLeft, m_geometry.month);
}

QRect MonthView::dayRect(const QDate &date) const
{
    if (!date.isValid())
        return {};
    const int offset = monthsBetween(m_firstMonth, date);
    // Dates before the first block go to block 0 and dates after the last go to the last block,
    // where only grey days can match; a negative cell or a block that does not draw the date gives
    // an empty rect.
    const int index = std::clamp(offset, 0, monthCount() - 1);
    const int cell = cellForDate(monthAt(index), date);
    if (cell < 0 || !isDrawn(index, date))
        return {};
    return cellRect(index, cell);
}

QDate MonthView::dateAt(const QPoint &pos) const
{
    const Hit hit = hitTest(pos);
    return hit.kind == HitKind::Day ? hit.date : QDate();
}

QDate MonthView::dateInCell(int index, int cell) const
{
    // Same rules as dayRect: a cell whose date its block does not draw, such as a grey day of a
    // middle block, gives an invalid date.
    if (index < 0 || index >= monthCount() || cell < 0 || cell >= kCells)
        return {};
    const QDate date = dateForCell(monthAt(index), cell);
    return isDrawn(index, date) ? date : QDate();
}

QSize MonthView::sizeHint() const
{
    return QSize(m_columns * m_geometry.month.width(), m_rows * m_geometry.month.height());
}

QSize MonthView::minimumSizeHint() const
{
    // Equal to sizeHint, so layouts never shrink the widget below whole month blocks.
    return sizeHint();
}

// Cells are as wide as the widest day number in bold or weekday label, plus a little air;
// this keeps 3 x 2 months inside the calendar window's default client area.
void MonthView::relayout()
{
    const QFontMetrics metrics(font());
    const QFontMetrics boldMetrics(boldFont(font()));
    // Bold "00" stands for a two-digit day number, since days with a note are drawn bold.
    int labelWidth = boldMetrics.horizontalAdvance(QStringLiteral("00"));
    for (const char *label : kWeekdayLabels)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(QLatin1String(label)));
    const int padding = std::max(2, metrics.averageCharWidth() / 2);

    Geometry &g = m_geometry;
    g.cell = QSize(labelWidth + 2 * padding, metrics.height() + 2);
    g.margin = std::max(1, padding - 1);
    g.titleHeight = boldMetrics.height() + 6;
    g.headerHeight = metrics.height() + 3;
    g.arrowWidth = g.titleHeight;
    // A block is kWeekDays cells plus a margin each side wide, and title, weekday header and
    // kWeekRows rows plus one margin high; monthRect and hitTest divide by this size.
    g.month = QSize(kWeekDays * g.cell.width() + 2 * g.margin,
                    g.titleHeight + g.headerHeight + kWeekRows * g.cell.height() + g.margin);
}

int MonthView::monthCount() const
{
    return m_rows * m_columns;
}

QDate MonthView::monthAt(int index) const
{
    return m_firstMonth.addMonths(index);
}

QRect MonthView::titleRect(int index) const
{
    const QRect block = monthRect(index);
    // Inset by the margin at the sides and 2 pixels at top and bottom, spanning exactly the day
    // columns.
    return QRect(block.left() + m_geometry.margin, block.top() + 2,
                 kWeekDays * m_geometry.cell.width(), m_geometry.titleHeight - 4);
}

QRect MonthView::cellRect(int index, int cell) const
{
    const QRect block = monthRect(index);
    const QSize size = m_geometry.cell;
    // Cells run row-major, kWeekDays to a row, below the title and weekday header.
    return QRect(block.left() + m_geometry.margin + (cell % kWeekDays) * size.width(),
                 block.top() + m_geometry.titleHeight + m_geometry.headerHeight +
                     (cell / kWeekDays) * size.height(),
                 size.width(), size.height());
}

QRect MonthView::previousArrowRect() const
{
    // Both arrows sit in titles of the top row: the previous one at the left of block 0, the next
    // one at the right of the last column, which is block 0 again with one column.
    const QRect title = titleRect(0);
    return QRect(title.topLeft(), QSize(m_geometry.arrowWidth, title.height()));
}

QRect MonthView::nextArrowRect() const
{
    const QRect title = titleRect(m_columns - 1);
    return QRect(title.right() + 1 - m_geometry.arrowWidth, title.top(), m_geometry.arrowWidth,
                 title.height());
}

// A month block draws its own days; only the first also draws the grey leading days
// and only the last the grey trailing days.
bool MonthView::isDrawn(int index, const QDate &date) const
{
    const int offset = monthsBetween(monthAt(index), date);
    if (offset == 0)
        return true;
    // Example with January and February shown: January's trailing February days and February's
    // leading January days are both skipped, so no date is painted twice; grey days before January
    // belong to block 0 only.
    return offset < 0 ? index == 0 : index == monthCount() - 1;
}

MonthView::Hit MonthView::hitTest(const QPoint &pos) const
{
    // Arrows are tested first because they lie on the title areas, which the grid test below
    // rejects.
    if (previousArrowRect().contains(pos))
        return {HitKind::PreviousArrow, {}};
    if (nextArrowRect().contains(pos))
        return {HitKind::NextArrow, {}};
    // Negative positions are rejected before dividing, because integer division truncates towards
    // zero and would put x = -5 in column 0.
    if (pos.x() < 0 || pos.y() < 0)
        return {};
    const int column = pos.x() / m_geometry.month.width();
    const int row = pos.y() / m_geometry.month.height();
    if (column >= m_columns || row >= m_rows)
        return {};
    const int index = row * m_columns + column;
    const QRect firstCell = cellRect(index, 0);
    const QRect grid(firstCell.topLeft(),
                     QSize(kWeekDays * firstCell.width(), kWeekRows * firstCell.height()));
    if (!grid.contains(pos))
        return {};
    const QPoint inGrid = pos - grid.topLeft();
    // Example: a point 1.5 cells right and 2.2 rows down gives cell 2 * kWeekDays + 1.
    const int cell = inGrid.y() / firstCell.height() * kWeekDays + inGrid.x() / firstCell.width();
    const QDate date = dateForCell(monthAt(index), cell);
    // A grey day owned by another block, or in a middle block, is no hit.
    if (!isDrawn(index, date))
        return {};
    return {HitKind::Day, date};
}

QDate MonthView::lastGridDate() const
{
    return dateForCell(monthAt(monthCount() - 1), kCells - 1);
}

bool MonthView::coversMonthOf(const QDate &date) const
{
    // Covered runs from the month of the first grid day, grey leading days included, to the month
    // of the last grid day, so partly shown grey months count.
    return monthsBetween(VisibleDays(1), date) >= 0 && monthsBetween(date, lastGridDate()) >= 0;
}

bool MonthView::setLayout(int rows, int columns)
{
    if (rows < 1 || rows > mostRows() || columns < 1 || columns > mostColumns(rows))
        return false;
    if (rows == m_rows && columns == m_columns)
        return true;
    m_rows = rows;
    m_columns = columns;
    // More blocks may push the last month past the allowed dates, so the first month is clamped
    // again.
    m_firstMonth = clampFirstMonth(m_firstMonth, monthCount());
    relayout();
    // updateGeometry lets parent layouts read the new sizeHint before the widget resizes itself to
    // it.
    updateGeometry();
    resize(sizeHint());
    update();
    emit shownMonthsChanged();
    return true;
}

void MonthView::scrollMonths(int delta)
{
    // At either end of the allowed range the clamp leaves the first month unchanged, and no signal
    // is sent.
    const QDate first = clampFirstMonth(m_firstMonth.addMonths(delta), monthCount());
    if (first == m_firstMonth)
        return;
    m_firstMonth = first;
    update();
    emit shownMonthsChanged();
}

// Scrolls as little as needed for date's month to be one of the whole months shown.
void MonthView::ensureInWholeMonths(const QDate &date)
{
    // Example: showing March and April with the date in June gives before 3 and after 2, so the
    // view scrolls by 2 to May and June.
    const int before = monthsBetween(m_firstMonth, date);
    const int after = monthsBetween(monthAt(monthCount() - 1), date);
    if (before < 0)
        scrollMonths(before);
    else if (after > 0)
        scrollMonths(after);
}

void MonthView::select(const QDate &anchor, const QDate &value)
{
    // The value is held within kMaxSelectionDays - 1 days of the anchor either way, so the
    // selection never holds more than kMaxSelectionDays days counting both ends; an unchanged
    // result returns early without a signal.
    const qint64 span = anchor.daysTo(value);
    const qint64 limit = kMaxSelectionDays - 1;
    const QDate end = anchor.addDays(std::clamp(span, -limit, limit));
    if (anchor == m_anchor && end == m_value)
        return;
    // The old range is repainted before the change and the new one after, so days leaving the
    // selection lose their highlight.
    updateDays(SelStart(), SelEnd());
    m_anchor = anchor;
    m_value = end;
    updateDays(SelStart(), SelEnd());
    emit selectionChanged();
    // hasFocus() decides whether the announcement counts as a focus move.
    announceCurrentDay(hasFocus());
}

void MonthView::announceCurrentDay(bool isFocusMove)
{
    MonthViewAccessible::announceCurrentDay(this, m_value, isFocusMove);
}

void MonthView::moveValue(const QDate &date, bool extend)
{
    if (!isAllowed(date))
        return;
    // Scrolls before selecting so the repaint in select reaches the new day's cell; extend keeps
    // the anchor for Shift moves.
    ensureInWholeMonths(date);
    select(extend ? m_anchor : date, date);
}

void MonthView::updateDays(const QDate &from, const QDate &to)
{
    // Only grid days are visited, so a long selection costs at most the grid's days; days no block
    // draws give empty rects and repaint nothing.
    const QDate last = std::min(to, lastGridDate());
    for (QDate date = std::max(from, VisibleDays(1)); date <= last; date = date.addDays(1))
        update(dayRect(date));
}

void MonthView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().base());
    // Today is read once per paint so every block agrees on it; only blocks in the exposed
    // rectangle are painted.
    const QDate today = QDate::currentDate();
    for (int index = 0; index < monthCount(); ++index) {
        if (event->rect().intersects(monthRect(index)))
            paintMonth(painter, index, today);
    }
}

void MonthView::paintMonth(QPainter &painter, int index, const QDate &today) const
{
    paintTitle(painter, index);

    const QRect firstCell = cellRect(index, 0);
    const int headerTop = firstCell.top() - m_geometry.headerHeight;
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    for (int day = 0; day < kWeekDays; ++day) {
        const QRect label(firstCell.left() + day * firstCell.width(), headerTop, firstCell.width(),
                          m_geometry.headerHeight - 2);
        painter.drawText(label, Qt::AlignCenter, QLatin1String(kWeekdayLabels[day]));
    }
    painter.setPen(palette().color(QPalette::Mid));
    // The rule spans the day columns 2 pixels above the first row of cells.
    const int ruleY = firstCell.top() - 2;
    painter.drawLine(firstCell.left(), ruleY, firstCell.left() + kWeekDays * firstCell.width() - 1,
                     ruleY);

    const QDate month = monthAt(index);
    for (int cell = 0; cell < kCells; ++cell) {
        const QDate date = dateForCell(month, cell);
        if (isDrawn(index, date))
            paintDay(painter, cellRect(index, cell), date, date.month() != month.month(),
                     date == today);
    }
}

void MonthView::paintTitle(QPainter &painter, int index) const
{
    const QRect title = titleRect(index);
    painter.fillRect(title, palette().button());
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setFont(boldFont(font()));
    painter.drawText(title, Qt::AlignCenter, monthTitle(monthAt(index)));
    // Arrows go only on the top row's first and last titles, matching previousArrowRect and
    // nextArrowRect.
    if (index == 0)
        paintArrow(painter, previousArrowRect(), true);
    if (index == m_columns - 1)
        paintArrow(painter, nextArrowRect(), false);
}

void MonthView::paintArrow(QPainter &painter, const QRect &rect, bool pointsLeft) const
{
    // Example: a title 16 pixels high gives half 4, a triangle 8 pixels tall whose tip is 4 pixels
    // left or right of the centre.
    const int half = std::max(2, rect.height() / 4);
    const QPoint centre = rect.center();
    const int tip = pointsLeft ? -half : half;
    const QPolygon triangle(
        {centre + QPoint(tip, 0), centre + QPoint(-tip, -half), centre + QPoint(-tip, half)});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::ButtonText));
    painter.drawPolygon(triangle);
    painter.restore();
}

void MonthView::paintDay(QPainter &painter, const QRect &rect, const QDate &date, bool grey,
                         bool isToday) const
{
    const bool selected = date >= SelStart() && date <= SelEnd();
    if (selected)
        painter.fillRect(rect, palette().highlight());
    QColor text = palette().color(grey ? QPalette::PlaceholderText : QPalette::Text);
    // The selection colour replaces the text colour, grey days included.
    if (selected)
        text = palette().color(QPalette::HighlightedText);
    const bool hasNote = m_boldDays.contains(date);
    painter.setPen(text);
    painter.setFont(hasNote ? boldFont(font()) : font());
    painter.drawText(rect, Qt::AlignCenter, QString::number(date.day()));

    // Marks stand out from the day's own background: the highlight colour on a
    // plain day, the highlighted text colour on a selected one.
    const QColor mark = palette().color(selected ? QPalette::HighlightedText : QPalette::Highlight);
    if (isToday)
        paintTodayFrame(painter, rect, mark);
    if (hasNote)
        paintNoteMark(painter, rect, mark);
    // The focus frame marks the value day only while the widget has focus, inset by a pixel and
    // drawn by the style over the cell's background colour.
    if (date == m_value && hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect.adjusted(1, 1, -1, -1);
        option.backgroundColor =
            selected ? palette().color(QPalette::Highlight) : palette().color(QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

// A small triangle in the cell's top right corner, clear of the number.
void MonthView::paintNoteMark(QPainter &painter, const QRect &rect, const QColor &colour) const
{
    // At least 4 pixels, or a third of the cell height; the corner uses right() + 1 because
    // QRect::right() is one pixel short of the edge.
    const qreal leg = std::max(4, rect.height() / 3);
    const QPointF corner(rect.right() + 1, rect.top());
    const QPolygonF triangle({corner, corner - QPointF(leg, 0), corner + QPointF(0, leg)});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(triangle);
    painter.restore();
}

// Two pixels wide, so today shows even while another day is selected.
void MonthView::paintTodayFrame(QPainter &painter, const QRect &rect, const QColor &colour) const
{
    const int width = 2;
    painter.save();
    painter.setPen(QPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the pen width so the 2-pixel stroke, centred on the path, stays inside the
    // cell.
    painter.drawRect(QRectF(rect).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
    painter.restore();
}

// Every press is accepted so that its release, which MouseUp reports for any button,
// comes back to this widget; only the left button selects and scrolls.
void MonthView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const Hit hit = hitTest(event->position().toPoint());
    // Remembered for the release: only a press on a day can become DateClick.
    m_pressedOnDay = hit.kind == HitKind::Day;
    switch (hit.kind) {
    case HitKind::PreviousArrow:
        scrollMonths(-1);
        break;
    case HitKind::NextArrow:
        scrollMonths(1);
        break;
    case HitKind::Day:
        m_dragging = true;
        // Shift keeps the anchor so the click extends the selection; otherwise a new one-day range
        // starts, which mouseMoveEvent then extends while dragging.
        select(event->modifiers() & Qt::ShiftModifier ? m_anchor : hit.date, hit.date);
        break;
    case HitKind::Nothing:
        break;
    }
}

void MonthView::mouseMoveEvent(QMouseEvent *event)
{
    const Hit hit = hitTest(event->position().toPoint());
    // Moves outside a drag or off a day leave the selection alone; the last day reached stays the
    // value.
    if (!m_dragging || hit.kind != HitKind::Day) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    select(m_anchor, hit.date);
}

void MonthView::mouseReleaseEvent(QMouseEvent *event)
{
    const bool isLeft = event->button() == Qt::LeftButton;
    // Worked out before the flags are cleared; the day reported is m_value, the end of any drag,
    // not the day under the release.
    const bool clickedDay = isLeft && m_pressedOnDay && !m_releaseEndsDoubleClick;
    if (isLeft) {
        m_dragging = false;
        m_pressedOnDay = false;
        m_releaseEndsDoubleClick = false;
    }
    if (clickedDay)
        emit DateClick(m_value);
    const QPoint pos = event->position().toPoint();
    // Sent for every button, after any DateClick.
    emit MouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
}

// The release after a double-click ends it; it is not another click on the day.
void MonthView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const Hit hit = hitTest(event->position().toPoint());
    // A double-click off a day or with another button is handled as a second press, so a
    // double-click on an arrow scrolls twice.
    if (event->button() != Qt::LeftButton || hit.kind != HitKind::Day) {
        mousePressEvent(event);
        return;
    }
    event->accept();
    select(hit.date, hit.date);
    // m_dragging stays false, so moving after a double-click does not extend the selection.
    m_pressedOnDay = true;
    m_releaseEndsDoubleClick = true;
    emit DateDblClick(hit.date);
}

void MonthView::keyPressEvent(QKeyEvent *event)
{
    if (handleCommandKey(*event)) {
        event->accept();
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        moveValue(m_value.addDays(-1), extend);
        break;
    case Qt::Key_Right:
        moveValue(m_value.addDays(1), extend);
        break;
    case Qt::Key_Up:
        // Up and Down move a week, crossing into neighbouring months as needed.
        moveValue(m_value.addDays(-kWeekDays), extend);
        break;
    case Qt::Key_Down:
        moveValue(m_value.addDays(kWeekDays), extend);
        break;
    case Qt::Key_Home:
        moveValue(firstOfMonth(m_value), extend);
        break;
    case Qt::Key_End:
        moveValue(firstOfMonth(m_value).addMonths(1).addDays(-1), extend);
        break;
    case Qt::Key_PageUp:
        // Scrolling first moves the shown months by one even when the new day is already shown:
        // with January to June shown and the value in March, Page Down shows February to July and
        // selects April. addMonths clamps a missing day, so January 31 gives February's last day.
        scrollMonths(-1);
        moveValue(m_value.addMonths(-1), extend);
        break;
    case Qt::Key_PageDown:
        scrollMonths(1);
        moveValue(m_value.addMonths(1), extend);
        break;
    default:
        // Other keys go to QWidget and are not accepted here.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// One notch of the wheel (120 eighths of a degree) is one month; turning it
// away from the person goes back in time.
void MonthView::wheelEvent(QWheelEvent *event)
{
    constexpr int kNotch = 120;
    // Small deltas from fine-grained wheels add up until they reach a notch; the remainder carries
    // over to the next event.
    m_wheelRemainder += event->angleDelta().y();
    // Division truncates towards zero: two events of 60 give one month back; a single -130 gives
    // one month forward and keeps -10.
    const int months = m_wheelRemainder / kNotch;
    m_wheelRemainder -= months * kNotch;
    if (months != 0)
        scrollMonths(-months);
    event->accept();
}

bool MonthView::handleCommandKey(const QKeyEvent &event)
{
    // Shift+F10 counts only with Shift alone; either key opens the menu at the current day.
    const bool isMenuKey = event.key() == Qt::Key_Menu ||
                           (event.key() == Qt::Key_F10 && event.modifiers() == Qt::ShiftModifier);
    if (isMenuKey) {
        emit menuRequested(currentDayCentre());
        return true;
    }
    const bool isActivation = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter ||
                              event.key() == Qt::Key_Space;
    // Autorepeated activation keys are swallowed without another activated signal, so they never
    // reach the movement keys.
    if (isActivation && !event.isAutoRepeat())
        emit activated(m_value);
    return isActivation;
}

// The current day is always drawn (Value's month is shown), so its cell is the
// place a keyboard's menu belongs.
QPoint MonthView::currentDayCentre() const
{
    const QRect cell = dayRect(m_value);
    // An empty cell rect falls back to the widget's centre.
    return cell.isEmpty() ? rect().center() : cell.center();
}

// The mouse's menu comes with the right button's release (MouseUp); only the
// keyboard's reaches the menu through here.
void MonthView::contextMenuEvent(QContextMenuEvent *event)
{
    // Mouse-driven context events go to QWidget unhandled.
    if (event->reason() != QContextMenuEvent::Keyboard) {
        QWidget::contextMenuEvent(event);
        return;
    }
    event->accept();
    emit menuRequested(currentDayCentre());
}

void MonthView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Announces the current day to assistive tools as a focus move.
    announceCurrentDay(true);
}

void MonthView::changeEvent(QEvent *event)
{
    // A new font changes every cell size, so geometry is measured again and the widget resized
    // before the base class sees the event.
    if (event->type() == QEvent::FontChange) {
        relayout();
        updateGeometry();
        resize(sizeHint());
        update();
    }
    QWidget::changeEvent(event);
}
