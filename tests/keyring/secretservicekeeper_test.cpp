#include "keyring/secretservicekeeper.h"

#include "notes/cipher.h"
#include "notes/password.h"
#include "profile/inifile.h"
#include "profile/settings.h"
#include "support/fakeprompt.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <string>

namespace tamcal::test {
namespace {

TEST(SecretStore, KeepsReplacesAndForgetsEachProfilesPassword)
{
    SecretServiceKeeper keeper;
    ASSERT_EQ(keeper.unavailableReason(), std::nullopt);
    const std::string first = "/home/me/tamcal.ini";
    const std::string second = "/home/me/other tamcal.ini";
    const std::string bytes = "p\xE4ss w\xF6rd\x01";
    EXPECT_EQ(keeper.keptPassword(first), std::nullopt);
    EXPECT_EQ(keeper.keep(first, "old"), std::nullopt);
    EXPECT_EQ(keeper.keep(first, bytes), std::nullopt);
    EXPECT_EQ(keeper.keep(second, "other"), std::nullopt);
    EXPECT_EQ(keeper.keptPassword(first), bytes) << "replaced, byte for byte";
    EXPECT_EQ(keeper.keptPassword(second), "other");
    EXPECT_EQ(keeper.forget(first), std::nullopt);
    EXPECT_EQ(keeper.keptPassword(first), std::nullopt);
    EXPECT_EQ(keeper.keptPassword(second), "other");
}

// The person's sequence across two runs: the password typed right at the second
// try, kept on "Yes"; the next run saves a note without any question and the
// profile never holds the password.
TEST(SecretStore, APasswordKeptInOneRunSavesInTheNext)
{
    SecretServiceKeeper keeper;
    KeptPasswords = &keeper;
    TempFolder folder;
    AppSettings = {};
    AppSettings.IniPath = folder.file("tamcal.ini");
    AppSettings.UsePass = true;
    ASSERT_TRUE(WriteIniBatch(
        {{"Main", "OlderForm", "True"}, {"Days", "07042004T", CryptText("Passnote", "Pass")}},
        AppSettings.IniPath));
    FakePrompt prompt;
    CurrentPassword = "wrong";
    AskSavePassword = true;
    prompt.passwords = {"Pass"};
    prompt.answers = {MsgAnswer::Yes};
    EXPECT_EQ(DecryptNote(CryptText("Passnote", "Pass"), prompt), "note");
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].title, "Save Password?");
    EXPECT_EQ(ReadIni("Main", "ping", "<absent>", AppSettings.IniPath), "<absent>");

    CurrentPassword.clear();
    prompt = {};
    EXPECT_EQ(EncryptNote("next", prompt), CryptText("Passnext", "Pass"));
    EXPECT_TRUE(prompt.passwordRequests.empty());
    EXPECT_EQ(keeper.forget(AppSettings.IniPath), std::nullopt);
    KeptPasswords = nullptr;
}

// Run without a session bus: the store's absence is told in its own words, and
// nothing is kept or found.
TEST(NoSecretStore, SaysWhyAndKeepsNothing)
{
    SecretServiceKeeper keeper;
    const auto reason = keeper.unavailableReason();
    ASSERT_TRUE(reason);
    EXPECT_FALSE(reason->empty());
    EXPECT_TRUE(keeper.keep("/p.ini", "pw"));
    EXPECT_EQ(keeper.keptPassword("/p.ini"), std::nullopt);
}

} // namespace
} // namespace tamcal::test
