/*
 * Builds the common look of the popups from rounded shapes and labels. Offsets are measured from
 * the parent's centre with y growing downwards, and parts are created back to front, so the order
 * of the calls matters. BuildFrame makes the hidden backdrop with its card, and BuildButton and
 * BuildWaitingDots add controls to the panel it returns. WaitingDots then animates the dots each
 * frame through the child objects it finds.
 */
#include "ui/PopupArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Image.h"
#include "engine/Time.h"
#include "ui/Decor.h"

namespace Zorvik::UI {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::ImageShape;
using Engine::Vec2;

constexpr float CardRadius = 36;
constexpr Vec2 RibbonSize{400, 84};

Image* AddShape(GameObject* parent, const char* name, Vec2 size, Vec2 offset, Color color, float radius) {
    return AddDecor(parent, name, size, offset, color, ImageShape::RoundedRect, radius);
}

Engine::Label* AddLabel(GameObject* parent, const char* name, Vec2 size, Vec2 offset, float fontSize,
                        Color color, bool bold) {
    GameObject* object = GameObject::Create(name, parent);
    object->Rect().Center(size, offset);
    auto* label = object->AddComponent<Engine::Label>();
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    label->autoSize = true;
    // Long text may shrink to 60 percent of its size, so a 40 point title goes down to 24.
    label->minFontSize = fontSize * 0.6f;
    return label;
}

// Layers of a faint dark shape spreading out below the card read as a soft shadow.
void AddShadow(GameObject* panel, Vec2 size) {
    GameObject* shadow = GameObject::Create("Shadow", panel);
    shadow->Rect().Stretch();
    constexpr struct {
        float spread;
        float alpha;
    } layers[] = {{36, 0.10f}, {22, 0.16f}, {10, 0.24f}};
    // Spread is the total growth, so 36 adds 18 on each side and the radius grows by the same 18,
    // from 36 to 54, which keeps the corners parallel to the card's. The widest layer is the
    // faintest and comes first.
    for (const auto& layer : layers)
        AddShape(shadow, "Layer", size + Vec2{layer.spread, layer.spread}, {0, 18},
                 Color::Rgb(0x05010f, layer.alpha), CardRadius + layer.spread / 2);
}

}  // namespace

Frame BuildFrame(GameObject* parent, const char* name, Vec2 panelSize) {
    Frame frame;
    frame.root = GameObject::Create(name, parent);
    frame.root->Rect().Stretch();
    auto* backdrop = frame.root->AddComponent<Image>();
    backdrop->color = Color::Rgb(0x07021a, 0.72f);

    frame.panel = GameObject::Create("Panel", frame.root);
    frame.panel->Rect().Center(panelSize);
    AddShadow(frame.panel, panelSize);
    Image* card = AddShape(frame.panel, "Card", panelSize, {}, Color::Rgb(0xfdfbff), CardRadius);
    card->borderColor = Gold;
    card->borderWidth = 5;
    // Taps on the card stay on the card instead of reaching the backdrop.
    card->raycastTarget = true;
    Image* inset =
        AddShape(frame.panel, "Inset", panelSize - Vec2{28, 28}, {}, Color::Clear(), CardRadius - 10);
    inset->borderColor = Color::Rgb(0xece4ff);
    inset->borderWidth = 2;

    // Centred on the card's top edge, so half of its 84 units stands above the card. A radius of
    // half the height gives it round ends.
    Image* ribbon =
        AddShape(frame.panel, "Ribbon", RibbonSize, {0, -panelSize.y / 2}, Gold, RibbonSize.y / 2);
    ribbon->borderColor = GoldEdge;
    ribbon->borderWidth = 4;
    frame.title = AddLabel(ribbon->gameObject(), "Title", RibbonSize - Vec2{40, 16}, {}, 40, Ink, true);

    // On the 440 high default card the text is 250 high and centred at -220 + 60 + 125 = -35. It
    // runs from -160 to 90, just above the default button, whose top is at 92. Changing these
    // margins or the button position can make them overlap.
    const Vec2 textSize{panelSize.x - 80, panelSize.y - 190};
    frame.text =
        AddLabel(frame.panel, "Text", textSize, {0, -panelSize.y / 2 + 60 + textSize.y / 2}, 32, Body, false);
    // Hiding the root hides backdrop and card together.
    frame.root->SetActive(false);
    return frame;
}

CustomButton* BuildButton(GameObject* panel, const char* name, const std::string& caption, Color color,
                          Vec2 offset, Vec2 size) {
    GameObject* object = GameObject::Create(name, panel);
    object->Rect().Center(size, offset);
    const float radius = size.y / 2;
    // The same size as the face but 7 units lower, so only a strip along the bottom stays visible.
    AddShape(object, "Lip", size, {0, 7}, Color::Lerp(color, Color::Black(), 0.35f), radius);
    Image* face = AddShape(object, "Face", size, {}, color, radius);
    face->borderColor = Color::Lerp(color, Color::White(), 0.35f);
    face->borderWidth = 3;
    // The face receives the taps, while CustomButton sits on its parent object.
    face->raycastTarget = true;
    Engine::Label* label = AddLabel(object, "Label", size - Vec2{32, 12}, {0, -2}, 38, Color::White(), true);
    label->SetText(caption);
    label->outlineColor = Color::Lerp(color, Color::Black(), 0.45f);
    label->outlineWidth = 2;
    return object->AddComponent<CustomButton>();
}

void WaitingDots::Update() {
    constexpr float Tau = 6.2831853f;
    // Unscaled time keeps the dots moving while game time is slowed or stopped.
    const double phase = Engine::Time::unscaledTime() * cyclesPerSecond;
    const std::size_t count = gameObject()->ChildCount();
    for (std::size_t i = 0; i < count; ++i) {
        auto* dot = gameObject()->Child(i)->GetComponent<Image>();
        if (!dot) continue;
        // Each dot lags the one before by an equal share of the cycle, a third with three dots.
        // The negative half of the wave is cut to 0, so a dot rests at alpha 0.3 for half the
        // cycle and peaks at 1.
        const double wave = std::sin(Tau * (phase - static_cast<double>(i) / static_cast<double>(count)));
        dot->color.a = 0.3f + 0.7f * static_cast<float>(std::max(0.0, wave));
    }
}

GameObject* BuildWaitingDots(GameObject* panel, const char* name, Vec2 offset) {
    constexpr float DotSize = 26;
    constexpr float Gap = 22;
    GameObject* dots = GameObject::Create(name, panel);
    // The row is 3 * 26 + 2 * 22 = 122 wide, with dot centres at -48, 0 and 48.
    dots->Rect().Center({3 * DotSize + 2 * Gap, DotSize}, offset);
    for (int i = 0; i < 3; ++i) {
        Image* dot = AddShape(dots, ("Dot" + std::to_string(i + 1)).c_str(), {DotSize, DotSize},
                              {(i - 1) * (DotSize + Gap), 0}, Blue, DotSize / 2);
        dot->shape = ImageShape::Circle;
    }
    dots->AddComponent<WaitingDots>();
    return dots;
}

Engine::Label* Caption(const CustomButton& button) {
    // Relies on the child name given in BuildButton; the result is null for a button without such
    // a child.
    GameObject* label = button.gameObject()->Find("Label");
    return label ? label->GetComponent<Engine::Label>() : nullptr;
}

}  // namespace Zorvik::UI
