#pragma once

#include "notes/notesecret.h"
#include "profile/writeresult.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tamcal {

class UserPrompt;

// Called now and then while notes are converted: how many of `total` are done;
// last with `done` equal to `total` once the conversion is over, whatever came of it.
using ConversionProgress = std::function<void(std::size_t done, std::size_t total)>;

// What converting the stored notes came to. `written` fails when the profile
// could not be replaced; then it holds every note as before.
struct Conversion
{
    WriteResult written;
    std::size_t converted = 0;                               // notes now in the new form
    std::vector<std::chrono::year_month_day> unreadableDays; // left as they were, oldest first
    bool isRefused = false; // `from` opens none of the enciphered notes: nothing written
};

// Rewrites every note of section Days in one replacement of the profile: each
// one opened under `from` (or `to`), or read from the plain form, is stored
// protected under `to` (sealed, or in the older form when the person chose it),
// or in the plain form when there is no `to`. UsePass, the key parameters and
// their check value are written to match, and a password kept in the profile
// is removed. Notes that open under neither stay as they are. Keeps the
// password, its key and UsePass of this run in step when the profile took it.
// A given `olderForm` is the form to write, kept in Main in the same write.
Conversion convertNotes(const NoteSecret &from, const std::optional<NoteSecret> &to,
                        const ConversionProgress &progress = {},
                        std::optional<bool> olderForm = {});
// The same for passwords: `from` with the profile's key parameters, `to` with
// new ones; an empty one means the plain form.
Conversion convertNotes(const std::string &from, const std::string &to,
                        const ConversionProgress &progress = {});

// The secret new protection takes: a new salt at the profile's costs, or none
// needed for the older form.
NoteSecret newProtection(const std::string &password, bool isOlderForm);

// The three changes of protection the settings window offers. Each asks what it
// needs through the prompt, converts the notes and tells the person what came of
// it. True when the profile now holds the notes in their new form.
bool turnProtectionOn(UserPrompt &prompt, const ConversionProgress &progress = {});
bool turnProtectionOff(UserPrompt &prompt, const ConversionProgress &progress = {});
bool changePassword(UserPrompt &prompt, const ConversionProgress &progress = {});
// Keeps the person's choice of the older form for protected notes. While
// protection is on, the password in use is asked first and every note is stored
// again in the chosen form, in the write that keeps the choice. True when the
// profile now holds the choice.
bool chooseProtectedForm(bool isOlderForm, UserPrompt &prompt,
                         const ConversionProgress &progress = {});
// Keeps the choice alone, converting nothing; the person is told when it fails.
bool keepOlderFormChoice(bool isOlderForm, UserPrompt &prompt);
// Stores every note again under the password of the run, in the form chosen
// now, after the day's safety copy; tells the person what came of it.
bool resealNotes(UserPrompt &prompt, const ConversionProgress &progress = {});

} // namespace tamcal
