/*
 * Chooses one text of a pair by the live localiser's language; without a localiser that is
 * English.
 */
#include "l10n/LocalizationConstants.h"

#include "l10n/CharReplacerHindi.h"
#include "l10n/Localizer.h"

namespace Zorvik::Localization {

const char* LocalizationConstants::Pick(const char* english, const char* hindi) {
    return Localizer::IsHindi() ? hindi : english;
}

std::string LocalizationConstants::PickShaped(const char* english, const char* hindi) {
    if (!Localizer::IsHindi()) return english;
    // IsHindi was true, so a live instance exists.
    return Localizer::Instance()->CharReplacer().UpdateHindiText(hindi);
}

}  // namespace Zorvik::Localization
