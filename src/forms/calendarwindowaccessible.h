#pragma once

#include <QAccessibleWidget>

class QMenu;

// What assistive technology sees of the calendar window: a window named
// "TamCal" and the months it shows, holding the calendar and, while it is open,
// the pop-up menu (a menu is a window of its own, which a screen reader would
// otherwise not find under the window it belongs to).
class CalendarWindowAccessible : public QAccessibleWidget
{
public:
    explicit CalendarWindowAccessible(QWidget *window);

    // Installs the factory that gives the calendar window this interface.
    static void installFactory();
    // Tells assistive technology that the name changed with the months shown.
    static void announceName(QWidget *window);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    QMenu *openMenu() const;
};
