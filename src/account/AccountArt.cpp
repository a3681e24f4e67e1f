/*
 * Builds the shared pieces of the account screens: localized labels and buttons, modal frames and
 * the one-time-code field. The builders create the widgets with plain or empty captions, and
 * Localize then attaches a component that ties a label to its key. Callers get raw pointers or a
 * frame and wire up the behaviour themselves.
 */
#include "account/AccountArt.h"

#include "engine/Graphic.h"
#include "engine/Image.h"
#include "l10n/BaseLocText.h"
#include "ui/Decor.h"

namespace Zorvik::Account {

// The text component is added to the label's own game object, so call this once per label. A null
// label is skipped.
void Localize(Engine::Label* label, const std::string& key, Localization::TextFormat options) {
    if (!label) return;
    auto* text = label->gameObject()->AddComponent<Localization::RichLocText>();
    text->key = key;
    text->options = options;
    text->text = Engine::Ref<Engine::Label>(label);
}

UI::Frame BuildModal(Engine::Scene& scene, const char* name, const std::string& titleKey,
                     const std::string& textKey, Engine::Vec2 panelSize, int sortingOrder) {
    Engine::GameObject* root = scene.CreateRoot(name);
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = sortingOrder;
    UI::Frame frame = UI::BuildFrame(root, name, panelSize);
    Localize(frame.title, titleKey);
    // An empty key leaves the body text as BuildFrame made it.
    if (!textKey.empty()) Localize(frame.text, textKey);
    return frame;
}

UI::CustomButton* BuildLocalizedButton(Engine::GameObject* panel, const char* name, const std::string& key,
                                       Engine::Color color, Engine::Vec2 offset, Engine::Vec2 size) {
    UI::CustomButton* button = UI::BuildButton(panel, name, "", color, offset, size);
    Localize(UI::Caption(*button), key);
    return button;
}

void AcceptDigitsOnly(Engine::InputField& field) {
    // Each character is judged alone, whatever its position: '7' comes back unchanged, while '-'
    // or a full-width digit gives 0 and is refused.
    field.onValidateInput = [](const std::string&, int, char32_t ch) -> char32_t {
        return ch >= U'0' && ch <= U'9' ? ch : 0;
    };
}

Engine::InputField* BuildCodeField(Engine::GameObject* parent, float width, Engine::Vec2 offset) {
    using UI::Body;
    using UI::Ink;
    Engine::GameObject* box = Engine::GameObject::Create("OtpField", parent);
    box->Rect().Center({width, 110}, offset);
    auto* image = box->AddComponent<Engine::Image>();
    image->shape = Engine::ImageShape::RoundedRect;
    image->cornerRadius = 22;
    image->color = Engine::Color::Rgb(0xf3effc);
    image->borderColor = UI::Gold;
    image->borderWidth = 4;
    auto* field = box->AddComponent<Engine::InputField>();
    field->contentType = Engine::InputField::ContentType::IntegerNumber;
    AcceptDigitsOnly(*field);
    field->characterLimit = 6;
    // Leaves 40 units of width and 20 of height around the text: a width of 400 gives a 360 by 90
    // text area in a 400 by 110 box.
    const Engine::Vec2 textSize{width - 40, 90};
    field->textComponent = UI::AddText(box, "Text", "", textSize, {0, 0}, 56, Ink, true);
    field->placeholder = UI::AddText(box, "Placeholder", "- - - -", textSize, {0, 0}, 48, Body, true);
    return field;
}

}  // namespace Zorvik::Account
