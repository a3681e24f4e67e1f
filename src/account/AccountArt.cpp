#include "account/AccountArt.h"

#include "engine/Graphic.h"
#include "l10n/BaseLocText.h"

namespace Zorvik::Account {

void Localize(Engine::Label* label, const std::string& key, Localization::TextFormat options) {
    if (!label) return;
    auto* text = label->gameObject()->AddComponent<Localization::LocTextTMP>();
    text->key = key;
    text->options = options;
    text->text = Engine::Ref<Engine::Label>(label);
}

UI::PopupArt::Frame BuildModal(Engine::Scene& scene, const char* name, const std::string& titleKey,
                               const std::string& textKey, Engine::Vec2 panelSize, int sortingOrder) {
    Engine::GameObject* root = scene.CreateRoot(name);
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = sortingOrder;
    UI::PopupArt::Frame frame = UI::PopupArt::BuildFrame(root, name, panelSize);
    Localize(frame.title, titleKey);
    if (!textKey.empty()) Localize(frame.text, textKey);
    return frame;
}

UI::CustomButton* BuildLocalizedButton(Engine::GameObject* panel, const char* name, const std::string& key,
                                       Engine::Color color, Engine::Vec2 offset, Engine::Vec2 size) {
    UI::CustomButton* button = UI::PopupArt::BuildButton(panel, name, "", color, offset, size);
    Localize(UI::PopupArt::Caption(*button), key);
    return button;
}

}  // namespace Zorvik::Account
