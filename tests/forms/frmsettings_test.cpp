/*
 * Checks the settings dialog opened from the calendar. It covers what OK, Cancel and None write to
 * the profile and when; how the Backups box reads the stored value; and how turning protection on
 * or off, changing the password or choosing the older stored form converts every note. It also
 * checks access keys, layout at any scale and the title placeholder. SettingsWindow opens the
 * dialog through the calendar's menu action and finds its controls by object name. Most tests
 * queue password answers in the fixture's prompt; one drives the real password dialogs through
 * PasswordTyper, a timer-driven helper that waits, types into each dialog and records what it saw.
 */
#include "diaryfixture.h"

#include "forms/frmpassword.h"
#include "forms/frmsettings.h"
#include "notes/storedform.h"
#include "profile/inifile.h"
#include "report/fakereporthost.h"
#include "report/reportdocument.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <sys/stat.h>

namespace tamcal::test {
namespace {

class SettingsWindow : public DiaryTest
{
protected:
    frmSettings &openSettings()
    {
        // A dialog closed before is deleted once the event loop gets to it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        calendar->findChild<QAction *>("mnuCalSettings")->trigger();
        auto *dialog = calendar->findChild<frmSettings *>("frmSettings");
        EXPECT_TRUE(dialog && dialog->isVisible());
        return *dialog;
    }

    // Looks a control up by object name and dereferences the result, so the name must exist in the
    // dialog with type T.
    template <typename T> static T &control(frmSettings &dialog, const char *name)
    {
        return *dialog.findChild<T *>(name);
    }

    static void click(frmSettings &dialog, const char *button)
    {
        // A mouse click goes through the event path a person's click takes, not straight to the
        // clicked signal.
        QTest::mouseClick(&control<QPushButton>(dialog, button), Qt::LeftButton);
    }

    std::string mainValue(const std::string &key) const
    {
        // The default "<absent>" lets a test tell a missing key from an empty value, as the
        // OlderForm and KeySalt checks do.
        return ReadIni("Main", key, "<absent>", profilePath().toStdString());
    }

    QString picture(const char *name) const
    {
        // A small solid picture saved into the test folder, for a chooser to return. The suffix of
        // the name sets the file format.
        QImage image(64, 40, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
};

// A person answering the real password dialogs one after another at a person's
// pace: each dialog is read for a while before the password is typed into it,
// key by key, through the window as the desktop delivers keys. What each dialog
// showed is kept. A dialog that takes no typing is a frozen program: the person
// then closes every dialog left, so that the test ends.
class PasswordTyper
{
public:
    struct Seen
    {
        QString title;
        bool isProgressShown = false;
        bool tookTyping = false;
    };

    explicit PasswordTyper(std::vector<QString> typed) : m_typed(std::move(typed))
    {
        // Polling starts at construction, so the typer must exist before the action that opens the
        // first dialog. The nth dialog answered gets the nth typed entry.
        QObject::connect(&m_poll, &QTimer::timeout, [this] { look(); });
        m_poll.start(kLookEveryMs);
    }

    std::vector<Seen> seen;

private:
    // A person's few seconds per dialog: two of them outlast the four seconds
    // after which a progress window shows on its own.
    static constexpr int kReadingMs = 2500;
    static constexpr int kLookEveryMs = 50;
    // Delay per key click, so the keys arrive one by one through the event loop.
    static constexpr int kKeyMs = 15;

    static frmPassword *shownDialog()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<frmPassword *>(window); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    static bool isProgressShown()
    {
        const auto windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(), [](QWidget *window) {
            return qobject_cast<QProgressDialog *>(window) && window->isVisible();
        });
    }

    void look()
    {
        frmPassword *dialog = shownDialog();
        if (!dialog || dialog == m_answered) {
            m_reading.invalidate();
            return;
        }
        if (!m_reading.isValid())
            m_reading.start();
        if (m_reading.elapsed() < kReadingMs)
            return;
        m_poll.stop();
        m_reading.invalidate();
        answer(*dialog);
        m_poll.start(kLookEveryMs);
    }

    void answer(frmPassword &dialog)
    {
        m_answered = &dialog;
        const QString typed = seen.size() < m_typed.size() ? m_typed[seen.size()] : QString();
        Seen now{dialog.windowTitle(), isProgressShown(), false};
        QWindow *window = dialog.windowHandle();
        // Keys go to the dialog's QWindow, as the desktop delivers them, not to a widget chosen by
        // the test.
        for (const QChar key : typed)
            QTest::keyClick(window, key.toLatin1(), Qt::NoModifier, kKeyMs);
        now.tookTyping = dialog.password() == typed && !typed.isEmpty();
        seen.push_back(now);
        // Return accepts only a dialog that took the typing; otherwise every dialog left is
        // closed.
        if (now.tookTyping)
            QTest::keyClick(window, Qt::Key_Return);
        else
            giveUp();
    }

    static void giveUp()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(window);
                dialog && dialog->isVisible() && !qobject_cast<frmSettings *>(dialog))
                dialog->reject();
        }
    }

    std::vector<QString> m_typed;
    QTimer m_poll;
    QElapsedTimer m_reading;
    // A QPointer turns null when the answered dialog is deleted, so a new dialog at the same
    // address is not taken for it.
    QPointer<frmPassword> m_answered;
};

TEST_F(SettingsWindow, OkWritesAtOnceAndTheExitWritesTheSame)
{
    // DoPopup is stored as False, so ticking the box is a change OK must write.
    writeProfile("[Main]\r\nDoPopup=False\r\n");
    start();
    const QString chosen = picture("garden.png");
    frmSettings &dialog = openSettings();
    // 14 is what the box shows when the profile has no Backups line.
    EXPECT_EQ(control<QSpinBox>(dialog, "spnBackups").value(), 14);
    EXPECT_FALSE(calendar->hasPicture());
    // Replaces the file dialog that Browse would open.
    dialog.setPictureChooser([&] { return chosen; });
    control<QCheckBox>(dialog, "chkDoPopup").setChecked(true);
    click(dialog, "btnBrowse");
    EXPECT_FALSE(control<QLabel>(dialog, "imgPreview").pixmap().isNull());
    control<QLineEdit>(dialog, "txtViewTitle").setText("Diary of Zoë");
    control<QSpinBox>(dialog, "spnBackups").setValue(0);
    click(dialog, "btnOK");

    // OK writes every setting, UsePass included, though that box was not touched. The title is
    // stored in the profile's single-byte character set, so the ë takes one byte.
    const std::map<std::string, std::string> expected{{"DoPopup", "True"},
                                                      {"Background", chosen.toStdString()},
                                                      {"ViewTitle", "Diary of Zo\xEB"},
                                                      {"Backups", "0"},
                                                      {"UsePass", "False"}};
    for (const auto &[key, value] : expected)
        EXPECT_EQ(mainValue(key), value) << key << " after OK";
    EXPECT_TRUE(calendar->hasPicture()) << "the background did not change at once";
    EXPECT_TRUE(calendar->ynDoDailyPopup());

    // Closing writes the settings again, and the exit must leave the same values.
    calendar->close();
    for (const auto &[key, value] : expected)
        EXPECT_EQ(mainValue(key), value) << key << " after the exit";

    // A fresh start reads the values back into a new dialog. lblPicture shows only the file name
    // of the picture.
    start();
    frmSettings &again = openSettings();
    EXPECT_TRUE(control<QCheckBox>(again, "chkDoPopup").isChecked());
    EXPECT_EQ(control<QLineEdit>(again, "txtViewTitle").text(), "Diary of Zoë");
    EXPECT_EQ(control<QSpinBox>(again, "spnBackups").value(), 0);
    EXPECT_EQ(control<QLabel>(again, "lblPicture").text(), "garden.png");
}

TEST_F(SettingsWindow, CancelChangesNothingAndNoneTakesThePictureAway)
{
    // A file named Background.png in the folder is the picture at start, with no Background line
    // in the profile.
    picture("Background.png");
    writeProfile("[Main]\r\nBackups=3\r\nViewTitle=Mine\r\n");
    start();
    ASSERT_TRUE(calendar->hasPicture());
    const std::string before = profileText();
    frmSettings &dialog = openSettings();
    // A ticked protection box would ask for a password at OK. Cancel must ask nothing, as the
    // empty requests and zero confirmations show.
    control<QCheckBox>(dialog, "chkUsePass").setChecked(true);
    control<QCheckBox>(dialog, "chkDoPopup").setChecked(true);
    click(dialog, "btnNone");
    control<QLineEdit>(dialog, "txtViewTitle").setText("Other");
    control<QSpinBox>(dialog, "spnBackups").setValue(9);
    click(dialog, "btnCancel");
    EXPECT_EQ(profileText(), before);
    EXPECT_TRUE(calendar->hasPicture());
    EXPECT_FALSE(AppSettings.UsePass);
    EXPECT_TRUE(prompt.passwordRequests.empty() && prompt.confirmations == 0);

    frmSettings &none = openSettings();
    EXPECT_EQ(control<QSpinBox>(none, "spnBackups").value(), 3);
    // None followed by OK takes the picture away and stores an empty Background; None followed by
    // Cancel, above, did not.
    click(none, "btnNone");
    click(none, "btnOK");
    EXPECT_FALSE(calendar->hasPicture());
    EXPECT_EQ(mainValue("Background"), "");
}

// A pipe or a device chosen as the picture is never opened, so the window
// does not wait for a writer that never comes.
TEST_F(SettingsWindow, APipeOrADeviceChosenAsThePictureIsNoPicture)
{
    const QString pipe = folder.filePath("pipe.png");
    // A named pipe with owner-only permissions. Opening it for reading would block until a writer
    // opens it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    start();
    // /dev/zero stands for a device that never ends.
    for (const QString &chosen : {pipe, QString("/dev/zero")}) {
        SCOPED_TRACE(chosen.toStdString());
        frmSettings &dialog = openSettings();
        dialog.setPictureChooser([chosen] { return chosen; });
        click(dialog, "btnBrowse");
        EXPECT_EQ(control<QLabel>(dialog, "imgPreview").text(), "Not a picture");
        click(dialog, "btnCancel");
    }
}

struct WindowConversion
{
    const char *name;
    std::string before; // the notes' password; empty for the plain form
    std::vector<std::optional<std::string>> typed;
    const char *action; // the box to switch, or the button to click
    std::string after;
};

// The box shows the number of copies in use, as the copies read the setting.
TEST_F(SettingsWindow, TheBackupsShownAreTheBackupsInUse)
{
    struct Case
    {
        const char *stored; // nothing: no Backups line
        int shown;
        const char *note;
    };
    // Only plain digits count as a stored value. A sign or trailing letters fall back to 14 and
    // show the note, and 5000 shows as 999 with no note.
    const Case cases[] = {
        {nullptr, 14, ""},
        {"3", 3, ""},
        {"0", 0, ""},
        {"+3", 14, "The profile's Backups=+3 is no whole number of days, so 14 are kept."},
        {"-1", 14, "The profile's Backups=-1 is no whole number of days, so 14 are kept."},
        {"2x", 14, "The profile's Backups=2x is no whole number of days, so 14 are kept."},
        {"5000", 999, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        writeProfile(c.stored ? std::string("[Main]\r\nBackups=") + c.stored + "\r\n" : "");
        start();
        frmSettings &dialog = openSettings();
        EXPECT_EQ(control<QSpinBox>(dialog, "spnBackups").value(), c.shown);
        const QLabel &note = control<QLabel>(dialog, "lblBackupsNote");
        EXPECT_EQ(note.text().toStdString(), c.note);
        // The note label is visible exactly when a note is expected.
        EXPECT_EQ(note.isVisible(), *c.note != '\0');
        dialog.reject();
        // Ends this case's calendar, so the next start() builds one that reads the rewritten
        // profile.
        calendar.reset();
    }
}

TEST_F(SettingsWindow, ProtectionSwitchedInTheWindowConvertsEveryNote)
{
    const QDate first(2004, 7, 4);
    const QDate second(2004, 7, 5);
    // Turning protection on asks the new password twice; turning it off asks the one in use once;
    // a change asks the one in use, then the new one twice. Each queue must be used up, as the
    // check after OK shows.
    const std::vector<WindowConversion> cases{
        {"on", "", {"Secret", "Secret"}, "chkUsePass", "Secret"},
        {"off", "Secret", {"Secret"}, "chkUsePass", ""},
        {"change", "Secret", {"Secret", "Other", "Other"}, "btnChangePassword", "Other"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case. The prompt is cleared so that messages and answers from
        // the previous case do not carry over.
        SetUp();
        prompt = {};
        const auto line = [&](QDate day, const std::string &note) {
            // Builds one stored day line. A plain note is hex-coded; a protected one is the
            // password followed by the note, passed through CryptText.
            return *dayKey(displayDateOf(day)) + "=" +
                   (c.before.empty() ? HexCode(note, false)
                                     : CryptText(c.before + note, c.before)) +
                   "\r\n";
        };
        // New keys at the lowest costs: the cost is not what this test is about.
        writeProfile("[Main]\r\nUsePass=" + std::string(c.before.empty() ? "False" : "True") +
                     "\r\nKeyOperations=1\r\nKeyMemory=8192\r\n[Days]\r\n" + line(first, "one") +
                     line(second, "two\r\nlines"));
        start();
        frmSettings &dialog = openSettings();
        // Changing the password is offered only while protection is on.
        EXPECT_EQ(control<QPushButton>(dialog, "btnChangePassword").isEnabled(), !c.before.empty());
        prompt.passwords = {c.typed.begin(), c.typed.end()};
        if (std::string(c.action) == "chkUsePass")
            control<QCheckBox>(dialog, "chkUsePass").toggle();
        else
            click(dialog, c.action);
        click(dialog, "btnOK");
        EXPECT_TRUE(prompt.messages.empty());
        EXPECT_TRUE(prompt.answers.empty() && prompt.passwords.empty());
        EXPECT_EQ(mainValue("UsePass"), c.after.empty() ? "False" : "True");
        EXPECT_EQ(AppSettings.UsePass, !c.after.empty());
        // The raw line shows the form: with protection off the note is plain hex, and with it on
        // it is in the sealed form.
        const std::string stored =
            ReadIni("Days", *dayKey(displayDateOf(first)), "", profilePath().toStdString());
        if (c.after.empty())
            EXPECT_EQ(stored, HexCode("one", false));
        else
            EXPECT_EQ(storedFormOf(stored), StoredForm::Sealed);
        // storedNote decodes with CurrentPassword, so it is set to the password now in use before
        // the notes are read back.
        CurrentPassword = c.after;
        EXPECT_EQ(storedNote(first), "one");
        EXPECT_EQ(storedNote(second), "two\r\nlines");
        calendar->close();
        EXPECT_EQ(mainValue("UsePass"), c.after.empty() ? "False" : "True") << "after the exit";
    }
}

TEST_F(SettingsWindow, ProtectionNotTurnedOnKeepsTheDialogOpen)
{
    writeProfile("[Days]\r\n" + noteLine(QDate(2004, 7, 4), "one"));
    start();
    const std::string before = profileText();
    frmSettings &dialog = openSettings();
    control<QCheckBox>(dialog, "chkUsePass").setChecked(true);
    // The new password is typed, then the repeat question is cancelled. Protection is therefore
    // not turned on: the box unticks, the dialog stays open and the profile is untouched.
    prompt.passwords = {"Secret", std::nullopt};
    click(dialog, "btnOK");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(control<QCheckBox>(dialog, "chkUsePass").isChecked());
    EXPECT_EQ(profileText(), before);
}

// The person's sequence: protection on, the older form chosen for an older
// program, then given up again. Each OK asks the password in use and stores every
// note in the chosen form; a cancelled question changes nothing.
TEST_F(SettingsWindow, TheOlderFormChoiceConvertsTheNotesUnderProtection)
{
    const QDate day(2004, 7, 4);
    writeProfile("[Main]\r\nUsePass=False\r\nKeyOperations=1\r\nKeyMemory=8192\r\n[Days]\r\n" +
                 noteLine(day, "one"));
    start();
    struct Step
    {
        const char *name;
        const char *box;
        std::vector<std::optional<std::string>> typed;
        StoredForm form;
        std::string olderForm;
    };
    // Turning protection on asks the new password twice; each form change asks the password in use
    // once. The nullopt cancels that question, so the note stays in the older form and OlderForm
    // stays True.
    const std::vector<Step> steps{
        {"protection on", "chkUsePass", {"Secret", "Secret"}, StoredForm::Sealed, "<absent>"},
        {"older form chosen", "chkOlderForm", {"Secret"}, StoredForm::Older, "True"},
        {"question cancelled", "chkOlderForm", {std::nullopt}, StoredForm::Older, "True"},
        {"older form given up", "chkOlderForm", {"Secret"}, StoredForm::Sealed, "False"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        frmSettings &dialog = openSettings();
        prompt.passwords = {step.typed.begin(), step.typed.end()};
        // A fresh dialog each step, so the box starts from the stored setting and toggle flips it.
        control<QCheckBox>(dialog, step.box).toggle();
        click(dialog, "btnOK");
        // A cancelled question keeps the dialog open, so it is closed here before the next step.
        if (dialog.isVisible())
            dialog.reject();
        EXPECT_TRUE(prompt.passwords.empty());
        EXPECT_TRUE(prompt.messages.empty());
        EXPECT_EQ(storedFormOf(ReadIni("Days", *dayKey(displayDateOf(day)), "",
                                       profilePath().toStdString(), SIZE_MAX)),
                  step.form);
        EXPECT_EQ(mainValue("OlderForm"), step.olderForm);
        // Read from the closed dialog, whose deletion waits until the next openSettings. After the
        // cancelled question the box is back to the stored setting.
        EXPECT_EQ(control<QCheckBox>(dialog, "chkOlderForm").isChecked(), step.olderForm == "True");
        CurrentPassword = "Secret";
        EXPECT_EQ(storedNote(day), "one");
    }
}

// Both boxes ticked in one OK: the notes are protected at once in the older
// form, after the new password alone was asked for.
TEST_F(SettingsWindow, ProtectionTurnedOnWithTheOlderFormTakesThatForm)
{
    const QDate day(2004, 7, 4);
    writeProfile("[Days]\r\n" + noteLine(day, "one"));
    start();
    frmSettings &dialog = openSettings();
    control<QCheckBox>(dialog, "chkUsePass").setChecked(true);
    control<QCheckBox>(dialog, "chkOlderForm").setChecked(true);
    // No password was in use, so only the new password and its repeat are asked.
    prompt.passwords = {"Secret", "Secret"};
    click(dialog, "btnOK");
    EXPECT_TRUE(prompt.passwords.empty() && prompt.messages.empty());
    // The note is stored exactly as CryptText writes the password followed by the note, and no
    // KeySalt line is written.
    EXPECT_EQ(
        ReadIni("Days", *dayKey(displayDateOf(day)), "", profilePath().toStdString(), SIZE_MAX),
        CryptText("Secretone", "Secret"));
    EXPECT_EQ(mainValue("OlderForm"), "True");
    EXPECT_EQ(mainValue("KeySalt"), "<absent>");
}

// The person's way to protection, at a person's pace, with the real dialogs:
// every password is asked and answered, each in a dialog that takes the typing,
// before any progress window opens; then the notes are converted.
TEST_F(SettingsWindow, EveryPasswordIsAnsweredBeforeTheNotesAreConverted)
{
    struct Case
    {
        const char *name;
        std::string before; // the password in use; none without protection
        const char *action;
        std::vector<QString> typed;
        std::vector<QString> titles;
    };
    const std::vector<Case> cases{
        {"protection on",
         "",
         "chkUsePass",
         {"Secret", "Secret"},
         {"Enter New Password", "Enter Password Again"}},
        {"password changed",
         "Secret",
         "btnChangePassword",
         {"Secret", "Other", "Other"},
         {"Enter Password", "Enter New Password", "Enter Password Again"}},
        {"protection off", "Secret", "chkUsePass", {"Secret"}, {"Enter Password"}},
    };
    const QDate day(2004, 7, 4);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        writeProfile(
            "[Main]\r\nUsePass=" + std::string(c.before.empty() ? "False" : "True") +
            "\r\nKeyOperations=1\r\nKeyMemory=8192\r\n[Days]\r\n" + *dayKey(displayDateOf(day)) +
            "=" +
            (c.before.empty() ? HexCode("one", false) : CryptText(c.before + "one", c.before)) +
            "\r\n");
        // The calendar with its own prompt: real dialogs, as a person meets them.
        calendar = std::make_unique<frmCalView>(executablePath());
        calendar->Form_Load();
        settle(*calendar);
        // Opens the settings window directly on this calendar, which uses its own prompt rather
        // than the fixture's queue.
        frmSettings &dialog = *calendar->mnuCalSettings_Click();
        settle(dialog);
        // Created before the action that raises the first question, as its constructor starts
        // polling.
        PasswordTyper person(c.typed);
        if (std::string(c.action) == "chkUsePass")
            control<QCheckBox>(dialog, "chkUsePass").toggle();
        else
            click(dialog, c.action);
        // The questions run as modal loops inside the toggle, the click or OK. OK is clicked only
        // if the dialog is still open by then.
        if (dialog.isVisible())
            click(dialog, "btnOK");

        std::vector<QString> titles;
        for (const auto &seen : person.seen) {
            SCOPED_TRACE(seen.title.toStdString());
            titles.push_back(seen.title);
            // A progress window seen at answer time means the conversion started before this
            // question was answered; the reading time is long enough for one to show.
            EXPECT_FALSE(seen.isProgressShown) << "a progress window stood over the question";
            EXPECT_TRUE(seen.tookTyping) << "the question took no typing";
        }
        EXPECT_EQ(titles, c.titles);
        const bool isOn = std::string(c.name) != "protection off";
        EXPECT_EQ(mainValue("UsePass"), isOn ? "True" : "False");
        // Protection off leaves no password, so the note is read plain.
        CurrentPassword = isOn ? c.typed.back().toStdString() : std::string();
        EXPECT_EQ(storedNote(day), "one");
        calendar->close();
    }
}

// Alt and a letter reach each control of the window, and no letter reaches two.
TEST_F(SettingsWindow, EveryControlHasAnAccessKeyOfItsOwn)
{
    start();
    frmSettings &dialog = openSettings();
    const auto accessKey = [](const QString &caption) {
        // "&&" is a literal ampersand and is removed first. "Save && &Close" becomes "Save
        // &Close", where the & at index 5 makes C the key.
        const QString plain = QString(caption).replace("&&", "");
        const auto at = plain.indexOf('&');
        // A caption with no & or a trailing & gives a null key.
        return at >= 0 && at + 1 < plain.size() ? plain.at(at + 1).toUpper() : QChar();
    };
    std::map<QWidget *, QChar> keys;
    for (auto *button : dialog.findChildren<QAbstractButton *>())
        keys[button] = accessKey(button->text());
    for (auto *label : dialog.findChildren<QLabel *>()) {
        // A label's key moves focus to its buddy, so the buddy owns the key, replacing anything
        // set for it above.
        if (label->buddy())
            keys[label->buddy()] = accessKey(label->text());
    }
    std::map<QChar, QString> owners;
    for (auto *control : dialog.findChildren<QWidget *>()) {
        const bool isControl = qobject_cast<QAbstractButton *>(control) ||
                               qobject_cast<QLineEdit *>(control) ||
                               qobject_cast<QSpinBox *>(control);
        // OK answers Return and Cancel Escape; the box's own line is the spin box's.
        if (!isControl || control->objectName() == "btnOK" ||
            control->objectName() == "btnCancel" || control->parentWidget()->inherits("QSpinBox"))
            continue;
        SCOPED_TRACE(control->objectName().toStdString());
        const QChar key = keys[control];
        ASSERT_FALSE(key.isNull()) << "no access key";
        // emplace fails when another control already owns the key, and owners[key] then names the
        // first owner.
        EXPECT_TRUE(owners.emplace(key, control->objectName()).second)
            << "Alt+" << QString(key).toStdString() << " is " << owners[key].toStdString()
            << "'s too";
    }
    // OK and Cancel need no key, but one they have may not be another control's.
    for (const char *name : {"btnOK", "btnCancel"}) {
        const QChar key = keys[&control<QPushButton>(dialog, name)];
        if (!key.isNull()) {
            EXPECT_FALSE(owners.contains(key))
                << name << " shares Alt+" << QString(key).toStdString();
        }
    }
}

// At any scale nothing of the dialog covers another part of it: the picture's
// name stays below the preview, and the last row inside the dialog. The test
// scripts run it at scale factor 2 too, where the dialog came out too short.
TEST_F(SettingsWindow, PartsKeepApartAtAnyScale)
{
    start();
    frmSettings &dialog = openSettings();
    // Lets the layout settle at the scale in use before any positions are measured.
    QTest::qWait(50);
    const auto inDialog = [&dialog](const char *name) {
        QWidget &part = control<QWidget>(dialog, name);
        // Maps each part to dialog coordinates, so parts inside different containers compare.
        return QRect(part.mapTo(&dialog, QPoint()), part.size());
    };
    // Strictly less, so touching edges count as covering.
    EXPECT_LT(inDialog("imgPreview").bottom(), inDialog("lblPicture").top());
    EXPECT_LT(inDialog("lblPicture").bottom(), inDialog("txtViewTitle").top());
    EXPECT_TRUE(dialog.rect().contains(inDialog("btnOK")));
}

// An empty title box shows, greyed, the title that a report then gets.
TEST_F(SettingsWindow, TheEmptyTitleShowsTheTitleAReportGets)
{
    writeProfile("[Days]\r\n" + noteLine(QDate(2004, 7, 4), "one"));
    start();
    const QString shown = control<QLineEdit>(openSettings(), "txtViewTitle").placeholderText();
    FakeReportHost host;
    std::string end = "07/04/2004";
    // The fake host supplies the report's days without the real report window.
    LoadReportDays("07/04/2004", end, host);
    short size = 10;
    const std::string report = folder.filePath("report.htm").toStdString();
    // BuildReportFile returns the path it wrote, checked against the one asked for.
    ASSERT_EQ(BuildReportFile(report, "07/04/2004", end, false, size, host), report);
    QFile file(QString::fromStdString(report));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray html = file.readAll();
    EXPECT_FALSE(shown.isEmpty());
    // The report's H2 heading must be exactly the placeholder's text, in Latin-1 bytes to match
    // the file.
    EXPECT_TRUE(html.contains(("<H2>" + shown + "</H2>").toLatin1()));
}

} // namespace
} // namespace tamcal::test
