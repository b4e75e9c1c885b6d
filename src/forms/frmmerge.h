#pragma once

#include "notes/diarymerge.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

// The days whose texts differ between the diary and another copy of it, each
// shown with both texts side by side and a choice of what to keep. Every day
// keeps both texts until the person chooses otherwise, so the default button,
// "Merge", loses nothing; "Later" leaves the other copy as it is.
class frmMerge : public QDialog
{
    Q_OBJECT

public:
    // `otherName` is the other copy's file name.
    frmMerge(tamcal::MergePlan &plan, const QString &otherName, QWidget *parent);

private:
    void showDay(int row);
    void choose(tamcal::DayChoice choice);
    QString dayLine(const tamcal::DifferingDay &day) const;

    tamcal::MergePlan &m_plan;
    QListWidget *m_lstDays;
    QPlainTextEdit *m_txtMine;
    QPlainTextEdit *m_txtOther;
    QRadioButton *m_optBoth;
    QRadioButton *m_optMine;
    QRadioButton *m_optOther;
};
