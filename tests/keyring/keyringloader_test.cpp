// The program's way to the secret store: its library loaded from beside the
// executable at the first question. This test program sits in the program's
// folder, where the library is built.
#include "forms/keyringloader.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

TEST(KeyringLoader, LoadsTheLibraryBesideTheProgramAtTheFirstQuestion)
{
    KeyringLoader keeper;
    const std::string profile = "/home/me/loaded tamcal.ini";
    ASSERT_EQ(keeper.unavailableReason(), std::nullopt);
    EXPECT_EQ(keeper.keep(profile, "pw"), std::nullopt);
    EXPECT_EQ(keeper.keptPassword(profile), "pw");
    EXPECT_EQ(keeper.forget(profile), std::nullopt);
    EXPECT_EQ(keeper.keptPassword(profile), std::nullopt);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
