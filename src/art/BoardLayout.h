#pragma once

#include <array>
#include <string_view>

#include "core/Enums.h"
#include "engine/Types.h"

namespace Zorvik::Art {

// Positions of a token on its own house's route: 0 its base slot, 1 the start square, 57 home.
inline constexpr int BasePosition = 0;
inline constexpr int StartPosition = 1;
inline constexpr int HomePosition = 57;
// The last square of the shared track a house walks; 52 … 56 are its home column.
inline constexpr int LastTrackPosition = 51;
inline constexpr int TrackLength = 52;
inline constexpr int GridSize = 15;

inline constexpr std::array<int, 9> SafeZone4Player{0, 1, 9, 14, 22, 27, 35, 40, 48};

// Corner of the board each house sits in, counted clockwise from the top-left; seats run clockwise
// Blue → Green → Red → Yellow, so the local blue house sits bottom-left.
enum class Corner { TopLeft = 0, TopRight = 1, BottomRight = 2, BottomLeft = 3 };

Corner CornerOf(Core::HouseColor color);
std::string_view ColorName(Core::HouseColor color);

// Centre of the square of `position` (1 … 57) on the house's route, in board grid units (0 … 15 from
// the board's top-left corner). Home (57) is the house's piece of the centre triangle.
Engine::Vec2 RouteCell(Core::HouseColor color, int position);
// Centre of base slot `slot` (0 … 3) in grid units.
Engine::Vec2 BaseSlotCell(Core::HouseColor color, int slot);
// Centre of the shared track's square with this index (0 … 51, from the blue start square), in grid units.
Engine::Vec2 TrackCell(int trackIndex);
// Index 0 … 51 of a route position 1 … 51 on the shared track, counted from the blue start square;
// -1 for base, home column and home.
int TrackIndex(Core::HouseColor color, int position);

}  // namespace Zorvik::Art
