#pragma once

#include "notes/passwordkeeper.h"

#include <QString>

// The secret store as the program reaches it: its library is loaded at the
// first question, from beside the executable or from the installed library
// folder. Without it, no store answers and the reason says why.
class KeyringLoader : public tamcal::PasswordKeeper
{
public:
    std::optional<std::string> unavailableReason() override;
    std::optional<std::string> keptPassword(const std::string &profile) override;
    std::optional<std::string> keep(const std::string &profile,
                                    const std::string &password) override;
    std::optional<std::string> forget(const std::string &profile) override;

private:
    tamcal::PasswordKeeper *loaded();

    bool m_isTried = false;
    tamcal::PasswordKeeper *m_keeper = nullptr;
    QString m_error;
};
