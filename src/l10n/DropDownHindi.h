#pragma once

#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "l10n/CharReplacerHindi.h"

namespace Zorvik::Localization {

// Shows a dropdown's shaped caption on a separate label.
class DropDownHindi : public Engine::Component {
public:
    Engine::Ref<Engine::Label> hindiText;
    Engine::Ref<CharReplacerHindi> hindiDropdown;

    // Copies the dropdown shaper's last result into hindiText.
    void GetHindiText();
};

}  // namespace Zorvik::Localization
