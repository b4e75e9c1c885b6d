// The profile changed by another computer's sync tool, or moved away, while the
// program runs: the calendar and an open editor follow what the profile holds,
// and no text of either side is lost.
#include "diaryfixture.h"

#include "forms/notepreview.h"
#include "forms/profilewatcher.h"
#include "notes/keepboth.h"

#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QToolButton>

#include <cstdio>

namespace {

using tamcal::MsgAnswer;

// How soon a change made elsewhere must show, in milliseconds.
constexpr int kShownWithin = 1000;

// Every month has days 10 to 20, so the date made here is valid whatever month the clock is in
// when the tests run.
QDate dayOfThisMonth(int day)
{
    const QDate today = QDate::currentDate();
    return {today.year(), today.month(), day};
}

QString displayed(QDate day)
{
    // Month and day are padded to two digits, the form in which the editor's day, its title and
    // the messages are compared below.
    return day.toString("MM/dd/yyyy");
}

class ChangedElsewhere : public tamcal::test::DiaryTest
{
protected:
    // The diary as both computers had it when this one started.
    std::string diary() const
    {
        // The diary holds one note, "older", on the 10th. DoPopup=False keeps the daily pop-up
        // shut, so no editor opens at start even when today is the 10th.
        return "[Main]\r\nUsePass=False\r\nDoPopup=False\r\n[Days]\r\n" +
               noteLine(dayOfThisMonth(10), "older");
    }

    // What a sync tool does: writes the new profile beside the old one and
    // renames it over it.
    void renameOver(const std::string &text) const
    {
        // The temporary file sits in the profile's own folder, so the rename below swaps the
        // profile in one step and the program sees a rename rather than a write in place.
        const QString temporary = folder.filePath(".tamcal.ini.synctmp");
        QFile file(temporary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        file.close();
        // std::rename returns 0 on success, and on POSIX it replaces an existing target, so the
        // program's profile is replaced whole.
        ASSERT_EQ(std::rename(temporary.toLocal8Bit().constData(),
                              profilePath().toLocal8Bit().constData()),
                  0);
    }

    frmDayEdit &openEditor(QDate day)
    {
        // The calendar owns a single editor. It is pointed at the day and settled, so later checks
        // see the text it loaded.
        frmDayEdit &editor = calendar->dayEditor();
        editor.setEditDay(displayed(day));
        settle(editor);
        return editor;
    }

    QPlainTextEdit *box()
    {
        // Looked up by object name on each call, from the calendar's editor; it is null if no
        // child has that name.
        return calendar->dayEditor().findChild<QPlainTextEdit *>("txtDayEdit");
    }

    void typeAtEnd(const QString &keys)
    {
        // Moving to the end first makes typing append: "older" with ", mine" typed after it
        // becomes "older, mine".
        box()->moveCursor(QTextCursor::End);
        QTest::keyClicks(box(), keys);
    }

    void save()
    {
        QTest::mouseClick(calendar->dayEditor().findChild<QToolButton *>("btnSave"),
                          Qt::LeftButton);
    }

    static std::string screen(const std::string &note)
    {
        // Stored notes put CR LF between lines and the editor shows LF, so "a\r\nb" becomes "a\nb"
        // when the box is compared with a stored note.
        return QString::fromLatin1(note).replace("\r\n", "\n").toStdString();
    }
};

TEST_F(ChangedElsewhere, ARenamedInNoteIsBoldWithinASecondAndOutlivesTheRun)
{
    writeProfile(diary());
    start();
    const QDate day = dayOfThisMonth(20);
    // The 20th holds no note yet, so a mark seen on it later can only come from the profile
    // renamed in.
    ASSERT_FALSE(mvwShow().DayBold(day));
    renameOver(diary() + noteLine(day, "from the laptop"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return mvwShow().DayBold(day); }, kShownWithin));
    // The note already known before the reload keeps its mark.
    EXPECT_TRUE(mvwShow().DayBold(dayOfThisMonth(10)));
    // Closing writes the settings back. The notes read after it show that this write kept the
    // laptop's note and not the copy read at start.
    calendar->close();
    EXPECT_EQ(storedNote(day), "from the laptop");
    EXPECT_EQ(storedNote(dayOfThisMonth(10)), "older");
    // The DoPopup=False line from the profile survives the write at close.
    EXPECT_NE(profileText().find("DoPopup=False"), std::string::npos);
}

TEST_F(ChangedElsewhere, TheSearchAndTheHoverPreviewFollow)
{
    writeProfile(diary());
    start();
    const QDate day = dayOfThisMonth(20);
    // Ctrl+F is sent to the calendar to bring up its search field; the field and its result list
    // are then found by object name.
    QTest::keyClick(calendar.get(), Qt::Key_F, Qt::ControlModifier);
    auto &txtFind = *calendar->findChild<QLineEdit *>("txtFind");
    auto &found = *calendar->findChild<QListView *>("lstFound")->model();
    QTest::keyClicks(&txtFind, "laptop");
    // Nothing matches before the rename, so the one row seen later comes from the reload, with no
    // key typed again.
    ASSERT_EQ(found.rowCount(), 0);
    renameOver(diary() + noteLine(day, "from the laptop"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return found.rowCount() == 1; }, kShownWithin));
    // The hover preview reads the reloaded note as well.
    EXPECT_EQ(notePreview(day), "from the laptop");
}

// A day's note removed elsewhere loses its mark too, and the file changed in
// place (as a text editor saves it) counts as much as a rename.
TEST_F(ChangedElsewhere, ARemovedNoteLosesItsMarkWhenTheFileIsEditedInPlace)
{
    writeProfile(diary());
    start();
    ASSERT_TRUE(mvwShow().DayBold(dayOfThisMonth(10)));
    // writeProfile rewrites the same file instead of renaming over it, and the new text holds no
    // line under [Days], so the 10th's mark has to go.
    writeProfile("[Main]\r\nUsePass=False\r\n[Days]\r\n");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !mvwShow().DayBold(dayOfThisMonth(10)); }, kShownWithin));
}

TEST_F(ChangedElsewhere, TheProgramsOwnWritesAreNotReported)
{
    writeProfile(diary());
    start();
    ProfileWatcher *watcher = calendar->profileWatcher();
    ASSERT_NE(watcher, nullptr);
    // Both spies exist before the save, so every signal it causes is counted.
    QSignalSpy changes(watcher, &ProfileWatcher::profileChanged);
    QSignalSpy folderChanges(watcher, &ProfileWatcher::folderChanged);
    openEditor(dayOfThisMonth(12));
    typeAtEnd("mine");
    save();
    // The 400 ms give the watcher time to report the save if it were going to.
    QTest::qWait(400);
    EXPECT_EQ(changes.count(), 0);
    // The save does touch the folder, so the silence of profileChanged comes from the program
    // passing over its own write, not from a watcher that saw nothing.
    EXPECT_GE(folderChanges.count(), 1);
    // The same diary arriving by rename from outside is still reported.
    renameOver(diary());
    EXPECT_TRUE(changes.wait(kShownWithin));
}

TEST_F(ChangedElsewhere, ACleanEditorShowsTheNewText)
{
    writeProfile(diary());
    start();
    const QDate day = dayOfThisMonth(10);
    frmDayEdit &editor = openEditor(day);
    // The editor loaded the 10th's note as the profile held it at start.
    ASSERT_EQ(box()->toPlainText(), "older");
    // This profile drops the DoPopup line and gives the 10th a two-line note.
    renameOver("[Main]\r\nUsePass=False\r\n[Days]\r\n" + noteLine(day, "newer\r\ntext"));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return box()->toPlainText() == "newer\ntext"; }, kShownWithin));
    // New text loaded into an unchanged editor leaves it clean, keeps the plain day title and
    // shows no message.
    EXPECT_FALSE(editor.Dirty());
    EXPECT_EQ(editor.windowTitle(), "Edit Day " + displayed(day));
    EXPECT_TRUE(prompt.messages.empty());
}

// Open the day, type, the other computer's profile arrives with another text
// for that day, save: the person chooses, and nothing is overwritten unasked.
TEST_F(ChangedElsewhere, ADirtyEditorAsksAtSaveWhichTextToKeep)
{
    const QDate day = dayOfThisMonth(10);
    // Each case pairs the answer to the question with the note expected on disk afterwards. Yes
    // keeps both, in the order keepBothTexts gives; No keeps the text typed here; Cancel keeps the
    // text renamed in.
    const struct
    {
        const char *name;
        MsgAnswer answer;
        std::string kept;
    } cases[] = {
        {"keep both", MsgAnswer::Yes,
         tamcal::keepBothTexts("older, mine", "theirs", "changed on another computer")},
        {"keep mine", MsgAnswer::No, "older, mine"},
        {"keep the other", MsgAnswer::Cancel, "theirs"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh prompt, a fresh profile and a new calendar, so the single
        // question counted below holds for that case alone.
        prompt = {};
        writeProfile(diary());
        start();
        frmDayEdit &editor = openEditor(day);
        typeAtEnd(", mine");
        const std::string theirs = "[Main]\r\nUsePass=False\r\n[Days]\r\n" +
                                   noteLine(day, "theirs") +
                                   noteLine(dayOfThisMonth(11), "laptop only");
        // The other side's profile also adds a note on the 11th that this run never read.
        renameOver(theirs);
        // Waits long enough for the watcher to take in the rename before the save.
        QTest::qWait(300);
        EXPECT_TRUE(editor.Dirty()) << "unsaved text is never replaced";
        // One answer is queued for the one question the save asks.
        prompt.answers = {c.answer};
        save();
        ASSERT_EQ(prompt.messages.size(), 1u);
        const tamcal::Message &question = prompt.messages[0];
        EXPECT_EQ(question.text,
                  "Day " + displayed(day).toStdString() +
                      " was changed on another computer since it was opened here.\r\n\r\n"
                      "Keep both texts (yours first, then the other), keep yours, or keep the "
                      "other?");
        EXPECT_EQ(question.title, "Day Changed Elsewhere");
        EXPECT_EQ(question.buttons, tamcal::MsgButtons::YesNoCancel);
        EXPECT_EQ(question.icon, tamcal::MsgIcon::Exclamation);
        EXPECT_EQ(question.defaultButton, 1);
        EXPECT_EQ(question.captions,
                  (std::vector<std::string>{"Keep &Both", "Keep &Mine", "Keep the &Other"}));
        // After the save, the profile and the box agree on the kept text.
        EXPECT_EQ(storedNote(day), c.kept);
        EXPECT_EQ(box()->toPlainText().toStdString(), screen(c.kept));
        EXPECT_FALSE(editor.Dirty());
        // Whatever is kept for the 10th, the 11th keeps the note that only the other profile had,
        // so the save does not put back the profile this run first read.
        EXPECT_EQ(storedNote(dayOfThisMonth(11)), "laptop only");
        // Saved once, the day is settled: the next save asks nothing.
        typeAtEnd("!");
        save();
        EXPECT_EQ(prompt.messages.size(), 1u);
        // The second save appends "!" to what the first kept, and no new message is counted.
        EXPECT_EQ(storedNote(day), c.kept + "!");
        // Cleared before the reset, so the editor is closed with nothing unsaved in it.
        editor.setDirty(false);
        calendar.reset();
    }
}

// The other computer protected the day with a password this run doesn't have:
// keeping both would keep only a marker of it, so nothing is saved.
TEST_F(ChangedElsewhere, AnOtherTextThatCannotBeReadIsNeverOverwritten)
{
    const QDate day = dayOfThisMonth(10);
    writeProfile(diary());
    start();
    frmDayEdit &editor = openEditor(day);
    typeAtEnd(", mine");
    // The day's key, as dayKey builds it from the displayed day, joined to a value the test never
    // reads. The whole line is looked for in the profile below.
    const std::string sealed = *tamcal::dayKey(displayed(day).toStdString()) + "=S1ABCDEF";
    renameOver("[Main]\r\nUsePass=False\r\n[Days]\r\n" + sealed + "\r\n");
    // As before, this leaves time for the rename to be taken in before the save.
    QTest::qWait(300);
    save();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text,
              "Day " + displayed(day).toStdString() +
                  " was changed on another computer, and its new text cannot be read without "
                  "its password.\r\n\r\nYour text was not saved, so that the other is not "
                  "lost. It is still in the editor.");
    EXPECT_EQ(prompt.messages[0].title, "Not Saved!");
    // The other computer's line is still in the profile unchanged, so the refused save wrote
    // nothing over it.
    EXPECT_NE(profileText().find(sealed), std::string::npos);
    EXPECT_EQ(box()->toPlainText(), "older, mine");
    // The typed text stays in the box, and the editor stays dirty.
    EXPECT_TRUE(editor.Dirty());
    editor.setDirty(false);
}

// The profile moved away by mistake, or by a sync tool in the middle of its
// work: the note is saved only into the whole diary, written back on request.
TEST_F(ChangedElsewhere, AGoneProfileIsWrittenBackOrNothingIsSaved)
{
    const std::string main = "[Main]\r\nUsePass=False\r\nDoPopup=False\r\n[Days]\r\n";
    const QDate empty = dayOfThisMonth(12);
    const QDate noted = dayOfThisMonth(10);
    const struct
    {
        const char *name;
        QDate day;
        MsgAnswer answer;
        std::string written; // empty: no profile
    } cases[] = {
        {"a day without a note, written back", empty, MsgAnswer::Yes,
         diary() + noteLine(empty, "new")},
        {"a day without a note, nothing saved", empty, MsgAnswer::No, ""},
        {"a day with a note, written back", noted, MsgAnswer::Yes,
         main + noteLine(noted, "oldernew")},
        {"a day with a note, nothing saved", noted, MsgAnswer::No, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prompt = {};
        writeProfile(diary());
        start();
        frmDayEdit &editor = openEditor(c.day);
        // Computed before typing: "" plus "new" on the 12th, and "older" plus "new" on the 10th.
        const QString typed = box()->toPlainText() + "new";
        typeAtEnd("new");
        // The profile is moved within the folder, so the program's path no longer names a file.
        ASSERT_TRUE(QFile::rename(profilePath(), folder.filePath("moved.ini")));
        prompt.answers = {c.answer};
        save();
        ASSERT_EQ(prompt.messages.size(), 1u);
        const tamcal::Message &offer = prompt.messages[0];
        EXPECT_EQ(offer.text, "The profile " + profilePath().toStdString() +
                                  " has gone: it was moved or deleted while the program "
                                  "ran.\r\n\r\nWrite it back as the program last read it, with "
                                  "what was saved since? Otherwise nothing is saved.");
        EXPECT_EQ(offer.title, "Profile Gone");
        EXPECT_EQ(offer.buttons, tamcal::MsgButtons::YesNo);
        EXPECT_EQ(offer.defaultButton, 1);
        EXPECT_EQ(offer.captions, (std::vector<std::string>{"&Write It Back", "&Save Nothing"}));
        // Written back, the file is the diary as read at start, with the day's new note. On the
        // 12th a new line follows the 10th's; on the 10th the line "older" becomes "oldernew".
        EXPECT_EQ(profileText(), c.written);
        EXPECT_EQ(QFile::exists(profilePath()), !c.written.empty());
        EXPECT_EQ(box()->toPlainText(), typed);
        // The editor stays dirty exactly in the cases where nothing was saved.
        EXPECT_EQ(editor.Dirty(), c.written.empty());
        editor.setDirty(false);
        calendar.reset();
        // Both files are removed, so the next case starts from writeProfile with no moved copy
        // left behind.
        QFile::remove(profilePath());
        QFile::remove(folder.filePath("moved.ini"));
    }
}

// Closing writes the settings: not into a new profile of three settings and no
// notes.
TEST_F(ChangedElsewhere, ShutdownNeverStartsAHalfProfile)
{
    for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
        SCOPED_TRACE(answer == MsgAnswer::Yes ? "write it back" : "save nothing");
        prompt = {};
        writeProfile(diary());
        start();
        // The profile is deleted after start, so the program holds the diary it read but has no
        // file to write the settings into.
        ASSERT_TRUE(QFile::remove(profilePath()));
        prompt.answers = {answer};
        calendar->close();
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].title, "Profile Gone");
        if (answer == MsgAnswer::Yes) {
            // Written back, the file starts with [Main] and still holds the 10th's note, so it is
            // the whole diary and not just the settings.
            EXPECT_EQ(profileText().rfind("[Main]\r\n", 0), 0u);
            EXPECT_NE(profileText().find(noteLine(dayOfThisMonth(10), "older")), std::string::npos);
        } else {
            EXPECT_FALSE(QFile::exists(profilePath()));
        }
        calendar.reset();
        QFile::remove(profilePath());
    }
}

} // namespace
