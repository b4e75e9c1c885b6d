#pragma once

#include <optional>
#include <string>

namespace tamcal {

// The desktop's store of secrets, where a password the person asked to keep
// lives instead of the profile, labelled with the profile's path. The program
// sets KeptPasswords to its implementation; without one nothing is kept.
class PasswordKeeper
{
public:
    virtual ~PasswordKeeper() = default;
    // Why no store answers, in plain words; nothing when one does.
    virtual std::optional<std::string> unavailableReason() = 0;
    // The password kept for the profile; nothing when none is or no store answers.
    virtual std::optional<std::string> keptPassword(const std::string &profile) = 0;
    // Keeps the password for the profile in place of any kept before; the reason
    // when it could not.
    virtual std::optional<std::string> keep(const std::string &profile,
                                            const std::string &password) = 0;
    // Removes the profile's kept password; the reason when it could not.
    virtual std::optional<std::string> forget(const std::string &profile) = 0;
};

inline PasswordKeeper *KeptPasswords = nullptr;

} // namespace tamcal
