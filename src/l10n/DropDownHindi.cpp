/*
 * Hands converted text to a label, and leaves it untouched while either reference is empty.
 */
#include "l10n/DropDownHindi.h"

namespace Zorvik::Localization {

void DropDownHindi::GetHindiText() {
    if (!hindiText || !hindiDropdown) return;
    hindiText->SetText(hindiDropdown->ConvertedValue());
}

}  // namespace Zorvik::Localization
