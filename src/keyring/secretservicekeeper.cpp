#include "keyring/secretservicekeeper.h"

#include "notes/cipher.h"

#include <libsecret/secret.h>

namespace {

const SecretSchema *passwordSchema()
{
    static const SecretSchema schema = {
        "io.github.tamcal.TamCal.Password",
        SECRET_SCHEMA_NONE,
        {{"profile", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &schema;
}

// The store's own words for what went wrong; nothing when nothing did.
std::optional<std::string> reasonOf(GError *error)
{
    if (!error)
        return std::nullopt;
    std::string reason = error->message;
    g_error_free(error);
    return reason;
}

} // namespace

std::optional<std::string> SecretServiceKeeper::unavailableReason()
{
    GError *error = nullptr;
    SecretService *service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (service)
        g_object_unref(service);
    return reasonOf(error);
}

std::optional<std::string> SecretServiceKeeper::keptPassword(const std::string &profile)
{
    GError *error = nullptr;
    gchar *password = secret_password_lookup_sync(passwordSchema(), nullptr, &error, "profile",
                                                  profile.c_str(), nullptr);
    if (error)
        g_error_free(error);
    if (!password)
        return std::nullopt;
    std::string kept = tamcal::HexCode(password, true);
    secret_password_free(password);
    return kept;
}

std::optional<std::string> SecretServiceKeeper::keep(const std::string &profile,
                                                     const std::string &password)
{
    GError *error = nullptr;
    const std::string label = "TamCal password for " + profile;
    const std::string hex = tamcal::HexCode(password, false);
    secret_password_store_sync(passwordSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                               hex.c_str(), nullptr, &error, "profile", profile.c_str(), nullptr);
    return reasonOf(error);
}

std::optional<std::string> SecretServiceKeeper::forget(const std::string &profile)
{
    GError *error = nullptr;
    secret_password_clear_sync(passwordSchema(), nullptr, &error, "profile", profile.c_str(),
                               nullptr);
    return reasonOf(error);
}
