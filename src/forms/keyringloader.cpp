/*
 * Loads the password keeper from a shared library at first use and passes each of the four
 * requests on to it. loaded() tries the library beside the executable, then the installed one, and
 * keeps either the keeper the library's entry returns or the joined load errors in m_error. Each
 * public method calls loaded() first. When there is no keeper, the result is that load error, or
 * no password in the case of keptPassword.
 */
#include "forms/keyringloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace {

using KeeperEntry = tamcal::PasswordKeeper *(*)();

} // namespace

tamcal::PasswordKeeper *KeyringLoader::loaded()
{
    // std::exchange sets the flag and returns its old value, so only the first call tries to load.
    // A failed load is never retried, and later calls return null at once.
    if (std::exchange(m_isTried, true))
        return m_keeper;
    const QDir folder(QCoreApplication::applicationDirPath());
    QStringList reasons;
    // The order matters: a library beside the executable wins over the installed one.
    for (const QString &candidate :
         {folder.filePath(TAMCAL_KEYRING_FILE), folder.filePath(TAMCAL_KEYRING_INSTALLED)}) {
        QLibrary library(candidate);
        // Once loaded, the library stays for the rest of the run.
        if (const auto entry = KeeperEntry(library.resolve("tamcal_password_keeper"))) {
            m_keeper = entry();
            return m_keeper;
        }
        // Each candidate's error is kept, so the final reason names why both paths failed.
        reasons << library.errorString();
    }
    m_error = "its library could not be loaded: " + reasons.join("; ");
    return nullptr;
}

std::optional<std::string> KeyringLoader::unavailableReason()
{
    return loaded() ? m_keeper->unavailableReason() : std::optional(m_error.toStdString());
}

std::optional<std::string> KeyringLoader::keptPassword(const std::string &profile)
{
    // Without a keeper there is simply no kept password rather than an error text.
    return loaded() ? m_keeper->keptPassword(profile) : std::nullopt;
}

std::optional<std::string> KeyringLoader::keep(const std::string &profile,
                                               const std::string &password)
{
    return loaded() ? m_keeper->keep(profile, password) : std::optional(m_error.toStdString());
}

std::optional<std::string> KeyringLoader::forget(const std::string &profile)
{
    return loaded() ? m_keeper->forget(profile) : std::optional(m_error.toStdString());
}
