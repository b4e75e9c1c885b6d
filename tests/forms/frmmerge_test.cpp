/*
 * Drives the merge of a sync tool's conflicting copy of the profile into the diary in three ways:
 * at start-up, when a copy appears while the program runs, and through the Import action. Each
 * test starts from MergeWindow's SetUp, which writes the profile and the copy beside it. The merge
 * dialog is modal, so its answer is set up before the call that raises it, through whenModal or a
 * polling timer. Each test then checks the stored notes, the profile's other keys, where the copy
 * ended up and the messages the prompt recorded.
 */
#include "diaryfixture.h"
#include "forms/frmmerge.h"
#include "modal.h"
#include "notes/keepboth.h"
#include "profile/inifile.h"

#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace tamcal::test {
namespace {

// The file name a sync tool gives the copy. The tests use it for the dialog title, for the label
// on kept-both texts and for the path under backups.
constexpr const char *kCopy = "tamcal.sync-conflict-20260314-101500-ABCDEFG.ini";

// A profile and a sync tool's copy of it beside it: 3/14 differs, 3/15 and
// 3/16 are only in the copy, 3/17 is alike on both sides.
class MergeWindow : public DiaryTest
{
protected:
    void SetUp() override
    {
        DiaryTest::SetUp();
        // The profile's title differs from the copy's, so a test can show that only the Days
        // section is merged.
        writeProfile("[Main]\r\nViewTitle=Mine\r\n[Days]\r\n" + noteLine({2004, 3, 14}, "mine") +
                     noteLine({2004, 3, 17}, "alike"));
        // Written in SetUp, so the copy is already in the folder when a test calls start().
        writeCopy(kCopy);
    }

    void writeCopy(const QString &name) const
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The copy's title and its note on the differing day read "Theirs" and "theirs", so a test
        // can tell which side a stored value came from.
        file.write(("[Main]\r\nViewTitle=Theirs\r\n[Days]\r\n" + noteLine({2004, 3, 14}, "theirs") +
                    noteLine({2004, 3, 15}, "new") + noteLine({2004, 3, 16}, "newer") +
                    noteLine({2004, 3, 17}, "alike"))
                       .c_str());
    }

    // Shows March 2004, where the merged days are.
    void showMarch()
    {
        mvwShow().setValue({2004, 3, 1});
        // The refresh is triggered after moving the view, so the bold marks that DayBold reads
        // come from the profile as it is now, merged days included.
        calendar->findChild<QAction *>("mnuCalRefresh")->trigger();
    }
};

TEST_F(MergeWindow, ACopyBesideTheProfileIsMergedAtStartUpWithTheDefaultButton)
{
    QString title;
    // Set before start() because the dialog opens modally during start-up. Return presses its
    // default button, which keeps both texts for a differing day.
    whenModal([&title](QWidget *dialog) {
        title = dialog->windowTitle();
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    start();
    EXPECT_EQ(title, QString("Merge ") + kCopy);
    // The differing day holds both texts, labelled with the copy's name. A day only in the copy is
    // added as it is, and the day that is alike stays a single text.
    EXPECT_EQ(storedNote({2004, 3, 14}),
              keepBothTexts("mine", "theirs", std::string("from ") + kCopy));
    EXPECT_EQ(storedNote({2004, 3, 15}), "new");
    EXPECT_EQ(storedNote({2004, 3, 17}), "alike");
    // Only days are merged: ViewTitle stays "Mine" although the copy holds "Theirs".
    EXPECT_EQ(ReadIni("Main", "ViewTitle", {}, profilePath().toStdString()), "Mine");
    // A merged copy is moved into backups, so a later search of the folder no longer finds it.
    EXPECT_FALSE(QFile::exists(folder.filePath(kCopy)));
    EXPECT_TRUE(QFile::exists(folder.filePath(QString("backups/") + kCopy)));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].title, "Copy Merged");
    // Only the first 49 characters are compared, because the message ends with the copy's name.
    // The 2 added days are the two found only in the copy; the 1 day is the differing one.
    EXPECT_EQ(prompt.messages[0].text.substr(0, 49),
              "2 days added and 1 day with both texts kept, from");
    showMarch();
    EXPECT_TRUE(mvwShow().DayBold({2004, 3, 15}));
    EXPECT_TRUE(mvwShow().DayBold({2004, 3, 16}));
}

TEST_F(MergeWindow, EachDifferingDayShowsBothTextsAndTakesThePersonsChoice)
{
    // Rewritten here so that two days differ from the copy. The copy's third day is only in the
    // copy, and so is its fourth, since this profile lacks it.
    writeProfile("[Days]\r\n" + noteLine({2004, 3, 14}, "mine") +
                 noteLine({2004, 3, 15}, "mine too"));
    struct Shown
    {
        QString mine, other;
        bool isBothChecked = false;
    } shown;
    whenModal([&shown](QWidget *dialog) {
        auto *days = dialog->findChild<QListWidget *>("lstDays");
        // Read before any click, so these values are what the dialog showed on opening: the first
        // listed day's two texts, with keeping both already chosen.
        shown = {dialog->findChild<QPlainTextEdit *>("txtMine")->toPlainText(),
                 dialog->findChild<QPlainTextEdit *>("txtOther")->toPlainText(),
                 dialog->findChild<QRadioButton *>("optBoth")->isChecked()};
        // A choice applies to the row selected in lstDays. The first row gets "the other", then
        // row 1 is selected and gets "mine", and each row's text names its choice.
        dialog->findChild<QRadioButton *>("optOther")->click();
        days->setCurrentRow(1);
        dialog->findChild<QRadioButton *>("optMine")->click();
        EXPECT_EQ(days->item(0)->text(), "03/14/2004, keep the other");
        EXPECT_EQ(days->item(1)->text(), "03/15/2004, keep mine");
        dialog->findChild<QPushButton *>("btnMerge")->click();
    });
    start();
    EXPECT_EQ(shown.mine, "mine");
    EXPECT_EQ(shown.other, "theirs");
    EXPECT_TRUE(shown.isBothChecked);
    EXPECT_EQ(storedNote({2004, 3, 14}), "theirs");
    EXPECT_EQ(storedNote({2004, 3, 15}), "mine too");
    // A day only in the copy is added without a question.
    EXPECT_EQ(storedNote({2004, 3, 16}), "newer");
}

TEST_F(MergeWindow, LaterLeavesTheProfileAndTheCopyAsTheyAre)
{
    // The whole profile text is kept, so any byte the dialog wrote would show.
    const std::string before = profileText();
    whenModal([](QWidget *dialog) { dialog->findChild<QPushButton *>("btnLater")->click(); });
    start();
    EXPECT_EQ(profileText(), before);
    EXPECT_TRUE(QFile::exists(folder.filePath(kCopy)));
    // Putting the copy off still gives one message, naming the copy that stays.
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text,
              std::string("The copy ") + kCopy + " was left as it is, to be merged another time.");
}

// A copy that a sync tool puts beside the profile while the program runs is
// merged as it appears, and one put off is not asked about again in the run.
TEST_F(MergeWindow, ACopyThatAppearsLaterIsMergedAndMarkedOrLeftForTheRun)
{
    // The rename leaves no conflict copy for start-up to find. The program therefore starts
    // without a merge, and the day only in the copy is not bold.
    QFile::rename(folder.filePath(kCopy), folder.filePath("elsewhere.ini"));
    start();
    showMarch();
    EXPECT_FALSE(mvwShow().DayBold({2004, 3, 15}));
    bool wasAsked = false;
    whenModal([&wasAsked](QWidget *dialog) {
        wasAsked = true;
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    // A second naming style of conflict copy, so the check covers that style while the program
    // runs.
    writeCopy("tamcal (conflicted copy 2026-03-14 101500).ini");
    // The merge comes from the event loop, not from the write. qWaitFor spins the loop for up to
    // 1000 ms until the merged day turns bold.
    EXPECT_TRUE(QTest::qWaitFor([&] { return mvwShow().DayBold({2004, 3, 15}); }, 1000));
    EXPECT_TRUE(wasAsked);
    EXPECT_TRUE(
        QFile::exists(folder.filePath("backups/tamcal (conflicted copy 2026-03-14 101500).ini")));

    const std::string merged = profileText();
    int timesAsked = 0;
    QTimer putOff; // answers "Later" to every merge window while it runs
    QObject::connect(&putOff, &QTimer::timeout, [&timesAsked] {
        // activeModalWidget is null between dialogs, so a tick counts only when a merge dialog is
        // actually up.
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            ++timesAsked;
            dialog->findChild<QPushButton *>("btnLater")->click();
        }
    });
    putOff.start(5);
    writeCopy(kCopy);
    // Waits for the first question about the put-off copy before asking for another search.
    EXPECT_TRUE(QTest::qWaitFor([&] { return timesAsked == 1; }, 1000));
    // A direct search, followed by a wait that also gives any folder event time to arrive. The
    // count staying at one shows the put-off copy is not asked about again in this run.
    calendar->mergeConflictCopies();
    QTest::qWait(300);
    EXPECT_EQ(timesAsked, 1);
    EXPECT_EQ(profileText(), merged);
    EXPECT_TRUE(QFile::exists(folder.filePath(kCopy)));
}

TEST_F(MergeWindow, ImportMergesAChosenFileOrSaysWhyNot)
{
    // As above, the copy is moved aside so start-up raises no merge dialog and the prompt's
    // message list starts empty.
    QFile::rename(folder.filePath(kCopy), folder.filePath("elsewhere.ini"));
    QFile jrnl(folder.filePath("jrnl.json"));
    ASSERT_TRUE(jrnl.open(QIODevice::WriteOnly));
    // One journal entry with an empty body. The expected note is built from its time and its title
    // alone.
    jrnl.write(R"({"entries": [{"date": "2004-03-16", "time": "09:00", "title": "Spring.",
                                "body": ""}]})");
    jrnl.close();
    QFile bad(folder.filePath("bad.json"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // A note with a character outside the diary's character set, which must stop the whole import.
    bad.write(R"([{"date": "2004-03-18", "text": "snow \u2603"}])");
    bad.close();
    start();
    showMarch();
    QString chosen = folder.filePath("jrnl.json");
    // Replaces the file dialog. The lambda captures chosen by reference, so assigning chosen later
    // changes the file the next Import takes.
    calendar->setImportFileChooser([&chosen] { return chosen; });
    calendar->findChild<QAction *>("mnuCalImport")->trigger();
    EXPECT_EQ(storedNote({2004, 3, 16}), "09:00 Spring.");
    EXPECT_TRUE(mvwShow().DayBold({2004, 3, 16}));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].title, "Diary Imported");
    EXPECT_EQ(prompt.messages[0].text,
              "1 day added and 0 days with both texts kept, from jrnl.json.");

    chosen = folder.filePath("bad.json");
    const std::string before = profileText();
    calendar->findChild<QAction *>("mnuCalImport")->trigger();
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[1].title, "Not Imported");
    EXPECT_EQ(prompt.messages[1].text,
              "Nothing was imported from bad.json: the note of 03/18/2004 holds the character "
              "U+2603 (\xE2\x98\x83), which the diary's character set (Windows-1252) cannot hold.");
    // The refused import leaves the profile unchanged, byte for byte.
    EXPECT_EQ(profileText(), before);
}

} // namespace
} // namespace tamcal::test
