/*
 * Expands one key list twice, into an array of names and into one getter per key, so the two stay
 * in step. Each getter looks up its text when called.
 */
#include "l10n/LocaliserKeyConstants.h"

#include <array>

#include "l10n/Localizer.h"

namespace Zorvik::Localization {

namespace {

#define ZORVIK_LOCALISER_KEY_NAME(key) std::string_view(#key),
constexpr std::array AllKeys = {ZORVIK_LOCALISER_KEYS(ZORVIK_LOCALISER_KEY_NAME)};
#undef ZORVIK_LOCALISER_KEY_NAME

}  // namespace

#define ZORVIK_LOCALISER_KEY_GETTER(key) \
    std::string LocaliserKeyConstants::key() { return Get(#key); }
ZORVIK_LOCALISER_KEYS(ZORVIK_LOCALISER_KEY_GETTER)
#undef ZORVIK_LOCALISER_KEY_GETTER

std::span<const std::string_view> LocaliserKeyConstants::Keys() { return AllKeys; }

std::string LocaliserKeyConstants::Get(std::string_view key) {
    // Instance may create a localiser here; null gives back the key itself.
    Localizer* localizer = Localizer::Instance();
    return localizer ? localizer->GetLocalizedValue(key) : std::string(key);
}

}  // namespace Zorvik::Localization
