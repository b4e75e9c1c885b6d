/*
 * Gives the calendar window an accessibility interface. Its name is built from the months the
 * calendar shows, and an open context menu appears as one more child. installFactory registers a
 * factory once that wraps each frmCalView. announceName tells assistive tools to read the name
 * again after the shown months change.
 */
#include "forms/calendarwindowaccessible.h"

#include "forms/frmcalview.h"
#include "widgets/monthview.h"

#include <QLocale>
#include <QMenu>

namespace {

QString monthName(const QDate &date)
{
    // A fixed English US locale keeps month names the same whatever the system's locale is. "MMMM
    // yyyy" gives the full month name and the four-digit year.
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(date, QStringLiteral("MMMM yyyy"));
}

} // namespace

CalendarWindowAccessible::CalendarWindowAccessible(QWidget *window)
    : QAccessibleWidget(window, QAccessible::Window)
{
}

void CalendarWindowAccessible::installFactory()
{
    // The lambda runs only once, when the static is first initialised, so later calls install no
    // second factory.
    static const bool installed = [] {
        QAccessible::installFactory([](const QString &, QObject *object) {
            // Any object other than frmCalView gets null, which leaves it to Qt's other factories.
            auto *window = qobject_cast<frmCalView *>(object);
            return window
                       ? static_cast<QAccessibleInterface *>(new CalendarWindowAccessible(window))
                       : nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

void CalendarWindowAccessible::announceName(QWidget *window)
{
    // No event is sent when no assistive tool is active.
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(window, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QString CalendarWindowAccessible::text(QAccessible::Text t) const
{
    const auto *calendar = widget()->findChild<MonthView *>();
    // When no MonthView child is found, or for any text other than the name, the widget's own text
    // is used.
    if (t != QAccessible::Name || !calendar)
        return QAccessibleWidget::text(t);
    return "TamCal, " + monthName(calendar->firstShownMonth()) + " to " +
           monthName(calendar->lastShownDay());
}

QMenu *CalendarWindowAccessible::openMenu() const
{
    // Only a visible QMenu that is a direct child of the window counts as open.
    auto *menu = widget()->findChild<QMenu *>(QString(), Qt::FindDirectChildrenOnly);
    return menu && menu->isVisible() ? menu : nullptr;
}

int CalendarWindowAccessible::childCount() const
{
    return QAccessibleWidget::childCount() + (openMenu() ? 1 : 0);
}

QAccessibleInterface *CalendarWindowAccessible::child(int index) const
{
    QMenu *menu = openMenu();
    // The menu takes the index just past the widget's own children, and indexOfChild maps it back
    // to that index.
    if (menu && index == QAccessibleWidget::childCount())
        return QAccessible::queryAccessibleInterface(menu);
    return QAccessibleWidget::child(index);
}

int CalendarWindowAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    QMenu *menu = openMenu();
    if (menu && child && child->object() == menu)
        return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(child);
}
