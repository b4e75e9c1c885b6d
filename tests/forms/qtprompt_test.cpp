/*
 * Checks that QtPrompt turns a Message into a QMessageBox and the pressed button back into a
 * MsgAnswer. It also checks that QtPrompt asks for a password in the frmPassword dialog, and that
 * its boxes open over the dialog that asks. Each test arms a whenModal handler before the blocking
 * call, and that handler inspects and closes the modal window.
 */
#include "forms/qtprompt.h"

#include "forms/frmpassword.h"
#include "modal.h"
#include "support/printers.h"

#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using tamcal::Message;
using tamcal::MsgAnswer;
using tamcal::MsgButtons;
using tamcal::MsgIcon;
using tamcal::test::whenModal;

// Each row gives a Message, what the box must show, its default button, the button pressed or
// NoButton for Escape, and the answer. The default is the Message's one-based index, so 2 picks No
// of Yes, No. "\r\n" shows as "\n" and byte 0x80 reads as the Windows-1252 euro sign. An empty
// title becomes "TamCal", and Exclamation shows as Warning.
TEST(QtPrompt, ShowsTheMessageExactlyAndReturnsTheAnswer)
{
    struct Case
    {
        const char *name;
        Message message;
        QString shownText;
        QString shownTitle;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton clicked; // NoButton: Escape
        MsgAnswer answer;
        std::vector<std::pair<QMessageBox::StandardButton, QString>> captions = {};
    };
    // Renamed buttons answer as the buttons they stand for; Escape takes the
    // default, never the renamed Cancel, whose meaning is now another.
    const Message renamed{"Day 03/14/2004 was changed elsewhere.",
                          "Day Changed Elsewhere",
                          MsgButtons::YesNoCancel,
                          MsgIcon::Exclamation,
                          1,
                          {"Keep &Both", "Keep &Mine", "Keep the &Other"}};
    const std::vector<std::pair<QMessageBox::StandardButton, QString>> renamedCaptions = {
        {QMessageBox::Yes, "Keep &Both"},
        {QMessageBox::No, "Keep &Mine"},
        {QMessageBox::Cancel, "Keep the &Other"}};
    // The renamed rows share message, buttons and captions, and differ only in the button pressed
    // and the answer.
    const auto renamedCase = [&](const char *name, QMessageBox::StandardButton clicked,
                                 MsgAnswer answer) {
        return Case{name,
                    renamed,
                    "Day 03/14/2004 was changed elsewhere.",
                    "Day Changed Elsewhere",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    QMessageBox::Warning,
                    QMessageBox::Yes,
                    clicked,
                    answer,
                    renamedCaptions};
    };
    const Case cases[] = {
        {"save question",
         {"The text in Day 03/14/2004 has changed.\r\n\r\nDo you want to save the changes?",
          "Save Changes?", MsgButtons::YesNoCancel, MsgIcon::Exclamation, 1},
         "The text in Day 03/14/2004 has changed.\n\nDo you want to save the changes?",
         "Save Changes?",
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         QMessageBox::Warning,
         QMessageBox::Yes,
         QMessageBox::Cancel,
         MsgAnswer::Cancel},
        {"question with the second button as default",
         {"Would you like to save your password?", "Save Password?", MsgButtons::YesNo,
          MsgIcon::Question, 2},
         "Would you like to save your password?",
         "Save Password?",
         QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Question,
         QMessageBox::No,
         QMessageBox::Yes,
         MsgAnswer::Yes},
        {"critical, Windows-1252 text, default title",
         {"an error occured! \x80", "", MsgButtons::Ok, MsgIcon::Critical, 1},
         QString::fromUtf8("an error occured! \u20ac"),
         "TamCal",
         QMessageBox::Ok,
         QMessageBox::Critical,
         QMessageBox::Ok,
         QMessageBox::Ok,
         MsgAnswer::Ok},
        {"abort, retry, ignore",
         {"Cannot write", "Write", MsgButtons::AbortRetryIgnore, MsgIcon::Critical, 1},
         "Cannot write",
         "Write",
         QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
         QMessageBox::Critical,
         QMessageBox::Abort,
         QMessageBox::Retry,
         MsgAnswer::Retry},
        renamedCase("renamed, the second", QMessageBox::No, MsgAnswer::No),
        renamedCase("renamed, the third", QMessageBox::Cancel, MsgAnswer::Cancel),
        renamedCase("renamed, Escape", QMessageBox::NoButton, MsgAnswer::Yes),
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh owner and prompt for each row keep one row's box from carrying into the next.
        QWidget owner;
        QtPrompt prompt(&owner);
        // The handler is armed before showMessage, which does not return until the box is closed.
        // It checks the box, then closes it the way the row says.
        whenModal([&c](QWidget *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), c.shownText);
            EXPECT_EQ(box->windowTitle(), c.shownTitle);
            EXPECT_EQ(box->standardButtons(), c.buttons);
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->defaultButton(), box->button(c.defaultButton));
            for (const auto &[button, caption] : c.captions)
                EXPECT_EQ(box->button(button)->text(), caption);
            if (c.clicked == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->button(c.clicked)->click();
        });
        EXPECT_EQ(prompt.showMessage(c.message), c.answer);
    }
}

TEST(QtPrompt, AsksForThePasswordInItsDialog)
{
    QWidget owner;
    QtPrompt prompt(&owner);
    // The text passed to askPassword is 8-bit: byte 0xE9 shows as é, the typed é comes back as
    // 0xE9, and Return accepts the dialog.
    whenModal([](QWidget *dialog) {
        auto *password = dialog->findChild<QLineEdit *>("txtPassword");
        ASSERT_NE(password, nullptr);
        EXPECT_EQ(password->text(), QString::fromUtf8("caf\u00e9"));
        password->clear();
        password->insert(QString::fromUtf8("s\u00e9same"));
        QTest::keyClick(password, Qt::Key_Return);
    });
    EXPECT_EQ(prompt.askPassword("caf\xE9"), std::optional<std::string>("s\xE9same"));

    // Escape cancels, and a cancelled dialog gives no password at all rather than an empty one.
    whenModal([](QWidget *dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_EQ(prompt.askPassword(""), std::nullopt);
}

// A message asked from inside a dialog (the password dialog's "blank" warning)
// opens over that dialog, not over the prompt's far-away owner.
TEST(QtPrompt, AMessageFromADialogOpensOverThatDialog)
{
    QWidget owner;
    owner.setGeometry(0, 0, 200, 200);
    owner.show();
    QtPrompt prompt(&owner);
    QDialog asking;
    // The owner sits at the top left and the asking dialog far from it, so the box's parent shows
    // which window it opened over.
    asking.setGeometry(700, 500, 300, 200);
    QWidget *boxParent = nullptr;
    // The outer handler runs once asking is modal. Inside it, the inner handler is armed for the
    // message box and the message is shown while asking is the modal window. Then asking is
    // accepted so its exec returns.
    whenModal([&](QWidget *) {
        whenModal([&](QWidget *box) {
            boxParent = box->parentWidget();
            // Return presses Ok, the box's default, which lets showMessage return.
            QTest::keyClick(box, Qt::Key_Return);
        });
        prompt.showMessage(
            {"Password cannot be blank!", "1D10T Error!", MsgButtons::Ok, MsgIcon::Exclamation, 1});
        asking.accept();
    });
    asking.exec();
    EXPECT_EQ(boxParent, &asking);
}

} // namespace
