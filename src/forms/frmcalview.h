#pragma once

#include "forms/calendarsettings.h"

#include <QDate>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <set>
#include <string>

class MonthView;
class ProfileWatcher;
class QMenu;
class QPushButton;
class frmDayEdit;
class frmFind;
class frmSettings;

namespace tamcal {
class UserPrompt;
}

// The start-up window: the multi-month calendar with every shown day that holds
// a note in bold, on a tiled background picture. It starts and ends the run; the
// day editor is owned by it. Marks follow the calendar when it scrolls.
class frmCalView : public QWidget, public CalendarSettings
{
    Q_OBJECT

public:
    // The profile sits beside `executablePath`. `prompt` answers every message and
    // password request of this window and those it opens; without one they all
    // share real dialogs made here.
    explicit frmCalView(std::string executablePath = tamcal::runningExecutablePath(),
                        tamcal::UserPrompt *prompt = nullptr);
    ~frmCalView() override;

    // Settings, placement, the password offer, show, mark, the daily pop-up.
    void Form_Load();

    bool ynDoDailyPopup() const override;
    void setYnDoDailyPopup(bool vNewValue) override;
    void loadPicture(const std::string &path) override;
    bool hasPicture() const;
    void showBackground(const std::string &path) override;

    // "Settings...": the settings dialog, open (window-modal) and deleted when closed.
    frmSettings *mnuCalSettings_Click();

    // Marks the days of the month that holds the calendar's current value.
    void ReloadDayDots();

    // Shows the calendar in front of the other windows of the desktop, or the
    // dialog that waits for an answer over it.
    void bringToFront();

    // The day editor, created on first use.
    frmDayEdit &dayEditor();

    // The report window on the calendar's selection, loaded when it is not open
    // and only brought forward when it is. Nothing when its library can't be
    // loaded; the person is told why.
    QWidget *showReportWindow();

    // Merges the conflict copies a sync tool left beside the profile and tells
    // the person what came of them; at start-up, and whenever a copy appears.
    void mergeConflictCopies();

    // "Import...": the same merge from a file the person chooses.
    void mnuCalImport_Click();
    // How that file is chosen: a file dialog unless a test says otherwise. An
    // empty name means none was chosen.
    void setImportFileChooser(std::function<QString()> chooser);

    // Watches the profile from the end of Form_Load on; null before.
    ProfileWatcher *profileWatcher() const;

signals:
    // "View Selected..." was chosen: the report window opens on the selection.
    void viewSelectedRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    void Form_Resize();
    void Form_Unload();
    void MarkVisibleMonths();
    void markMonthsCameIntoView();
    void markDaysOf(QDate dayOfMonth);
    void openDayEditor(QDate date);
    QWidget *loadReportWindow();
    void mvwShow_DateClick();
    void mvwShow_DateDblClick(const QDate &date);
    void mvwShow_MouseUp(Qt::MouseButton button, int x, int y);
    void popUpMenu(const QPoint &calendarPos);
    void mvwShow_shownMonthsChanged();
    void markSavedDay(const QDate &day);
    void mnuCalFind_Click();
    void watchProfile();
    void showChangesMadeElsewhere();

    std::string m_executablePath;
    std::unique_ptr<tamcal::UserPrompt> m_ownPrompt;
    tamcal::UserPrompt *m_prompt;
    MonthView *m_mvwShow;
    QPushButton *m_btnQuit;
    QMenu *m_menuCal;
    frmDayEdit *m_dayEdit = nullptr;
    frmFind *m_find = nullptr;
    QPointer<QWidget> m_view;
    std::function<QString()> m_chooseImportFile;
    bool m_isMerging = false; // a merge's dialogs let another start inside it
    // Conflict copies put off, unreadable or not moved: asked about once a run.
    std::set<std::string> m_copiesLeftAlone;
    ProfileWatcher *m_profileWatcher = nullptr;
    QPixmap m_picture1;
    bool m_ynDoDailyPopup = false;
    bool m_ynMarking = false;
    // Marks follow scrolling once the first full marking has run.
    bool m_marksFollowScrolling = false;
    // First days of the first and last month known to be marked.
    QDate m_markedFirst;
    QDate m_markedLast;
};
