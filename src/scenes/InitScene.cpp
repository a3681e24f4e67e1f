#include "scenes/InitScene.h"

#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Label.h"

namespace Zorvik::Scenes {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Label;

constexpr Color Background = Color::Rgb(0x0b3d2e);
constexpr Color TitleColor = Color::Rgb(0xffffff);
constexpr Color SubtitleColor = Color::Rgb(0xcfe8d5);

Label* AddLabel(GameObject* parent, const char* name, const char* text, float fontSize, Engine::Vec2 size,
                Engine::Vec2 offset) {
    GameObject* object = GameObject::Create(name, parent);
    object->Rect().Center(size, offset);
    auto* label = object->AddComponent<Label>();
    label->SetText(text);
    label->fontSize = fontSize;
    return label;
}

}  // namespace

void BuildInitScene(Engine::Scene& scene) {
    GameObject* root = scene.CreateRoot("InitCanvas");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>();

    GameObject* background = GameObject::Create("Background", root);
    background->Rect().Stretch();
    auto* image = background->AddComponent<Engine::Image>();
    image->color = Background;
    // Decoration: never the target of a tap.
    image->raycastTarget = false;

    Label* title = AddLabel(root, "Title", "Ludo", 144, {600, 180}, {0, -60});
    title->bold = true;
    title->color = TitleColor;
    title->outlineColor = Color::Rgb(0x06261c);
    title->outlineWidth = 4;

    Label* subtitle = AddLabel(root, "Subtitle", "Online tournaments", 40, {600, 60}, {0, 70});
    subtitle->color = SubtitleColor;
}

}  // namespace Zorvik::Scenes
