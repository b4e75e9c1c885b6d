/*
 * Recognises a write that failed because the profile vanished, and offers to write the profile
 * back from what the run last read. The offer is a Yes/No box with renamed buttons, whose first
 * button is the default. On Yes it calls WriteProfileBack and shows any failure in a second box.
 */
#include "forms/profilegone.h"

#include "profile/inifile.h"
#include "profile/settings.h"
#include "profile/userprompt.h"

bool isProfileGone(const std::optional<tamcal::WriteFailure> &failure)
{
    // No failure, or a failure at any other step, is false.
    return failure && failure->step == tamcal::WriteStep::Gone;
}

bool offerProfileWriteBack(tamcal::UserPrompt &prompt)
{
    const std::string &profile = tamcal::AppSettings.IniPath;
    const tamcal::Message offer{
        "The profile " + profile +
            " has gone: it was moved or deleted while the program ran.\r\n\r\n"
            "Write it back as the program last read it, with what was saved since? Otherwise "
            "nothing is saved.",
        "Profile Gone",
        tamcal::MsgButtons::YesNo,
        tamcal::MsgIcon::Exclamation,
        1,
        {"&Write It Back", "&Save Nothing"}};
    // Any answer but Yes returns false without writing anything.
    if (prompt.showMessage(offer) != tamcal::MsgAnswer::Yes)
        return false;
    const tamcal::WriteResult written = tamcal::WriteProfileBack(profile);
    if (!written)
        prompt.showMessage({tamcal::describe(*written.failure()), "Not Saved!",
                            tamcal::MsgButtons::Ok, tamcal::MsgIcon::Exclamation});
    return bool(written);
}
