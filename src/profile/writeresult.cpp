/*
 * Turns a WriteFailure into one sentence for the person. describe picks one of three shapes by the
 * step: Entry and Gone get wording of their own, and every other step names what was being done
 * through stepWords and why it failed through reasonWords. reasonWords puts plain words in place
 * of the system's text for a lock that would block and for Entry, which has no error number; any
 * other cause comes from fileErrorText.
 */
#include "profile/writeresult.h"

#include "profile/safefile.h"

#include <cerrno>

namespace tamcal {

namespace {

std::string stepWords(const WriteFailure &failure)
{
    switch (failure.step) {
    case WriteStep::Entry:
        return "the text would not stay on one line";
    case WriteStep::Read:
        return "reading it";
    case WriteStep::Access:
        return "checking that it may be replaced";
    case WriteStep::Lock:
        return "locking it through " + failure.file;
    case WriteStep::Temporary:
        return "creating the new file " + failure.file;
    case WriteStep::Write:
        return "writing the new file " + failure.file;
    case WriteStep::Flush:
        return "putting the new file " + failure.file + " on the disk";
    case WriteStep::Rename:
        return "putting the new file " + failure.file + " in its place";
    // describe handles Gone and Entry itself and never calls this for them.
    case WriteStep::Gone:
        return {};
    }
    // Reached only for a value outside the listed steps.
    return {};
}

std::string reasonWords(const WriteFailure &failure)
{
    // A lock that would block means another copy holds it, which says more than the system's text
    // for that error.
    if (failure.step == WriteStep::Lock && failure.error == EWOULDBLOCK)
        return "another program is writing the profile";
    if (failure.step == WriteStep::Entry)
        return "a line break cannot be kept in the profile";
    return fileErrorText(failure.error);
}

} // namespace

std::string describe(const WriteFailure &failure)
{
    if (failure.step == WriteStep::Entry)
        return "The profile " + failure.profile + " was not changed: " + reasonWords(failure) + ".";
    if (failure.step == WriteStep::Gone)
        return "The profile " + failure.profile +
               " has gone: it was moved or deleted while the program ran. Nothing was written, "
               "so that no new profile holding this change alone takes its place.";
    return "The profile " + failure.profile + " could not be written (" + stepWords(failure) +
           "): " + reasonWords(failure) + ".";
}

} // namespace tamcal
