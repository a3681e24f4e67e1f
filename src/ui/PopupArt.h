#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Types.h"
#include "ui/CustomButton.h"

namespace Zorvik::UI {

inline constexpr Engine::Color Ink = Engine::Color::Rgb(0x24104f);
inline constexpr Engine::Color Body = Engine::Color::Rgb(0x4d4766);
inline constexpr Engine::Color Gold = Engine::Color::Rgb(0xffc83d);
inline constexpr Engine::Color GoldEdge = Engine::Color::Rgb(0xb7791f);
inline constexpr Engine::Color Green = Engine::Color::Rgb(0x2ecc71);
inline constexpr Engine::Color Blue = Engine::Color::Rgb(0x1e88e5);
inline constexpr Engine::Color Red = Engine::Color::Rgb(0xff5a5f);

inline constexpr Engine::Vec2 PanelSize{600, 440};
inline constexpr Engine::Vec2 ButtonSize{300, 96};

// A modal popup: a dimmed full-screen backdrop that swallows taps, and on it a rounded card with a
// soft shadow, a title ribbon across its top edge and a wrapping text:
//   <name>/Panel/{Shadow, Card, Ribbon/Title, Text}
// The backdrop starts hidden. Buttons go on the panel.
struct Frame {
    Engine::GameObject* root = nullptr;
    Engine::GameObject* panel = nullptr;
    Engine::Label* title = nullptr;
    Engine::Label* text = nullptr;
};
Frame BuildFrame(Engine::GameObject* parent, const char* name, Engine::Vec2 panelSize = PanelSize);

// A rounded button with a darker lip under its face and a bold white caption:
//   <name>/{Lip, Face, Label}
CustomButton* BuildButton(Engine::GameObject* panel, const char* name, const std::string& caption,
                          Engine::Color color, Engine::Vec2 offset, Engine::Vec2 size = ButtonSize);
// Three dots lighting up in turn: something is awaited.
class WaitingDots : public Engine::Component {
public:
    float cyclesPerSecond = 1.2f;

protected:
    void Update() override;
};
// <name>/{Dot1, Dot2, Dot3} centred at offset.
Engine::GameObject* BuildWaitingDots(Engine::GameObject* panel, const char* name, Engine::Vec2 offset);

// The caption label of a button made by BuildButton.
Engine::Label* Caption(const CustomButton& button);

}  // namespace Zorvik::UI
