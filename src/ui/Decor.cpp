/*
 * Creates a centred child object carrying an image or a label, sets its look and returns the
 * component, so that a caller can adjust it further or keep a reference to it.
 */
#include "ui/Decor.h"

namespace Zorvik::UI {

Engine::Image* AddDecor(Engine::GameObject* parent, const std::string& name, Engine::Vec2 size,
                        Engine::Vec2 offset, Engine::Color color, Engine::ImageShape shape, float radius) {
    Engine::GameObject* object = Engine::GameObject::Create(name, parent);
    object->Rect().Center(size, offset);
    auto* image = object->AddComponent<Engine::Image>();
    image->color = color;
    image->shape = shape;
    image->cornerRadius = radius;
    image->raycastTarget = false;
    return image;
}

Engine::Label* AddText(Engine::GameObject* parent, const std::string& name, const std::string& text,
                       Engine::Vec2 size, Engine::Vec2 offset, float fontSize, Engine::Color color,
                       bool bold) {
    Engine::GameObject* object = Engine::GameObject::Create(name, parent);
    object->Rect().Center(size, offset);
    auto* label = object->AddComponent<Engine::Label>();
    // The text is set exactly as given. Hindi text that needs CharReplacerHindi must be converted
    // by the caller beforehand.
    label->SetText(text);
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    label->raycastTarget = false;
    return label;
}

}  // namespace Zorvik::UI
