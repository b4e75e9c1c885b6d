#include "notes/protection.h"

#include "dates/datetext.h"
#include "notes/cipher.h"
#include "notes/notedays.h"
#include "notes/password.h"
#include "notes/passwordkeeper.h"
#include "notes/storedform.h"
#include "profile/inichange.h"
#include "profile/inifile.h"
#include "profile/safetycopy.h"
#include "profile/settings.h"
#include "profile/userprompt.h"

#include <algorithm>
#include <optional>

namespace tamcal {

namespace {

// How often the progress is told, in notes: often enough for a smooth bar, rarely
// enough to cost nothing.
constexpr std::size_t kProgressStep = 128;
// The days named in one message; the rest are counted.
constexpr std::size_t kDaysNamed = 20;

struct NoteReading
{
    std::optional<std::string> note; // nothing when neither secret opens it
    bool isProtected = false;
    bool isOpenedByFrom = false;
};

NoteReading readStored(const std::string &key, const std::string &value, const NoteSecret &from,
                       const std::optional<NoteSecret> &to)
{
    if (storedFormOf(value) == StoredForm::Plain)
        return {HexCode(value, true), false, false};
    if (!from.password().empty()) {
        if (auto note = noteUnder(value, key, from))
            return {std::move(note), true, true};
    }
    return {to ? noteUnder(value, key, *to) : std::nullopt, true, false};
}

// The stored form of a note under `to`; nothing when it cannot be made.
std::optional<std::string> storedForm(const std::string &key, const std::string &note,
                                      const std::optional<NoteSecret> &to, bool isOlderForm)
{
    if (!to)
        return HexCode(note, false);
    return protectedValue(note, key, *to, isOlderForm);
}

// What section Main says of the new form: protection, the key parameters with
// their check value for sealed notes (none otherwise), and no kept password.
std::optional<std::vector<IniChange>> mainChanges(const std::optional<NoteSecret> &to,
                                                  bool isOlderForm)
{
    std::vector<IniChange> changes{{"Main", "UsePass", to ? "True" : "False"},
                                   {"Main", "ping", std::nullopt}};
    if (!to || isOlderForm || !to->parameters()) {
        changes.push_back({"Main", "KeySalt", std::nullopt});
        changes.push_back({"Main", kKeyCheckEntry, std::nullopt});
        return changes;
    }
    const auto check = keyCheckValue(*to);
    if (!check)
        return std::nullopt;
    for (auto &change : keyParameterChanges(*to->parameters()))
        changes.push_back(std::move(change));
    changes.push_back({"Main", kKeyCheckEntry, *check});
    return changes;
}

void keepRunInStep(const std::optional<NoteSecret> &to)
{
    AppSettings.UsePass = to.has_value();
    if (!to)
        return;
    useRunSecret(*to);
    CurrentPasswordStanding = PasswordStanding::Trusted;
}

void tell(UserPrompt &prompt, const std::string &text, const std::string &title)
{
    prompt.showMessage({text, title, MsgButtons::Ok, MsgIcon::Exclamation, 1});
}

void reportIncorrect(UserPrompt &prompt)
{
    tell(prompt, "Password is Incorrect", "Password is Incorrect");
}

std::string dayList(const std::vector<std::chrono::year_month_day> &days)
{
    std::string list;
    for (std::size_t d = 0; d < days.size() && d < kDaysNamed; ++d)
        list += (d ? ", " : "") + shortDateText(days[d]);
    if (days.size() > kDaysNamed)
        list += " and " + std::to_string(days.size() - kDaysNamed) + " more";
    return list;
}

// A password kept in the secret store follows the conversion: replaced by the
// new one, or removed with protection. The person is told when it cannot be.
void keepPasswordInStep(const std::optional<NoteSecret> &to, UserPrompt &prompt)
{
    if (!KeptPasswords || !KeptPasswords->keptPassword(AppSettings.IniPath))
        return;
    const auto notDone = to ? KeptPasswords->keep(AppSettings.IniPath, to->password())
                            : KeptPasswords->forget(AppSettings.IniPath);
    if (notDone)
        tell(prompt,
             "The password kept in the desktop's secret store could not be updated: " + *notDone +
                 ".",
             "Password Not Kept");
}

// Tells the person what they must know of a conversion; true when it was written.
bool reportConversion(const Conversion &conversion, UserPrompt &prompt)
{
    if (conversion.isRefused) {
        reportIncorrect(prompt);
        return false;
    }
    if (!conversion.written) {
        tell(prompt,
             "The notes were not converted; the profile is as it was.\r\n\r\n" +
                 describe(*conversion.written.failure()),
             "Not Saved!");
        return false;
    }
    const auto &left = conversion.unreadableDays;
    if (!left.empty())
        tell(prompt,
             std::to_string(left.size()) + (left.size() == 1 ? " note" : " notes") +
                 " could not be deciphered with this password and stayed as they were: " +
                 dayList(left) + ".",
             "Notes Left As They Were");
    return true;
}

// Converts after the day's safety copy, then tells the person what came of it.
bool convertAndReport(const NoteSecret &from, const std::optional<NoteSecret> &to,
                      UserPrompt &prompt, const ConversionProgress &progress,
                      std::optional<bool> olderForm = {})
{
    const std::optional<SafetyCopyFailure> copyFailure = keepDailySafetyCopy();
    const Conversion conversion = convertNotes(from, to, progress, olderForm);
    if (copyFailure)
        tellSafetyCopyFailure(*copyFailure, conversion.written && !conversion.isRefused, prompt);
    if (!reportConversion(conversion, prompt))
        return false;
    keepPasswordInStep(to, prompt);
    return true;
}

// A new password, typed twice alike, that can encipher notes; nothing when the
// person gives up.
std::optional<std::string> askNewPassword(UserPrompt &prompt)
{
    for (;;) {
        const auto first = prompt.askNewPassword();
        if (!first || first->empty())
            return std::nullopt;
        if (first->starts_with(kCipherMarker)) {
            tell(prompt,
                 "A password cannot begin with \"737\": every protected note begins so. "
                 "Choose another one.",
                 "Password Refused");
            continue;
        }
        const auto again = prompt.confirmPassword();
        if (!again)
            return std::nullopt;
        if (*again == *first)
            return first;
        tell(prompt,
             "The two passwords are not the same.\r\n\r\n"
             "Type the new password again, then once more to confirm it.",
             "Passwords Differ");
    }
}

// The password in use as the person types it; it must open the profile's
// protected notes, if any. Its key, derived for that check, comes with it.
std::optional<NoteSecret> askCurrentPassword(UserPrompt &prompt)
{
    const auto given = prompt.askPassword({});
    if (!given || given->empty())
        return std::nullopt;
    NoteSecret secret(*given, readKeyParameters(AppSettings.IniPath));
    if (!opensProfileNotes(secret)) {
        reportIncorrect(prompt);
        return std::nullopt;
    }
    return secret;
}

// Stores every note again under `current` in the given form. The key parameters
// stay while the notes stay sealed, so the key derived already serves both
// sides; sealing older notes makes new ones. `keptChoice` is written with them.
bool storeAgain(const NoteSecret &current, bool isOlderForm, std::optional<bool> keptChoice,
                UserPrompt &prompt, const ConversionProgress &progress)
{
    const bool keepsParameters = current.parameters() || isOlderForm;
    return convertAndReport(
        current, keepsParameters ? current : newProtection(current.password(), isOlderForm), prompt,
        progress, keptChoice);
}

} // namespace

NoteSecret newProtection(const std::string &password, bool isOlderForm)
{
    if (isOlderForm)
        return NoteSecret(password, std::nullopt);
    return NoteSecret(password, newKeyParameters(AppSettings.IniPath));
}

Conversion convertNotes(const NoteSecret &from, const std::optional<NoteSecret> &to,
                        const ConversionProgress &progress, std::optional<bool> olderForm)
{
    Conversion result;
    const bool isOlderForm = olderForm.value_or(isOlderFormChosen());
    auto settingChanges = mainChanges(to, isOlderForm);
    if (settingChanges && olderForm)
        settingChanges->push_back({"Main", "OlderForm", *olderForm ? "True" : "False"});
    const auto entries = ReadIniSection("Days", AppSettings.IniPath);
    std::vector<IniChange> changes;
    changes.reserve(entries.size() + 8);
    std::size_t protectedCount = 0;
    std::size_t openedByFrom = 0;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        if (progress && e % kProgressStep == 0)
            progress(e, entries.size());
        const auto &[key, value] = entries[e];
        if (value.empty())
            continue;
        const NoteReading reading = readStored(key, value, from, to);
        protectedCount += reading.isProtected;
        openedByFrom += reading.isOpenedByFrom;
        const auto newForm = reading.note && settingChanges
                                 ? storedForm(key, *reading.note, to, isOlderForm)
                                 : std::nullopt;
        if (!newForm) {
            if (const auto day = dayOfKey(key))
                result.unreadableDays.push_back(*day);
            continue;
        }
        changes.push_back({"Days", key, *newForm});
        ++result.converted;
    }
    result.isRefused = !from.password().empty() && protectedCount > 0 && openedByFrom == 0;
    if (!result.isRefused && settingChanges) {
        std::sort(result.unreadableDays.begin(), result.unreadableDays.end());
        for (auto &change : *settingChanges)
            changes.push_back(std::move(change));
        result.written = WriteIniBatch(changes, AppSettings.IniPath);
        if (result.written)
            keepRunInStep(to);
    }
    // Done, whatever came of it: what the person is told next must not open
    // under a progress window.
    if (progress)
        progress(entries.size(), entries.size());
    return result;
}

Conversion convertNotes(const std::string &from, const std::string &to,
                        const ConversionProgress &progress)
{
    return convertNotes(NoteSecret(from, readKeyParameters(AppSettings.IniPath)),
                        to.empty() ? std::nullopt
                                   : std::optional(newProtection(to, isOlderFormChosen())),
                        progress);
}

bool turnProtectionOn(UserPrompt &prompt, const ConversionProgress &progress)
{
    const auto password = askNewPassword(prompt);
    return password &&
           convertAndReport(NoteSecret({}, std::nullopt),
                            newProtection(*password, isOlderFormChosen()), prompt, progress);
}

bool turnProtectionOff(UserPrompt &prompt, const ConversionProgress &progress)
{
    const auto secret = askCurrentPassword(prompt);
    return secret && convertAndReport(*secret, std::nullopt, prompt, progress);
}

bool changePassword(UserPrompt &prompt, const ConversionProgress &progress)
{
    const auto old = askCurrentPassword(prompt);
    if (!old)
        return false;
    const auto password = askNewPassword(prompt);
    return password &&
           convertAndReport(*old, newProtection(*password, isOlderFormChosen()), prompt, progress);
}

bool keepOlderFormChoice(bool isOlderForm, UserPrompt &prompt)
{
    const WriteResult written =
        WriteIni("Main", "OlderForm", isOlderForm ? "True" : "False", AppSettings.IniPath);
    if (!written)
        tell(prompt,
             "The choice of the form for older versions was not kept.\r\n\r\n" +
                 describe(*written.failure()),
             "Not Saved!");
    return bool(written);
}

bool chooseProtectedForm(bool isOlderForm, UserPrompt &prompt, const ConversionProgress &progress)
{
    if (!AppSettings.UsePass)
        return keepOlderFormChoice(isOlderForm, prompt);
    const auto current = askCurrentPassword(prompt);
    return current && storeAgain(*current, isOlderForm, isOlderForm, prompt, progress);
}

bool resealNotes(UserPrompt &prompt, const ConversionProgress &progress)
{
    return storeAgain(runSecret(), isOlderFormChosen(), std::nullopt, prompt, progress);
}

} // namespace tamcal
