#pragma once

#include "notes/passwordkeeper.h"

// Keeps passwords in the desktop's secret store through the Secret Service
// (GNOME Keyring, KWallet), one item per profile, labelled with its path. Each
// call asks the store anew, so a store started after the program is found.
// The password's bytes are kept as hex digits, since the store holds text.
class SecretServiceKeeper : public tamcal::PasswordKeeper
{
public:
    std::optional<std::string> unavailableReason() override;
    std::optional<std::string> keptPassword(const std::string &profile) override;
    std::optional<std::string> keep(const std::string &profile,
                                    const std::string &password) override;
    std::optional<std::string> forget(const std::string &profile) override;
};
