/*
 * Shows the differing days of a MergePlan held by reference and lets the person choose, day by
 * day, which text each keeps. Each day gets one list line with its date and current choice;
 * picking a row fills the two read-only text boxes and checks the radio button that matches that
 * day's choice. Clicking a radio button writes the choice straight into the plan and rewrites that
 * row's line. The plan is edited in place, so whoever opened the dialog reads the choices after it
 * closes; "Merge" accepts, "Later" rejects, and neither button undoes choices already made.
 */
#include "forms/frmmerge.h"

#include "dates/datetext.h"
#include "forms/windows1252.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QPlainTextEdit *readOnlyText(const char *name)
{
    auto *text = new QPlainTextEdit;
    text->setObjectName(name);
    text->setReadOnly(true);
    return text;
}

// KeepBoth breaks out of the switch to the final return, which also answers any value the switch
// does not list.
QString choiceText(tamcal::DayChoice choice)
{
    switch (choice) {
    case tamcal::DayChoice::KeepMine:
        return "keep mine";
    case tamcal::DayChoice::KeepOther:
        return "keep the other";
    case tamcal::DayChoice::KeepBoth:
        break;
    }
    return "keep both";
}

} // namespace

frmMerge::frmMerge(tamcal::MergePlan &plan, const QString &otherName, QWidget *parent)
    : QDialog(parent), m_plan(plan), m_lstDays(new QListWidget), m_txtMine(readOnlyText("txtMine")),
      m_txtOther(readOnlyText("txtOther")), m_optBoth(new QRadioButton("Keep &both")),
      m_optMine(new QRadioButton("Keep &mine")), m_optOther(new QRadioButton("Keep the &other"))
{
    setObjectName("frmMerge");
    setWindowTitle("Merge " + otherName);
    m_lstDays->setObjectName("lstDays");
    m_optBoth->setObjectName("optBoth");
    m_optMine->setObjectName("optMine");
    m_optOther->setObjectName("optOther");
    for (const tamcal::DifferingDay &day : m_plan.differing)
        m_lstDays->addItem(dayLine(day));
    // Items are added first because the width hint is measured from them; the cap leaves the row's
    // extra width to the two text columns.
    m_lstDays->setMaximumWidth(m_lstDays->sizeHintForColumn(0) + 32);

    // With one day this reads "1 day has different texts here and in …"; with three, "3 days have
    // …".
    auto *intro = new QLabel(QString("%1 %2 different texts here and in %3. Each day keeps both "
                                     "texts, the other below a line of its own, unless you "
                                     "choose otherwise.")
                                 .arg(m_plan.differing.size())
                                 .arg(m_plan.differing.size() == 1 ? "day has" : "days have")
                                 .arg(otherName));
    intro->setWordWrap(true);
    auto *texts = new QGridLayout;
    texts->addWidget(new QLabel("In this diary:"), 0, 0);
    texts->addWidget(new QLabel("In the other copy:"), 0, 1);
    texts->setColumnStretch(0, 1);
    texts->setColumnStretch(1, 1);
    texts->addWidget(m_txtMine, 1, 0);
    texts->addWidget(m_txtOther, 1, 1);
    auto *choices = new QHBoxLayout;
    // Parented to the dialog, the group keeps the three options exclusive and is destroyed with
    // it.
    auto *group = new QButtonGroup(this);
    for (QRadioButton *option : {m_optBoth, m_optMine, m_optOther}) {
        group->addButton(option);
        choices->addWidget(option);
    }
    choices->addStretch();
    texts->addLayout(choices, 2, 0, 1, 2);
    auto *days = new QHBoxLayout;
    days->addWidget(m_lstDays);
    days->addLayout(texts, 1);

    auto *buttons = new QDialogButtonBox;
    QPushButton *merge = buttons->addButton("Merge", QDialogButtonBox::AcceptRole);
    QPushButton *later = buttons->addButton("Later", QDialogButtonBox::RejectRole);
    merge->setObjectName("btnMerge");
    later->setObjectName("btnLater");
    merge->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(days, 1);
    layout->addWidget(buttons);
    resize(760, 420);

    connect(m_lstDays, &QListWidget::currentRowChanged, this, &frmMerge::showDay);
    // Connected to clicked, not toggled: the setChecked calls in showDay emit no clicked, so
    // moving between rows never rewrites a day's choice.
    connect(m_optBoth, &QRadioButton::clicked, this,
            [this] { choose(tamcal::DayChoice::KeepBoth); });
    connect(m_optMine, &QRadioButton::clicked, this,
            [this] { choose(tamcal::DayChoice::KeepMine); });
    connect(m_optOther, &QRadioButton::clicked, this,
            [this] { choose(tamcal::DayChoice::KeepOther); });
    // Selecting row 0 after the connection runs showDay for the first day; with an empty plan no
    // row exists and the texts stay blank.
    m_lstDays->setCurrentRow(0);
    merge->setFocus();
}

QString frmMerge::dayLine(const tamcal::DifferingDay &day) const
{
    return QString::fromStdString(tamcal::displayDateText(day.day)) + ", " + choiceText(day.choice);
}

void frmMerge::showDay(int row)
{
    // The list reports -1 when no row is current, so both ends of the range are checked before the
    // plan is indexed.
    if (row < 0 || std::size_t(row) >= m_plan.differing.size())
        return;
    const tamcal::DifferingDay &day = m_plan.differing[std::size_t(row)];
    m_txtMine->setPlainText(tamcal::screenTextOf(day.mine));
    m_txtOther->setPlainText(tamcal::screenTextOf(day.other));
    m_optBoth->setChecked(day.choice == tamcal::DayChoice::KeepBoth);
    m_optMine->setChecked(day.choice == tamcal::DayChoice::KeepMine);
    m_optOther->setChecked(day.choice == tamcal::DayChoice::KeepOther);
}

void frmMerge::choose(tamcal::DayChoice choice)
{
    const int row = m_lstDays->currentRow();
    if (row < 0)
        return;
    // List rows and plan entries share one order because the list was filled from the plan in
    // sequence and is never sorted or edited.
    tamcal::DifferingDay &day = m_plan.differing[std::size_t(row)];
    day.choice = choice;
    // The line is rebuilt so the list shows the new choice at once.
    m_lstDays->item(row)->setText(dayLine(day));
}
