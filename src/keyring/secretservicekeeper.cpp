/*
 * Keeps each profile's password in the desktop's secret store through libsecret's blocking calls,
 * all under one schema whose only attribute is the profile. A password goes in as the hex text
 * hexOf makes and comes back through bytesOf, which refuses any text not in that form. Store
 * errors become their message through reasonOf, which also frees the GError; a returned nothing
 * means the call succeeded.
 */
#include "keyring/secretservicekeeper.h"

#include <libsecret/secret.h>

#include <cstring>
#include <string_view>

namespace {

const SecretSchema *passwordSchema()
{
    // Built once on the first call and shared by every call after it; the attribute list ends with
    // an entry whose name is null.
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

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Two uppercase digits per byte, high half first: the byte 0x3A becomes "3A", so the text is twice
// the password's length.
std::string hexOf(const std::string &bytes)
{
    std::string hex;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kHexDigits[byte >> 4];
        hex += kHexDigits[byte & 0x0F];
    }
    return hex;
}

// Nothing when the kept text is not the hex this library writes.
std::optional<std::string> bytesOf(std::string_view hex)
{
    std::string bytes;
    // Pairs are read from the start, and lowercase digits are refused. strchr also matches the
    // terminating null of kHexDigits, which the *high and *low tests refuse. "3A" gives 3 * 16 +
    // 10 = 58.
    for (std::size_t pos = 0; pos + 1 < hex.size(); pos += 2) {
        const char *high = std::strchr(kHexDigits, hex[pos]);
        const char *low = std::strchr(kHexDigits, hex[pos + 1]);
        if (!high || !low || !*high || !*low)
            return std::nullopt;
        bytes += static_cast<char>((high - kHexDigits) * 16 + (low - kHexDigits));
    }
    // A last lone digit is skipped by the loop, so odd lengths are refused here.
    if (hex.size() % 2 != 0)
        return std::nullopt;
    return bytes;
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
    // Only whether the service can be reached matters, so the service object is released at once.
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
    // A lookup error is dropped, not reported: the caller sees the same nothing as for no kept
    // password.
    if (error)
        g_error_free(error);
    if (!password)
        return std::nullopt;
    // A kept text not in this library's hex form counts as no password.
    const std::optional<std::string> kept = bytesOf(password);
    secret_password_free(password);
    return kept;
}

std::optional<std::string> SecretServiceKeeper::keep(const std::string &profile,
                                                     const std::string &password)
{
    GError *error = nullptr;
    const std::string label = "TamCal password for " + profile;
    const std::string hex = hexOf(password);
    secret_password_store_sync(passwordSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                               hex.c_str(), nullptr, &error, "profile", profile.c_str(), nullptr);
    return reasonOf(error);
}

std::optional<std::string> SecretServiceKeeper::forget(const std::string &profile)
{
    GError *error = nullptr;
    // Removes what the store holds under this profile's attribute.
    secret_password_clear_sync(passwordSchema(), nullptr, &error, "profile", profile.c_str(),
                               nullptr);
    return reasonOf(error);
}
