#pragma once

#include "notes/saveresult.h"

#include "notes/notesecret.h"
#include "profile/inichange.h"

#include <optional>
#include <string>
#include <vector>

namespace tamcal {

class UserPrompt;

// The password of this run: empty at start, never cleared once set.
inline std::string CurrentPassword;
// The offer to keep the password may still be made this run.
inline bool AskSavePassword = false;
// The offer to seal the notes still kept in the older form may still be made this run.
inline bool AskResealNotes = false;

// What is known of CurrentPassword. Only a trusted password enciphers a note:
// one that opened a stored note, was given twice for a profile without any, or
// was kept from an earlier run and passed the same check.
enum class PasswordStanding {
    Trusted,
    Typed,    // given in the dialog and not yet checked against a stored note
    Rejected, // failed a check in this run
};
inline PasswordStanding CurrentPasswordStanding = PasswordStanding::Trusted;

// CurrentPassword with the key parameters of the profile as it stands; the key
// is derived once for each password and parameters of the run. The reference
// holds until the next call.
const NoteSecret &runSecret();
// Makes `secret`, whose key may be derived already, the secret of the run.
void useRunSecret(NoteSecret secret);

// Whether the person chose to keep protected notes in the form older versions
// read ("OlderForm" of section Main).
bool isOlderFormChosen();

// Whether the password opens the profile's protected notes: the sealed check
// value when there is one, else one stored note. True for a profile without any.
bool opensProfileNotes(const NoteSecret &secret);

// Asks for the password through the prompt; OK replaces CurrentPassword (and
// makes it a typed one), Cancel leaves it as it was. Returns whether one was given.
bool AskPassword(UserPrompt &prompt);

// The note behind a protected stored value of the day `dayKey`, or empty text
// when no password was given or it does not fit.
std::string DecryptNote(const std::string &storedValue, UserPrompt &prompt,
                        const std::string &dayKey = {});

// The protected form of the note, or nothing when the note is empty or cannot
// be enciphered (the person has been told).
std::optional<std::string> EncryptNote(const std::string &noteText, UserPrompt &prompt,
                                       const std::string &dayKey = {});

// EncryptNote with the reason when there is nothing to store, and the entries of
// section Main that must change in the same write: new key parameters with their
// check value, or a kept password that leaves the profile.
struct Encipherment
{
    std::optional<std::string> value;
    SaveCause cause = SaveCause::Stored;
    std::vector<IniChange> alongside;
};
Encipherment encipherNote(const std::string &noteText, const std::string &dayKey,
                          UserPrompt &prompt);

// The secret under which notes of this profile are stored now, obtained as a
// save obtains it (the password asked for and checked when it must be), with
// the entries of section Main to write alongside: a kept password leaving the
// profile, new key parameters and their check value for the first sealed note.
struct StoringSecret
{
    std::optional<NoteSecret> secret;
    bool isOlderForm = false;
    SaveCause cause = SaveCause::Stored;
    std::vector<IniChange> alongside;
};
StoringSecret storingSecret(UserPrompt &prompt);

} // namespace tamcal
