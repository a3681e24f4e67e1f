/*
 * Draws a board emblem, a die and a pawn from plain shapes, without image files. Each builder
 * creates one parent object centred at the given offset and adds its parts from back to front,
 * shadow first. Nearly all measures are fractions of the given size, so the pictures scale as a
 * whole. The board is laid out on a 15 by 15 grid: houses in the corners, a cross of squares
 * between them and the triangles in the middle, all placed from the top-left corner.
 */
#include "scenes/BoardArt.h"

#include <array>
#include <string>

#include "engine/Image.h"
#include "engine/SpriteFactory.h"
#include "scenes/SplashArt.h"
#include "ui/Decor.h"

namespace Zorvik::Scenes {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::ImageShape;
using Engine::Vec2;

constexpr int BoardUnits = 15;
constexpr Color FrameColor = Color::Rgb(0xffc83d);
constexpr Color FrameEdge = Color::Rgb(0xb7791f);
constexpr Color SquareColor = Color::Rgb(0xfbfaff);
constexpr Color GridLine = Color::Rgb(0xc9c6d9);
constexpr Color Shadow = Color::Rgb(0x000000, 0.35f);

// A decorative image at a rectangle given from the parent's top-left corner.
Image* Place(GameObject* parent, const std::string& name, Engine::Rect rect, Color color,
             ImageShape shape = ImageShape::Rect, float radius = 0) {
    // The offset given here is empty because the anchors and pivot are moved to the top-left
    // corner below, and the position is then set against that corner. With both anchors on one
    // point the size stays fixed, whatever the parent's size.
    Image* image = UI::AddDecor(parent, name, rect.Size(), {}, color, shape, radius);
    auto& transform = image->gameObject()->Rect();
    transform.anchorMin = transform.anchorMax = transform.pivot = {0, 0};
    transform.anchoredPosition = {rect.x, rect.y};
    return image;
}

// Column and row name the house's top-left unit. A house is 6 units wide, so the far ones start at
// 9 to end at 15, leaving units 6 to 8 for the cross.
struct HouseArt {
    const char* name;
    Color color;
    int column;  // in board units
    int row;
};

constexpr std::array<HouseArt, 4> Houses{{
    {"RedHouse", RedHouse, 0, 0},
    {"GreenHouse", GreenHouse, 9, 0},
    {"YellowHouse", YellowHouse, 9, 9},
    {"BlueHouse", BlueHouse, 0, 9},
}};

void AddHouse(GameObject* board, const HouseArt& house, float unit) {
    const Engine::Rect area{house.column * unit, house.row * unit, 6 * unit, 6 * unit};
    GameObject* object = Place(board, house.name, area, house.color)->gameObject();
    Place(object, "Yard", {unit, unit, 4 * unit, 4 * unit}, SquareColor, ImageShape::RoundedRect,
          unit * 0.5f);
    const float spot = 1.3f * unit;
    // The middle of each quarter of the yard.
    const std::array<Vec2, 4> spots{{{2, 2}, {4, 2}, {4, 4}, {2, 4}}};
    // The yard covers units 1 to 5 of the house, so its quarters have their centres at 2 and 4.
    // Place wants a corner, hence the half spot taken off: a circle 1.3 units wide around 2 runs
    // from 1.35 to 2.65, and its neighbour starts at 3.35. The order is clockwise from the top
    // left.
    for (std::size_t i = 0; i < spots.size(); ++i) {
        Image* circle = Place(object, "Spot" + std::to_string(i + 1),
                              {spots[i].x * unit - spot / 2, spots[i].y * unit - spot / 2, spot, spot},
                              house.color, ImageShape::Circle);
        circle->borderColor = Color::Rgb(0x000000, 0.18f);
        circle->borderWidth = 1.5f;
    }
}

// The colour of the square at (column, row) of a cross arm: home columns and start squares carry
// their house's colour.
Color SquareColorAt(int column, int row) {
    // Each pair of tests is the one before it turned a quarter clockwise, (column, row) to (14 -
    // row, column). Green's start (8, 1) becomes yellow's (13, 8), then blue's (6, 13), then red's
    // (1, 6). A change to one house needs the same turn for the other three.
    if (column == 7 && row >= 1 && row <= 5) return GreenHouse;
    if (column == 8 && row == 1) return GreenHouse;
    if (row == 7 && column >= 9 && column <= 13) return YellowHouse;
    if (row == 8 && column == 13) return YellowHouse;
    if (column == 7 && row >= 9 && row <= 13) return BlueHouse;
    if (column == 6 && row == 13) return BlueHouse;
    if (row == 7 && column >= 1 && column <= 5) return RedHouse;
    if (row == 6 && column == 1) return RedHouse;
    return SquareColor;
}

// These four follow the same quarter turn, from (2, 8) to (6, 2), (12, 6) and (8, 12). None of
// them is a coloured square, so the grey star always lies on the plain colour.
bool IsSafeStar(int column, int row) {
    return (column == 2 && row == 8) || (column == 6 && row == 2) || (column == 12 && row == 6) ||
           (column == 8 && row == 12);
}

// True when exactly one of the two bands holds the square. (7, 2) is in the middle columns alone
// and counts; (7, 7) is in both and is left to the centre triangles. That makes 72 squares, 18 to
// an arm.
bool IsCrossSquare(int column, int row) {
    const bool middleColumns = column >= 6 && column <= 8;
    const bool middleRows = row >= 6 && row <= 8;
    return (middleColumns || middleRows) && !(middleColumns && middleRows);
}

void AddSquares(GameObject* board, float unit) {
    // Made once and shared by the four marks.
    const Engine::SpritePtr star = Engine::SpriteFactory::Star(64, Color::White(), 5, "safe-star");
    GameObject* squares =
        Place(board, "Squares", {0, 0, BoardUnits * unit, BoardUnits * unit}, Color::Clear())->gameObject();
    for (int row = 0; row < BoardUnits; ++row) {
        for (int column = 0; column < BoardUnits; ++column) {
            if (!IsCrossSquare(column, row)) continue;
            // The number is the square's index in the full grid, so names are unique but have
            // gaps: (8, 1) is Square23.
            Image* square = Place(squares, "Square" + std::to_string(row * BoardUnits + column),
                                  {column * unit, row * unit, unit, unit}, SquareColorAt(column, row));
            square->borderColor = GridLine;
            square->borderWidth = 1;
            if (!IsSafeStar(column, row)) continue;
            Image* mark = Place(square->gameObject(), "Star",
                                {unit * 0.15f, unit * 0.15f, unit * 0.7f, unit * 0.7f}, Color::Rgb(0x9e9ab5));
            mark->sprite = star;
        }
    }
}

}  // namespace

GameObject* BuildBoardEmblem(GameObject* parent, const char* name, float size, Vec2 offset) {
    GameObject* emblem = GameObject::Create(name, parent);
    emblem->Rect().Center({size, size}, offset);
    const float radius = size * 0.08f;
    UI::AddDecor(emblem, "Shadow", {size, size}, {0, size * 0.05f}, Shadow, ImageShape::RoundedRect, radius);
    Image* frame =
        UI::AddDecor(emblem, "Frame", {size, size}, {}, FrameColor, ImageShape::RoundedRect, radius);
    frame->borderColor = FrameEdge;
    frame->borderWidth = size * 0.012f;

    const float inset = size * 0.045f;
    const float boardSize = size - 2 * inset;
    // The unit comes from what the frame leaves over, not from the full size. For a size of 200
    // the inset is 9, the board 182 and the unit about 12.13, so a house is 72.8 wide.
    const float unit = boardSize / BoardUnits;
    GameObject* board =
        Place(frame->gameObject(), "Board", {inset, inset, boardSize, boardSize}, SquareColor)->gameObject();
    for (const HouseArt& house : Houses) AddHouse(board, house, unit);
    AddSquares(board, unit);
    GameObject* home = GameObject::Create("Home", board);
    // Anchored by hand in the same way as Place does it, because this object carries the triangles
    // instead of an image. It fills the 3 by 3 gap that IsCrossSquare leaves out.
    home->Rect().anchorMin = home->Rect().anchorMax = home->Rect().pivot = {0, 0};
    home->Rect().anchoredPosition = {6 * unit, 6 * unit};
    home->Rect().sizeDelta = {3 * unit, 3 * unit};
    auto* triangles = home->AddComponent<HomeTriangles>();
    // Listed clockwise from the top arm, matching the home columns that lead to the centre; this
    // is not the order of Houses, which begins with red.
    triangles->colors = {GreenHouse, YellowHouse, BlueHouse, RedHouse};
    triangles->raycastTarget = false;
    return emblem;
}

GameObject* BuildDie(GameObject* parent, const char* name, float size, Vec2 offset, float degrees, int face) {
    GameObject* die = GameObject::Create(name, parent);
    die->Rect().Center({size, size}, offset);
    // Set on the parent of shadow, body and pips, so they turn together and the pips keep their
    // places on the body.
    die->Rect().rotation = degrees;
    const float radius = size * 0.2f;
    UI::AddDecor(die, "Shadow", {size, size}, {size * 0.04f, size * 0.08f}, Shadow, ImageShape::RoundedRect,
                 radius);
    Image* body =
        UI::AddDecor(die, "Body", {size, size}, {}, Color::Rgb(0xffffff), ImageShape::RoundedRect, radius);
    body->borderColor = Color::Rgb(0xd8d4e8);
    body->borderWidth = size * 0.04f;
    // Pip positions on a 3 x 3 grid, -1..1 from the centre.
    static constexpr std::array<std::array<Vec2, 6>, 6> Pips{{
        {{{0, 0}}},
        {{{-1, -1}, {1, 1}}},
        {{{-1, -1}, {0, 0}, {1, 1}}},
        {{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}},
        {{{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}}},
        {{{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}}},
    }};
    // A face out of range is clamped, 0 to 1 and 9 to 6, which keeps the table index valid. Rows
    // with fewer than six pips are padded with zero vectors, so the loop must stop at this count
    // or extra pips would appear in the centre.
    const int shown = face < 1 ? 1 : (face > 6 ? 6 : face);
    const float pip = size * 0.18f;
    for (int i = 0; i < shown; ++i) {
        const Vec2 at =
            Pips[static_cast<std::size_t>(shown - 1)][static_cast<std::size_t>(i)] * (size * 0.27f);
        UI::AddDecor(body->gameObject(), "Pip" + std::to_string(i + 1), {pip, pip}, at, Color::Rgb(0x2b1d52),
                     ImageShape::Circle);
    }
    return die;
}

// The parts overlap so that no gap shows. For a height of 100 the head covers y -48 to -6, the
// body -21 to 37 and the base 25 to 47. The shadow ends at 53, 3 below the object's own box, so a
// tight layout should allow for it.
GameObject* BuildPawn(GameObject* parent, const char* name, Color color, float height, Vec2 offset) {
    GameObject* pawn = GameObject::Create(name, parent);
    pawn->Rect().Center({height * 0.8f, height}, offset);
    const Color edge = Color::Lerp(color, Color::Black(), 0.35f);
    UI::AddDecor(pawn, "Shadow", {height * 0.72f, height * 0.2f}, {0, height * 0.43f}, Shadow,
                 ImageShape::Circle);
    Image* base = UI::AddDecor(pawn, "Base", {height * 0.6f, height * 0.22f}, {0, height * 0.36f}, edge,
                               ImageShape::Circle);
    base->raycastTarget = false;
    Image* body = UI::AddDecor(pawn, "Body", {height * 0.5f, height * 0.58f}, {0, height * 0.08f}, color,
                               ImageShape::RoundedRect, height * 0.22f);
    body->borderColor = edge;
    body->borderWidth = height * 0.03f;
    Image* head = UI::AddDecor(pawn, "Head", {height * 0.42f, height * 0.42f}, {0, -height * 0.27f}, color,
                               ImageShape::Circle);
    head->borderColor = edge;
    head->borderWidth = height * 0.03f;
    UI::AddDecor(pawn, "Shine", {height * 0.12f, height * 0.12f}, {-height * 0.07f, -height * 0.34f},
                 Color::Rgb(0xffffff, 0.75f), ImageShape::Circle);
    return pawn;
}

}  // namespace Zorvik::Scenes
