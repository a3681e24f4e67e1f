#pragma once

#include "engine/GameObject.h"
#include "engine/Types.h"

namespace Zorvik::Scenes {

// House colours of the art, in board order: top-left, top-right, bottom-right, bottom-left.
inline constexpr Engine::Color RedHouse = Engine::Color::Rgb(0xe53935);
inline constexpr Engine::Color GreenHouse = Engine::Color::Rgb(0x2fb344);
inline constexpr Engine::Color YellowHouse = Engine::Color::Rgb(0xfbc02d);
inline constexpr Engine::Color BlueHouse = Engine::Color::Rgb(0x1e88e5);

// A small picture of a board in a golden frame: four houses with their token spots, the cross of
// squares with the home columns and safe stars, and the centre triangles. Decoration only.
Engine::GameObject* BuildBoardEmblem(Engine::GameObject* parent, const char* name, float size,
                                     Engine::Vec2 offset);

// A white die showing `face` pips, turned by `degrees`, with a soft shadow.
Engine::GameObject* BuildDie(Engine::GameObject* parent, const char* name, float size, Engine::Vec2 offset,
                             float degrees, int face);

// A token: base, body, head and a highlight, `height` tall.
Engine::GameObject* BuildPawn(Engine::GameObject* parent, const char* name, Engine::Color color, float height,
                              Engine::Vec2 offset);

}  // namespace Zorvik::Scenes
