#pragma once

#include "notes/passwordkeeper.h"

#include <map>
#include <optional>
#include <string>

namespace tamcal::test {

// A secret store in memory: kept passwords by profile path, or, when `reason`
// is set, a store that does not answer.
class FakeKeeper : public PasswordKeeper
{
public:
    std::map<std::string, std::string> kept;
    std::optional<std::string> reason;

    std::optional<std::string> unavailableReason() override { return reason; }

    std::optional<std::string> keptPassword(const std::string &profile) override
    {
        const auto found = kept.find(profile);
        if (reason || found == kept.end())
            return std::nullopt;
        return found->second;
    }

    std::optional<std::string> keep(const std::string &profile,
                                    const std::string &password) override
    {
        if (!reason)
            kept[profile] = password;
        return reason;
    }

    std::optional<std::string> forget(const std::string &profile) override
    {
        if (!reason)
            kept.erase(profile);
        return reason;
    }
};

} // namespace tamcal::test
