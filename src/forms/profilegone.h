#pragma once

#include "profile/writeresult.h"

#include <optional>

namespace tamcal {
class UserPrompt;
}

// Whether a write failed because the profile was moved or deleted while the run went on.
bool isProfileGone(const std::optional<tamcal::WriteFailure> &failure);

// Tells the person that the profile has gone and offers to write it back as this
// run last read it (the default) or to save nothing; writes it back on the first.
// True when the profile stands again, so the write may be tried once more; a
// write-back that fails is told with its cause.
bool offerProfileWriteBack(tamcal::UserPrompt &prompt);
