#include "diaryfixture.h"

#include "forms/frmsettings.h"
#include "notes/storedform.h"
#include "profile/inifile.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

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

    template <typename T> static T &control(frmSettings &dialog, const char *name)
    {
        return *dialog.findChild<T *>(name);
    }

    static void click(frmSettings &dialog, const char *button)
    {
        QTest::mouseClick(&control<QPushButton>(dialog, button), Qt::LeftButton);
    }

    std::string mainValue(const std::string &key) const
    {
        return ReadIni("Main", key, "<absent>", profilePath().toStdString());
    }

    QString picture(const char *name) const
    {
        QImage image(64, 40, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
};

TEST_F(SettingsWindow, OkWritesAtOnceAndTheExitWritesTheSame)
{
    writeProfile("[Main]\r\nDoPopup=False\r\n");
    start();
    const QString chosen = picture("garden.png");
    frmSettings &dialog = openSettings();
    EXPECT_EQ(control<QSpinBox>(dialog, "spnBackups").value(), 14);
    EXPECT_FALSE(calendar->hasPicture());
    dialog.setPictureChooser([&] { return chosen; });
    control<QCheckBox>(dialog, "chkDoPopup").setChecked(true);
    click(dialog, "btnBrowse");
    EXPECT_FALSE(control<QLabel>(dialog, "imgPreview").pixmap().isNull());
    control<QLineEdit>(dialog, "txtViewTitle").setText("Diary of Zoë");
    control<QSpinBox>(dialog, "spnBackups").setValue(0);
    click(dialog, "btnOK");

    const std::map<std::string, std::string> expected{{"DoPopup", "True"},
                                                      {"Background", chosen.toStdString()},
                                                      {"ViewTitle", "Diary of Zo\xEB"},
                                                      {"Backups", "0"},
                                                      {"UsePass", "False"}};
    for (const auto &[key, value] : expected)
        EXPECT_EQ(mainValue(key), value) << key << " after OK";
    EXPECT_TRUE(calendar->hasPicture()) << "the background did not change at once";
    EXPECT_TRUE(calendar->ynDoDailyPopup());

    calendar->close();
    for (const auto &[key, value] : expected)
        EXPECT_EQ(mainValue(key), value) << key << " after the exit";

    start();
    frmSettings &again = openSettings();
    EXPECT_TRUE(control<QCheckBox>(again, "chkDoPopup").isChecked());
    EXPECT_EQ(control<QLineEdit>(again, "txtViewTitle").text(), "Diary of Zoë");
    EXPECT_EQ(control<QSpinBox>(again, "spnBackups").value(), 0);
    EXPECT_EQ(control<QLabel>(again, "lblPicture").text(), "garden.png");
}

TEST_F(SettingsWindow, CancelChangesNothingAndNoneTakesThePictureAway)
{
    picture("Background.png");
    writeProfile("[Main]\r\nBackups=3\r\nViewTitle=Mine\r\n");
    start();
    ASSERT_TRUE(calendar->hasPicture());
    const std::string before = profileText();
    frmSettings &dialog = openSettings();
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
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    start();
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
        EXPECT_EQ(note.isVisible(), *c.note != '\0');
        dialog.reject();
        calendar.reset();
    }
}

TEST_F(SettingsWindow, ProtectionSwitchedInTheWindowConvertsEveryNote)
{
    const QDate first(2004, 7, 4);
    const QDate second(2004, 7, 5);
    const std::vector<WindowConversion> cases{
        {"on", "", {"Secret", "Secret"}, "chkUsePass", "Secret"},
        {"off", "Secret", {"Secret"}, "chkUsePass", ""},
        {"change", "Secret", {"Secret", "Other", "Other"}, "btnChangePassword", "Other"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        prompt = {};
        const auto line = [&](QDate day, const std::string &note) {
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
        const std::string stored =
            ReadIni("Days", *dayKey(displayDateOf(first)), "", profilePath().toStdString());
        if (c.after.empty())
            EXPECT_EQ(stored, HexCode("one", false));
        else
            EXPECT_EQ(storedFormOf(stored), StoredForm::Sealed);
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
        control<QCheckBox>(dialog, step.box).toggle();
        click(dialog, "btnOK");
        if (dialog.isVisible())
            dialog.reject();
        EXPECT_TRUE(prompt.passwords.empty());
        EXPECT_TRUE(prompt.messages.empty());
        EXPECT_EQ(storedFormOf(ReadIni("Days", *dayKey(displayDateOf(day)), "",
                                       profilePath().toStdString(), SIZE_MAX)),
                  step.form);
        EXPECT_EQ(mainValue("OlderForm"), step.olderForm);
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
    prompt.passwords = {"Secret", "Secret"};
    click(dialog, "btnOK");
    EXPECT_TRUE(prompt.passwords.empty() && prompt.messages.empty());
    EXPECT_EQ(
        ReadIni("Days", *dayKey(displayDateOf(day)), "", profilePath().toStdString(), SIZE_MAX),
        CryptText("Secretone", "Secret"));
    EXPECT_EQ(mainValue("OlderForm"), "True");
    EXPECT_EQ(mainValue("KeySalt"), "<absent>");
}

} // namespace
} // namespace tamcal::test
