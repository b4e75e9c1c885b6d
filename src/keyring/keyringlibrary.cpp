// The entry of the secret store's library, which the program loads the first
// time a kept password is looked for, so that its libraries never slow the start.

#include "keyring/secretservicekeeper.h"

extern "C" __attribute__((visibility("default"))) tamcal::PasswordKeeper *tamcal_password_keeper()
{
    static SecretServiceKeeper keeper;
    return &keeper;
}
