#pragma once

#include <vector>

#include "core/Enums.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Sprite.h"
#include "engine/Types.h"

namespace Zorvik::Art {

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

// The colour the match board gives a house.
Engine::Color HouseTint(Core::HouseColor color);

// The match board's face inside `board`: a golden frame around a 15 x 15 grid with the four yards and
// their token spots, the track, the coloured start squares and home columns, starred safe squares
// and the home triangles. Returns the grid object ("Board/Frame/Grid"); one grid unit is its width / 15.
Engine::GameObject* BuildGameBoardFace(Engine::GameObject* board);

// A token filling its object's rectangle: shadow, base, body, head and shine, standing on the bottom.
class TokenArt : public Engine::Graphic {
public:
    void Draw(Engine::DrawContext& context) override;
};

// A dashed ring with a soft glow inside, filling the rectangle: the mark of a token that may be chosen.
class SelectionRing : public Engine::Graphic {
public:
    int dashes = 12;

    void Draw(Engine::DrawContext& context) override;
};

// Six die faces, one to six pips, `pixels` square.
std::vector<Engine::SpritePtr> BuildDieFaces(int pixels);

}  // namespace Zorvik::Art
