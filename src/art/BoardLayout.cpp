/*
 * Turns route positions, base slots and track indices into points on the board grid. The geometry
 * is written once, for the top-left house, and Turn carries each point to the corner that is asked
 * for. Track indices count from the bottom-left start square, so TrackIndex and TrackCell must
 * keep that same origin.
 */
#include "art/BoardLayout.h"

#include <vector>

namespace Zorvik::Art {

namespace {

using Core::HouseColor;
using Engine::Vec2;

struct Cell {
    int column;
    int row;
};

// The shared track as the top-left house walks it, from its start square, clockwise.
std::vector<Cell> TopLeftTrack() {
    std::vector<Cell> cells;
    const auto run = [&cells](Cell from, int dc, int dr, int count) {
        for (int i = 0; i < count; ++i) cells.push_back({from.column + dc * i, from.row + dr * i});
    };
    // Index 0 is the start square (1, 6). The runs must add up to TrackLength, 52, with each
    // quarter 13 squares on: index 13 is (8, 1), the top-right start.
    run({1, 6}, 1, 0, 5);
    run({6, 5}, 0, -1, 6);
    run({7, 0}, 0, 0, 1);
    run({8, 0}, 0, 1, 6);
    run({9, 6}, 1, 0, 6);
    run({14, 7}, 0, 0, 1);
    run({14, 8}, -1, 0, 6);
    run({8, 9}, 0, 1, 6);
    run({7, 14}, 0, 0, 1);
    run({6, 14}, 0, -1, 6);
    run({5, 8}, -1, 0, 6);
    run({0, 7}, 0, 0, 1);
    // RouteCell stops at index 50, (0, 7), and turns into the home column, so only TrackCell
    // reaches this square.
    run({0, 6}, 0, 0, 1);
    return cells;
}

const std::vector<Cell>& Track() {
    static const std::vector<Cell> track = TopLeftTrack();
    return track;
}

// The top-left house's point, turned clockwise about the board's centre by a quarter per corner.
Vec2 Turn(Vec2 point, Corner corner) {
    // One quarter takes {1.5, 6.5} to {8.5, 1.5}.
    for (int i = 0; i < static_cast<int>(corner); ++i) point = {GridSize - point.y, point.x};
    return point;
}

Vec2 CentreOf(Cell cell) { return {cell.column + 0.5f, cell.row + 0.5f}; }

}  // namespace

Corner CornerOf(HouseColor color) {
    switch (color) {
        case HouseColor::Blue:
            return Corner::BottomLeft;
        case HouseColor::Green:
            return Corner::TopLeft;
        case HouseColor::Yellow:
            return Corner::BottomRight;
        // Violet and Orange share Red's corner.
        default:
            return Corner::TopRight;
    }
}

std::string_view ColorName(HouseColor color) {
    switch (color) {
        case HouseColor::Blue:
            return "Blue";
        case HouseColor::Green:
            return "Green";
        case HouseColor::Red:
            return "Red";
        case HouseColor::Yellow:
            return "Yellow";
        case HouseColor::Violet:
            return "Violet";
        case HouseColor::Orange:
            return "Orange";
    }
    return "Red";
}

Vec2 RouteCell(HouseColor color, int position) {
    // Positions below 1 keep the board's centre, which Turn leaves in place.
    Vec2 point{7.5f, 7.5f};
    if (position >= StartPosition && position <= LastTrackPosition)
        point = CentreOf(Track()[static_cast<std::size_t>(position - 1)]);
    else if (position > LastTrackPosition && position < HomePosition)
        point = CentreOf({position - LastTrackPosition, 7});
    else if (position >= HomePosition)
        point = {6.55f, 7.5f};
    return Turn(point, CornerOf(color));
}

Vec2 BaseSlotCell(HouseColor color, int slot) {
    static constexpr Vec2 Slots[4] = {{2, 2}, {4, 2}, {4, 4}, {2, 4}};
    return Turn(Slots[slot < 0 || slot > 3 ? 0 : slot], CornerOf(color));
}

Vec2 TrackCell(int trackIndex) {
    const auto index = static_cast<std::size_t>(((trackIndex % TrackLength) + TrackLength) % TrackLength);
    return Turn(CentreOf(Track()[index]), Corner::BottomLeft);
}

int TrackIndex(HouseColor color, int position) {
    if (position < StartPosition || position > LastTrackPosition) return -1;
    // Zero or negative: Green gives -3, so its start is 0 - 39, which wraps to 13. The second
    // remainder is needed because % keeps the minus sign.
    const int quarter = static_cast<int>(CornerOf(color)) - static_cast<int>(Corner::BottomLeft);
    return ((position - 1 + 13 * quarter) % TrackLength + TrackLength) % TrackLength;
}

}  // namespace Zorvik::Art
