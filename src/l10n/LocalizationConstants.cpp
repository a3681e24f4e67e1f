#include "l10n/LocalizationConstants.h"

#include "l10n/Localizer.h"

namespace Zorvik::Constants {

const char* LocalizationConstants::Pick(const char* english, const char* hindi) {
    return Localization::Localizer::IsHindi() ? hindi : english;
}

}  // namespace Zorvik::Constants
