/*
 * Looks up texts by key and builds labels whose text a component fills in from the key.
 */
#include "gameplay/panels/PanelHelpers.h"

#include "engine/Engine.h"
#include "l10n/BaseLocText.h"
#include "l10n/Localizer.h"
#include "ui/Decor.h"

namespace Zorvik::GamePlay {

std::string LocalizedText(std::string_view key) {
    // Checked before the localiser is asked for, so a call without a running engine gets the key
    // back.
    if (!Engine::Engine::HasCurrent()) return std::string(key);
    const Localization::Localizer* localizer = Localization::Localizer::Instance();
    return localizer ? localizer->GetLocalizedValue(key) : std::string(key);
}

Engine::Label* AddLocalizedText(Engine::GameObject* parent, const std::string& name, std::string_view key,
                                Engine::Vec2 size, Engine::Vec2 offset, float fontSize, Engine::Color color,
                                bool bold) {
    Engine::Label* label = UI::AddText(parent, name, "", size, offset, fontSize, color, bold);
    label->autoSize = true;
    // Long translations may shrink to 60% of the asked size: 30 goes down to 18 at the least.
    label->minFontSize = fontSize * 0.6f;
    auto* localized = label->gameObject()->AddComponent<Localization::LocText>();
    localized->key = std::string(key);
    localized->text = label;
    return label;
}

}  // namespace Zorvik::GamePlay
