#include "notes/storedform.h"

#include "notes/cipher.h"

namespace tamcal {

// A sealed value starts with "S", which is no hex digit, so neither older form
// can start so; an older enciphered value is "737" and an odd number of hex
// digits; anything else, an even number of hex digits, is the plain form.
StoredForm storedFormOf(std::string_view value)
{
    if (value.starts_with(kSealedMarker))
        return StoredForm::Sealed;
    return isEncipheredForm(value) ? StoredForm::Older : StoredForm::Plain;
}

} // namespace tamcal
