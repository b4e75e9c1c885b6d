/*
 * A settings dialog: loadValues fills every control from AppSettings, the profile and the
 * calendar, and nothing is applied until OK. OK runs three steps in order, the older-form choice
 * together with any protection switch, then one batch write to the profile, and stops at the first
 * that fails with the dialog left open. Only after all of them succeed are the daily popup and
 * background picture handed to the calendar and AppSettings. Conversions of the notes report to a
 * callback from progressBar, which opens its own progress window; the picture chooser can be
 * replaced through setPictureChooser.
 */
#include "forms/frmsettings.h"

#include "forms/calendarsettings.h"
#include "forms/picturefile.h"
#include "forms/windows1252.h"

#include "notes/password.h"
#include "notes/protection.h"
#include "profile/inifile.h"
#include "profile/safetycopy.h"
#include "profile/settings.h"
#include "profile/userprompt.h"
#include "report/reportdocument.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include <memory>

namespace {

// Preview of the background picture, in pixels.
constexpr QSize kPreviewSize(200, 120);
// A conversion that has run this long shows its progress, in milliseconds.
constexpr int kProgressDelay = 200;
// The most daily copies the box offers.
constexpr int kMostBackups = 999;

// Profile text is held as Windows-1252 bytes; this turns it into text for the controls.
QString fromProfile(const std::string &bytes)
{
    return tamcal::fromWindows1252(bytes);
}

// A file name as the system spells it, which is how the profile keeps a path:
// the file named is the file used, whatever its characters.
std::string pathBytes(const QString &path)
{
    // The reverse, QFile::decodeName, is what loadValues uses to read the stored path back.
    return QFile::encodeName(path).toStdString();
}

// Profile booleans are written as the words "True" and "False".
const char *booleanWord(bool value)
{
    return value ? "True" : "False";
}

// The number of copies in use, as the copies themselves read it.
int backupsInProfile()
{
    // A stored count above the box's top shows as the top: 1500 shows as 999.
    return std::min(tamcal::safetyCopyCount(tamcal::AppSettings.IniPath), kMostBackups);
}

// What the box can't show: a stored value that stands for the default.
QString backupsNote()
{
    // An empty result means the stored value is usable; loadValues then hides the note label.
    if (tamcal::isSafetyCopyCountValid(tamcal::AppSettings.IniPath))
        return {};
    // A stored "Backups=abc" gives "The profile's Backups=abc is no whole number of days, so …"
    // with the default count filled in.
    return "The profile's Backups=" + fromProfile(tamcal::IniAccess("Main", "Backups", {}, false)) +
           " is no whole number of days, so " + QString::number(tamcal::kDefaultSafetyCopies) +
           " are kept.";
}

} // namespace

frmSettings::frmSettings(QWidget *owner, CalendarSettings &calendar, tamcal::UserPrompt &prompt)
    : QDialog(owner), m_calendar(calendar), m_prompt(prompt),
      m_chkUsePass(new QCheckBox("&Use a password")),
      m_btnChangePassword(new QPushButton("Change &Password...")),
      m_chkOlderForm(new QCheckBox("Compatible with ol&der versions")),
      m_chkDoPopup(new QCheckBox("Open today's note at &start-up")), m_imgPreview(new QLabel),
      m_lblPicture(new QLabel), m_txtViewTitle(new QLineEdit), m_spnBackups(new QSpinBox),
      m_lblBackupsNote(new QLabel)
{
    setObjectName("frmSettings");
    setWindowTitle("Settings");
    // By default the file dialog opens in the folder of the picture currently shown.
    m_choosePicture = [this] {
        return QFileDialog::getOpenFileName(
            this, "Background Picture", QFileInfo(m_backgroundPath).absolutePath(),
            "Pictures (*.jpg *.jpeg *.png *.gif *.bmp);;All files (*)");
    };
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &frmSettings::btnOK_Click);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildProtection());
    layout->addWidget(m_chkDoPopup);
    layout->addWidget(buildBackground());
    layout->addWidget(buildReport());
    layout->addWidget(buttons);
    // The dialog takes its contents' size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_chkDoPopup->setObjectName("chkDoPopup");
    // Runs last because it fills controls that the build functions above create.
    loadValues();
}

void frmSettings::setPictureChooser(std::function<QString()> chooser)
{
    m_choosePicture = std::move(chooser);
}

QWidget *frmSettings::buildProtection()
{
    auto *group = new QWidget;
    auto *rows = new QVBoxLayout(group);
    rows->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QHBoxLayout;
    layout->addWidget(m_chkUsePass);
    layout->addStretch();
    layout->addWidget(m_btnChangePassword);
    rows->addLayout(layout);
    auto *warning = new QLabel("Notes kept in the older form are hidden from a glance at the "
                               "file, not from someone who has it.");
    warning->setObjectName("lblOlderFormWarning");
    warning->setWordWrap(true);
    warning->setIndent(20);
    m_chkOlderForm->setObjectName("chkOlderForm");
    m_chkOlderForm->setToolTip("Protected notes are kept as older versions of TamCal read them.");
    rows->addWidget(m_chkOlderForm);
    rows->addWidget(warning);
    m_chkUsePass->setObjectName("chkUsePass");
    m_chkUsePass->setToolTip("Every note is enciphered under the password when you press OK.");
    m_btnChangePassword->setObjectName("btnChangePassword");
    connect(m_btnChangePassword, &QPushButton::clicked, this,
            &frmSettings::btnChangePassword_Click);
    return group;
}

QWidget *frmSettings::buildBackground()
{
    auto *group = new QGroupBox("Background picture");
    auto *btnBrowse = new QPushButton("C&hoose...");
    auto *btnNone = new QPushButton("&None");
    btnBrowse->setObjectName("btnBrowse");
    btnNone->setObjectName("btnNone");
    connect(btnBrowse, &QPushButton::clicked, this, &frmSettings::btnBrowse_Click);
    // An empty path means no picture; OK then writes an empty Background value.
    connect(btnNone, &QPushButton::clicked, this, [this] { showPicture({}); });
    m_imgPreview->setObjectName("imgPreview");
    m_imgPreview->setFixedSize(kPreviewSize);
    m_imgPreview->setAlignment(Qt::AlignCenter);
    m_imgPreview->setFrameShape(QFrame::StyledPanel);
    m_lblPicture->setObjectName("lblPicture");
    m_lblPicture->setWordWrap(true);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(btnBrowse);
    buttons->addWidget(btnNone);
    buttons->addStretch();
    auto *row = new QHBoxLayout;
    row->addWidget(m_imgPreview);
    row->addLayout(buttons);
    auto *layout = new QVBoxLayout(group);
    layout->addLayout(row);
    layout->addWidget(m_lblPicture);
    return group;
}

QWidget *frmSettings::buildReport()
{
    auto *form = new QWidget;
    auto *layout = new QFormLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    m_txtViewTitle->setObjectName("txtViewTitle");
    // An empty box keeps the title that every report gets while none is chosen.
    m_txtViewTitle->setPlaceholderText(fromProfile(tamcal::defaultReportTitle()));
    m_spnBackups->setObjectName("spnBackups");
    // Zero shows as "Off" through the special value text.
    m_spnBackups->setRange(0, kMostBackups);
    m_spnBackups->setSpecialValueText("Off");
    m_spnBackups->setSuffix(" days");
    layout->addRow("Report &title:", m_txtViewTitle);
    layout->addRow("&Keep daily copies:", m_spnBackups);
    m_lblBackupsNote->setObjectName("lblBackupsNote");
    m_lblBackupsNote->setWordWrap(true);
    layout->addRow(m_lblBackupsNote);
    return form;
}

void frmSettings::loadValues()
{
    m_chkUsePass->setChecked(tamcal::AppSettings.UsePass);
    // The password button is usable only while protection is on; applyProtection keeps it in step
    // after a switch.
    m_btnChangePassword->setEnabled(tamcal::AppSettings.UsePass);
    m_chkOlderForm->setChecked(tamcal::isOlderFormChosen());
    m_chkDoPopup->setChecked(m_calendar.ynDoDailyPopup());
    showPicture(QFile::decodeName(QByteArray::fromStdString(tamcal::AppSettings.BackgroundPath)));
    m_txtViewTitle->setText(fromProfile(tamcal::IniAccess("Main", "ViewTitle", {}, false)));
    m_spnBackups->setValue(backupsInProfile());
    m_lblBackupsNote->setText(backupsNote());
    // The label takes no room when there is nothing to say.
    m_lblBackupsNote->setVisible(!m_lblBackupsNote->text().isEmpty());
}

void frmSettings::showPicture(const QString &path)
{
    // The path is kept even when it is not a readable picture, so OK stores whatever file was
    // chosen.
    m_backgroundPath = path;
    const QPixmap picture = tamcal::readPicture(path);
    // Three outcomes: an empty path shows "None", an unreadable file "Not a picture", anything
    // else a scaled preview.
    if (path.isEmpty() || picture.isNull()) {
        m_imgPreview->setPixmap({});
        m_imgPreview->setText(path.isEmpty() ? "None" : "Not a picture");
    } else {
        // Scaled to fit 200×120 keeping its shape: a 400×400 picture becomes 120×120.
        m_imgPreview->setPixmap(
            picture.scaled(kPreviewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    m_lblPicture->setText(path.isEmpty() ? "No picture" : QFileInfo(path).fileName());
    m_lblPicture->setToolTip(path);
}

void frmSettings::btnBrowse_Click()
{
    const QString chosen = m_choosePicture();
    // An empty answer means the chooser was cancelled; the current picture stays.
    if (!chosen.isEmpty())
        showPicture(chosen);
}

void frmSettings::btnChangePassword_Click()
{
    // The password change runs when the button is clicked, not at OK.
    tamcal::changePassword(m_prompt, progressBar());
}

void frmSettings::btnOK_Click()
{
    // Short-circuit order matters: the profile is written only after protection has settled,
    // because writeSettings stores AppSettings.UsePass as it stands after the conversion, not the
    // check box.
    if (!applyProtection() || !writeSettings())
        return;
    m_calendar.setYnDoDailyPopup(m_chkDoPopup->isChecked());
    // AppSettings takes the new path only once the profile write has succeeded.
    tamcal::AppSettings.BackgroundPath = pathBytes(m_backgroundPath);
    m_calendar.showBackground(tamcal::AppSettings.BackgroundPath);
    accept();
}

// Converts the notes when protection was switched; false when that did not
// happen, and the box then shows protection as it stands.
bool frmSettings::applyProtection()
{
    const bool wanted = m_chkUsePass->isChecked();
    // The form choice goes first and is told whether protection is about to switch, so the
    // switch's conversion can use the chosen form.
    if (!applyProtectedForm(wanted != tamcal::AppSettings.UsePass))
        return false;
    if (wanted == tamcal::AppSettings.UsePass)
        return true;
    const bool done = wanted ? tamcal::turnProtectionOn(m_prompt, progressBar())
                             : tamcal::turnProtectionOff(m_prompt, progressBar());
    // Re-read after the attempt, so a refused or failed conversion leaves the box showing
    // protection as it actually is.
    m_chkUsePass->setChecked(tamcal::AppSettings.UsePass);
    m_btnChangePassword->setEnabled(tamcal::AppSettings.UsePass);
    return done;
}

// Keeps the choice of the older form. Notes under protection that stays are
// converted now; when protection is switched as well, its conversion takes the
// chosen form.
bool frmSettings::applyProtectedForm(bool switchesProtection)
{
    const bool isOlderForm = m_chkOlderForm->isChecked();
    // An unchanged choice needs no conversion and cannot fail.
    if (isOlderForm == tamcal::isOlderFormChosen())
        return true;
    const bool chosen = switchesProtection
                            ? tamcal::keepOlderFormChoice(isOlderForm, m_prompt)
                            : tamcal::chooseProtectedForm(isOlderForm, m_prompt, progressBar());
    // Shows the form actually in use, whether or not the choice was taken.
    m_chkOlderForm->setChecked(tamcal::isOlderFormChosen());
    return chosen;
}

bool frmSettings::writeSettings()
{
    // All five keys go in one batch to the profile file; Backups is written as its number, so
    // "Off" is stored as "0" and 7 days as "7".
    const tamcal::WriteResult written =
        tamcal::WriteIniBatch({{"Main", "UsePass", booleanWord(tamcal::AppSettings.UsePass)},
                               {"Main", "DoPopup", booleanWord(m_chkDoPopup->isChecked())},
                               {"Main", "Background", pathBytes(m_backgroundPath)},
                               {"Main", "ViewTitle", tamcal::toWindows1252(m_txtViewTitle->text())},
                               {"Main", "Backups", std::to_string(m_spnBackups->value())}},
                              tamcal::AppSettings.IniPath);
    // On failure the dialog stays open and the person is told why; a protection conversion already
    // done is not reversed here.
    if (!written)
        m_prompt.showMessage(
            {"The settings were not saved.\r\n\r\n" + tamcal::describe(*written.failure()),
             "Not Saved!", tamcal::MsgButtons::Ok, tamcal::MsgIcon::Exclamation, 1});
    return bool(written);
}

// The progress window of one conversion. It is made at the first news of
// progress, when every question has been asked and answered, so that no question
// opens under it; it shows once the conversion has run kProgressDelay and
// closes as soon as the conversion is over.
tamcal::ConversionProgress frmSettings::progressBar()
{
    // The window slot sits behind a shared pointer so every copy of the callback shares one
    // window, and the callback stays copyable while a unique_ptr alone is not.
    auto dialog = std::make_shared<std::unique_ptr<QProgressDialog>>();
    return [this, dialog](std::size_t done, std::size_t total) {
        // A call with done at or past total closes the window; a conversion reporting 0 of 0 never
        // opens one.
        if (done >= total) {
            dialog->reset();
            return;
        }
        // The window is made at the first report of unfinished work, not when the callback is
        // built.
        if (!*dialog)
            *dialog = conversionWindow();
        (*dialog)->setMaximum(int(total));
        (*dialog)->setValue(int(done));
        // Lets the window paint and its delay timer run while the conversion blocks this thread,
        // without letting clicks or keys through.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

std::unique_ptr<QProgressDialog> frmSettings::conversionWindow()
{
    auto dialog =
        std::make_unique<QProgressDialog>("Converting the notes...", QString(), 0, 1, this);
    dialog->setObjectName("prbConversion");
    // Window-modal, so the settings dialog underneath takes no input while notes convert.
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(kProgressDelay);
    return dialog;
}
