#include "l10n/DropDownHindi.h"

namespace Zorvik::Localization {

void DropDownHindi::GetHindiText() {
    if (!hinditext || !hindiDropdown) return;
    hinditext->SetText(hindiDropdown->Convertedvalue());
}

}  // namespace Zorvik::Localization
