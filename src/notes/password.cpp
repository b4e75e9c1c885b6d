#include "notes/password.h"

#include "notes/cipher.h"
#include "notes/notesecret.h"
#include "notes/passwordkeeper.h"
#include "notes/protection.h"
#include "notes/storedform.h"
#include "profile/inifile.h"
#include "profile/settings.h"
#include "profile/userprompt.h"

#include <utility>

namespace tamcal {

namespace {

std::optional<NoteSecret> cachedRunSecret;

bool isProtected(std::string_view value)
{
    return storedFormOf(value) != StoredForm::Plain;
}

// Whether the profile holds anything a password must open: the sealed check
// value, or a protected note.
bool hasProtectedValues()
{
    return !ReadIni("Main", kKeyCheckEntry, {}, AppSettings.IniPath).empty() ||
           FindIniValue("Days", isProtected, AppSettings.IniPath).has_value();
}

void trust(bool isTrusted)
{
    CurrentPasswordStanding = isTrusted ? PasswordStanding::Trusted : PasswordStanding::Rejected;
}

void tell(UserPrompt &prompt, const std::string &text, const std::string &title)
{
    prompt.showMessage({text, title, MsgButtons::Ok, MsgIcon::Exclamation, 1});
}

void reportIncorrect(UserPrompt &prompt)
{
    tell(prompt, "Password is Incorrect", "Password is Incorrect");
}

// Takes the password for the run when it opens the profile's notes; its key,
// derived for the check, stays with it.
bool adoptIfItOpens(const std::string &password)
{
    NoteSecret secret(password, readKeyParameters(AppSettings.IniPath));
    if (!opensProfileNotes(secret))
        return false;
    useRunSecret(std::move(secret));
    trust(true);
    return true;
}

// A password kept in the profile itself, by versions that knew no secret store.
std::string passwordInProfile()
{
    return HexCode(IniAccess("Main", "ping", std::string(), false), true);
}

// A password kept by an older version leaves the profile with the note being
// saved, for the secret store when one takes it; the person is told once when
// none does.
void moveOutOfProfile(const std::string &password, Encipherment &result, UserPrompt &prompt)
{
    result.alongside.push_back({"Main", "ping", std::nullopt});
    const std::optional<std::string> notKept =
        KeptPasswords ? KeptPasswords->keep(AppSettings.IniPath, password)
                      : std::optional<std::string>("this copy of TamCal uses no secret store");
    if (notKept && std::exchange(AskSavePassword, false))
        tell(prompt,
             "Your password was kept in the profile, where anyone who has the file could read "
             "it, so it is removed from there. The desktop's secret store could not keep it "
             "instead (" +
                 *notKept + "), so you will be asked for it next time.",
             "Password Not Kept");
}

// A kept password is taken only when it opens the stored notes (any will do for a
// profile without protected ones); a stale one is ignored.
void adoptKeptPassword(Encipherment &result, UserPrompt &prompt)
{
    if (KeptPasswords) {
        const auto kept = KeptPasswords->keptPassword(AppSettings.IniPath);
        if (kept && !kept->empty() && adoptIfItOpens(*kept))
            return;
    }
    const std::string saved = passwordInProfile();
    if (!saved.empty() && !saved.starts_with(kCipherMarker) && adoptIfItOpens(saved))
        moveOutOfProfile(saved, result, prompt);
}

// The first password of a profile is typed twice: with nothing stored to check it
// against, one slip would otherwise lock every note saved under it.
SaveCause confirmFirstPassword(UserPrompt &prompt)
{
    for (;;) {
        const std::optional<std::string> again = prompt.confirmPassword();
        if (!again)
            return SaveCause::NoPassword;
        if (*again == CurrentPassword) {
            trust(true);
            return SaveCause::Stored;
        }
        tell(prompt,
             "The two passwords are not the same, so nothing was stored.\r\n\r\n"
             "Type the new password again, then once more to confirm it.",
             "Passwords Differ");
        if (!AskPassword(prompt))
            return SaveCause::NoPassword;
    }
}

// A typed password must open a stored value before it enciphers a note: two tries.
SaveCause checkTypedPassword(UserPrompt &prompt)
{
    for (int attempt = 0;; ++attempt) {
        const bool opens = opensProfileNotes(runSecret());
        trust(opens);
        if (opens)
            return SaveCause::Stored;
        if (attempt == 1)
            return SaveCause::PasswordRefused;
        reportIncorrect(prompt);
        if (!AskPassword(prompt))
            return SaveCause::NoPassword;
    }
}

// Makes CurrentPassword one that may encipher notes of this profile, asking when
// it must. SaveCause::Stored when it is.
SaveCause obtainTrustedPassword(Encipherment &result, UserPrompt &prompt)
{
    if (CurrentPassword.empty())
        adoptKeptPassword(result, prompt);
    const bool mustAsk =
        CurrentPassword.empty() || CurrentPasswordStanding == PasswordStanding::Rejected;
    if (mustAsk && !AskPassword(prompt))
        return SaveCause::NoPassword;
    if (CurrentPasswordStanding == PasswordStanding::Trusted)
        return SaveCause::Stored;
    return hasProtectedValues() ? checkTypedPassword(prompt) : confirmFirstPassword(prompt);
}

// A setting the person asked for that did not reach the profile: they are told why.
void tellIfNotKept(const WriteResult &written, const std::string &what, UserPrompt &prompt)
{
    if (!written)
        tell(prompt, what + "\r\n\r\n" + describe(*written.failure()), "Not Saved!");
}

// Where no secret store answers there is nothing to offer; the person learns why
// instead, once a run like the offer itself.
void offerToSavePassword(UserPrompt &prompt)
{
    if (!std::exchange(AskSavePassword, false))
        return;
    const std::optional<std::string> unavailable =
        KeptPasswords ? KeptPasswords->unavailableReason()
                      : std::optional<std::string>("this copy of TamCal uses no secret store");
    if (unavailable) {
        tell(prompt,
             "Your password cannot be kept for the next run: the desktop's secret store does "
             "not answer (" +
                 *unavailable + ").",
             "Password Not Kept");
        return;
    }
    const MsgAnswer answer =
        prompt.showMessage({"Would you like to save your password?", "Save Password?",
                            MsgButtons::YesNo, MsgIcon::Question, 1});
    if (answer != MsgAnswer::Yes)
        return;
    if (const auto notKept = KeptPasswords->keep(AppSettings.IniPath, CurrentPassword))
        tell(prompt, "Your password was not kept: " + *notKept + ".", "Not Saved!");
}

// Notes in the older form guard against a glance only: once their password is
// known, the person may seal them all, once a run.
void offerToReseal(const std::string &storedValue, UserPrompt &prompt)
{
    if (!AskResealNotes || storedFormOf(storedValue) != StoredForm::Older || isOlderFormChosen())
        return;
    const MsgAnswer answer = prompt.showMessage(
        {"Some notes are still kept in the older form, which anyone who has the profile file "
         "can read without the password.\r\n\r\nSeal every note under your password now?",
         "Protect Older Notes?", MsgButtons::YesNo, MsgIcon::Question, 1});
    // A prompt that answers nothing, as a hover's, leaves the offer for a person.
    AskResealNotes = answer == MsgAnswer::Cancel;
    if (answer == MsgAnswer::Yes)
        resealNotes(prompt);
}

void offerToTurnOffProtection(UserPrompt &prompt)
{
    const MsgAnswer answer =
        prompt.showMessage({"Not Saved! Do you want to Turn off Password encryption?\r\n",
                            "No Password Specified!", MsgButtons::YesNo, MsgIcon::Critical, 1});
    if (answer != MsgAnswer::Yes)
        return;
    AppSettings.UsePass = false;
    tellIfNotKept(WriteIni("Main", "UsePass", "False", AppSettings.IniPath),
                  "Password protection is off for now, but the profile still says it is on.",
                  prompt);
}

// The older form enciphers the password followed by the note; when that text
// begins with its marker it would be deciphered instead. Refused before saving.
void reportMarkerClash(UserPrompt &prompt)
{
    tell(prompt,
         "This note cannot be kept in the form older versions read: your password followed by "
         "the note begins with \"737\", and that form cannot hold such a note.\r\n\r\n"
         "Change the first characters of the note, or turn off \"Compatible with older "
         "versions\" in the Settings window. The note is still in the editor.",
         "Not Saved!");
}

// The secret of the run for sealing, with new key parameters and their check
// value in `alongside` when the profile has none yet; nothing when the key
// cannot be made.
std::optional<NoteSecret> sealingSecret(std::vector<IniChange> &alongside)
{
    NoteSecret secret = runSecret();
    if (secret.parameters())
        return secret;
    secret = NoteSecret(CurrentPassword, newKeyParameters(AppSettings.IniPath));
    const auto check = keyCheckValue(secret);
    if (!check)
        return std::nullopt;
    for (auto &change : keyParameterChanges(*secret.parameters()))
        alongside.push_back(std::move(change));
    alongside.push_back({"Main", kKeyCheckEntry, *check});
    useRunSecret(secret);
    return secret;
}

Encipherment sealUnderRunSecret(const std::string &noteText, const std::string &dayKey,
                                Encipherment result)
{
    const auto secret = sealingSecret(result.alongside);
    result.value = secret ? protectedValue(noteText, dayKey, *secret, false) : std::nullopt;
    if (!result.value)
        return {std::nullopt, SaveCause::NoKey, {}};
    return result;
}

} // namespace

const NoteSecret &runSecret()
{
    auto parameters = readKeyParameters(AppSettings.IniPath);
    if (!cachedRunSecret || cachedRunSecret->password() != CurrentPassword ||
        cachedRunSecret->parameters() != parameters)
        cachedRunSecret.emplace(CurrentPassword, std::move(parameters));
    return *cachedRunSecret;
}

void useRunSecret(NoteSecret secret)
{
    CurrentPassword = secret.password();
    cachedRunSecret.emplace(std::move(secret));
}

bool isOlderFormChosen()
{
    return readBoolean(IniAccess("Main", "OlderForm", "False", false)).value_or(false);
}

// A wrong password fails to open one sealed value, the check value; a profile
// without one is checked against its notes, any of which will do.
bool opensProfileNotes(const NoteSecret &secret)
{
    const std::string check = ReadIni("Main", kKeyCheckEntry, {}, AppSettings.IniPath);
    if (!check.empty())
        return noteUnder(check, kKeyCheckEntry, secret).has_value();
    bool hasProtected = false;
    for (const auto &[key, value] : ReadIniSection("Days", AppSettings.IniPath)) {
        if (!isProtected(value))
            continue;
        hasProtected = true;
        if (noteUnder(value, key, secret))
            return true;
    }
    return !hasProtected;
}

bool AskPassword(UserPrompt &prompt)
{
    const std::optional<std::string> entered = prompt.askPassword(CurrentPassword);
    if (!entered || entered->empty())
        return false;
    CurrentPassword = *entered;
    CurrentPasswordStanding = PasswordStanding::Typed;
    return true;
}

std::string DecryptNote(const std::string &storedValue, UserPrompt &prompt,
                        const std::string &dayKey)
{
    if (storedValue.empty())
        return {};
    if (CurrentPassword.empty() && !AskPassword(prompt))
        return {};
    for (int attempt = 0;; ++attempt) {
        auto note = noteUnder(storedValue, dayKey, runSecret());
        trust(note.has_value());
        if (note) {
            if (attempt == 1)
                offerToSavePassword(prompt);
            offerToReseal(storedValue, prompt);
            return std::move(*note);
        }
        if (attempt == 1)
            break;
        AskPassword(prompt);
    }
    reportIncorrect(prompt);
    return {};
}

StoringSecret storingSecret(UserPrompt &prompt)
{
    Encipherment obtained;
    StoringSecret result;
    result.cause = obtainTrustedPassword(obtained, prompt);
    if (result.cause != SaveCause::Stored)
        return result;
    result.alongside = std::move(obtained.alongside);
    result.isOlderForm = isOlderFormChosen();
    result.secret =
        result.isOlderForm ? std::optional(runSecret()) : sealingSecret(result.alongside);
    if (!result.secret)
        result.cause = SaveCause::NoKey;
    return result;
}

std::optional<std::string> EncryptNote(const std::string &noteText, UserPrompt &prompt,
                                       const std::string &dayKey)
{
    return encipherNote(noteText, dayKey, prompt).value;
}

Encipherment encipherNote(const std::string &noteText, const std::string &dayKey,
                          UserPrompt &prompt)
{
    if (noteText.empty())
        return {};
    Encipherment result;
    const SaveCause obtained = obtainTrustedPassword(result, prompt);
    if (obtained == SaveCause::NoPassword)
        offerToTurnOffProtection(prompt);
    if (obtained != SaveCause::Stored)
        return {std::nullopt, obtained, {}};
    if (!isOlderFormChosen())
        return sealUnderRunSecret(noteText, dayKey, std::move(result));
    result.value = protectedValue(noteText, dayKey, runSecret(), true);
    if (!result.value) {
        reportMarkerClash(prompt);
        return {std::nullopt, SaveCause::NotEnciphered, {}};
    }
    return result;
}

} // namespace tamcal
