#include "l10n/LocalizationConstants.h"

#include "l10n/CharReplacerHindi.h"
#include "l10n/Localizer.h"

namespace Zorvik::Constants {

const char* LocalizationConstants::Pick(const char* english, const char* hindi) {
    return Localization::Localizer::IsHindi() ? hindi : english;
}

std::string LocalizationConstants::PickShaped(const char* english, const char* hindi) {
    if (!Localization::Localizer::IsHindi()) return english;
    return Localization::Localizer::Instance()->CharReplacer().UpdateHindiText(hindi);
}

}  // namespace Zorvik::Constants
