/*
 * Makes the board, dice and pieces out of code instead of picture files, in three ways. The
 * emblem, die, pawn and game board are trees of decorative images, sized as fractions of one
 * length so that they scale as a whole. Tokens and selection rings build a mesh anew on each draw,
 * and die faces are computed pixel by pixel into sprites. The emblem takes its squares from tables
 * and tests written here, while the game board asks the layout functions for its cells, so a
 * change of layout must be made in both places.
 */
#include "art/BoardArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "art/BoardLayout.h"
#include "art/SplashArt.h"
#include "engine/Image.h"
#include "engine/Shapes.h"
#include "engine/SpriteFactory.h"
#include "ui/Decor.h"

namespace Zorvik::Art {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::ImageShape;
using Engine::Vec2;

// Two houses of 6 units with a cross arm of 3 between them: 6 + 3 + 6 = 15.
constexpr int BoardUnits = 15;
constexpr Color FrameColor = Color::Rgb(0xffc83d);
constexpr Color FrameEdge = Color::Rgb(0xb7791f);
constexpr Color SquareColor = Color::Rgb(0xfbfaff);
constexpr Color GridLine = Color::Rgb(0xc9c6d9);
constexpr Color Shadow = Color::Rgb(0x000000, 0.35f);

// A decorative image at a rectangle given from the parent's top-left corner.
Image* Place(GameObject* parent, const std::string& name, Engine::Rect rect, Color color,
             ImageShape shape = ImageShape::Rect, float radius = 0) {
    Image* image = UI::AddDecor(parent, name, rect.Size(), {}, color, shape, radius);
    auto& transform = image->gameObject()->Rect();
    // Anchors and pivot all move to one corner, so the position set next is simply the rectangle's
    // own x and y. Without this the offset would count from the parent's centre.
    transform.anchorMin = transform.anchorMax = transform.pivot = {0, 0};
    transform.anchoredPosition = {rect.x, rect.y};
    return image;
}

struct HouseArt {
    const char* name;
    Color color;
    int column;  // in board units
    int row;
};

// Clockwise from the top left. Starting at 0 or 9 and covering 6 units, the houses leave columns
// and rows 6 to 8 free for the cross.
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
    // The yard runs from unit 1 to unit 5 of the house, so its quarters are centred on 2 and 4. A
    // circle of 1.3 units spans 1.35 to 2.65 there, and the next one begins at 3.35.
    const float spot = 1.3f * unit;
    // The middle of each quarter of the yard.
    const std::array<Vec2, 4> spots{{{2, 2}, {4, 2}, {4, 4}, {2, 4}}};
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
    // Lanes cover 1 to 5 or 9 to 13, which leaves the outermost square of each middle line, such
    // as (7, 0), plain. Each start square lies beside the outer end of its own lane: (8, 1) next
    // to (7, 1), (13, 8) next to (13, 7).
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

// The four squares are quarter turns of one another about the centre (7, 7), where (column, row)
// becomes (14 - row, column): (2, 8) gives (6, 2), then (12, 6), then (8, 12). Moving one means
// moving all four.
bool IsSafeStar(int column, int row) {
    return (column == 2 && row == 8) || (column == 6 && row == 2) || (column == 12 && row == 6) ||
           (column == 8 && row == 12);
}

// In exactly one of the two middle bands: squares in both belong to the home in the centre,
// squares in neither to a house. That leaves 72 of the 225 squares.
bool IsCrossSquare(int column, int row) {
    const bool middleColumns = column >= 6 && column <= 8;
    const bool middleRows = row >= 6 && row <= 8;
    return (middleColumns || middleRows) && !(middleColumns && middleRows);
}

void AddSquares(GameObject* board, float unit) {
    const Engine::SpritePtr star = Engine::SpriteFactory::Star(64, Color::White(), 5, "safe-star");
    // A transparent container as large as the board, so the squares inside it can use board
    // coordinates unchanged.
    GameObject* squares =
        Place(board, "Squares", {0, 0, BoardUnits * unit, BoardUnits * unit}, Color::Clear())->gameObject();
    for (int row = 0; row < BoardUnits; ++row) {
        for (int column = 0; column < BoardUnits; ++column) {
            if (!IsCrossSquare(column, row)) continue;
            // The number counts every square of the full grid, drawn or not, so the names have
            // gaps: column 6, row 2 is Square36.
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

// Returns the outer object, whose children carry the shadow and the frame. The board sits inside
// the frame, so its inset counts from the frame's corner: a size of 300 gives an inset of 13.5, a
// board of 273 and a unit of 18.2.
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
    const float unit = boardSize / BoardUnits;
    GameObject* board =
        Place(frame->gameObject(), "Board", {inset, inset, boardSize, boardSize}, SquareColor)->gameObject();
    for (const HouseArt& house : Houses) AddHouse(board, house, unit);
    AddSquares(board, unit);
    // The home holds a component of its own instead of an image, so Place cannot build it and its
    // corner anchors are set by hand. It fills the 3 by 3 units the cross squares leave open.
    GameObject* home = GameObject::Create("Home", board);
    home->Rect().anchorMin = home->Rect().anchorMax = home->Rect().pivot = {0, 0};
    home->Rect().anchoredPosition = {6 * unit, 6 * unit};
    home->Rect().sizeDelta = {3 * unit, 3 * unit};
    auto* triangles = home->AddComponent<HomeTriangles>();
    // The order follows the home lanes clockwise from the top: green comes from above, yellow from
    // the right, blue from below and red from the left. It has to match the lanes in
    // SquareColorAt.
    triangles->colors = {GreenHouse, YellowHouse, BlueHouse, RedHouse};
    triangles->raycastTarget = false;
    return emblem;
}

GameObject* BuildDie(GameObject* parent, const char* name, float size, Vec2 offset, float degrees, int face) {
    GameObject* die = GameObject::Create(name, parent);
    die->Rect().Center({size, size}, offset);
    // Set on the parent object, so the shadow, body and pips turn together.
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
    // Out-of-range faces are pulled to the nearest one, 0 to 1 and 9 to 6, because the face picks
    // the row of the table.
    const int shown = face < 1 ? 1 : (face > 6 ? 6 : face);
    const float pip = size * 0.18f;
    for (int i = 0; i < shown; ++i) {
        // Rows for small faces have unused entries at the end, so the loop counts to the face and
        // not to the row's length. At size 100 the outer pips sit 27 from the centre on each axis.
        const Vec2 at =
            Pips[static_cast<std::size_t>(shown - 1)][static_cast<std::size_t>(i)] * (size * 0.27f);
        UI::AddDecor(body->gameObject(), "Pip" + std::to_string(i + 1), {pip, pip}, at, Color::Rgb(0x2b1d52),
                     ImageShape::Circle);
    }
    return die;
}

// Parts are placed from the pawn's centre with y growing downwards. At height 100 the head spans
// -48 to -6 and the body -21 to 37, so the two overlap by 15 and show no gap. The shadow reaches
// 53, slightly below the pawn's own box, which ends at 50.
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

namespace {

using Core::HouseColor;

// The order sets only the order in which things are created; where a colour goes comes from the
// layout functions.
constexpr std::array<HouseColor, 4> SeatedColors{HouseColor::Blue, HouseColor::Green, HouseColor::Red,
                                                 HouseColor::Yellow};
constexpr Color StarColor = Color::Rgb(0x8f8aa8);
// The starred safe square of each house's quarter, eight squares past its start.
constexpr int SafeStarPosition = 9;
constexpr float Pi = std::numbers::pi_v<float>;

// Multiplies instead of replacing, so a colour that is already translucent stays so in proportion:
// 0.3 under a context alpha of 0.5 becomes 0.15.
Color Faded(Color color, float alpha) { return color.WithAlpha(color.a * alpha); }

// Top-left corner of a house in units. A house is 6 of 15 units wide, so the far ones start at 15
// - 6 = 9.
Vec2 CornerOrigin(Corner corner) {
    switch (corner) {
        case Corner::TopLeft:
            return {0, 0};
        case Corner::TopRight:
            return {9, 0};
        case Corner::BottomRight:
            return {9, 9};
        case Corner::BottomLeft:
            return {0, 9};
    }
    return {0, 0};
}

void AddGameYard(GameObject* grid, HouseColor colour, float unit) {
    const Color tint = HouseTint(colour);
    const Vec2 origin = CornerOrigin(CornerOf(colour)) * unit;
    const std::string name(ColorName(colour));
    Image* yard = Place(grid, name + "Yard", {origin.x, origin.y, 6 * unit, 6 * unit}, tint);
    yard->borderColor = Color::Lerp(tint, Color::Black(), 0.25f);
    yard->borderWidth = 1.5f;
    // The dark court shows round the lighter yard laid on it: 0.15 units at the left and right,
    // 0.1 at the top and 0.2 at the bottom, which gives a heavier lower rim.
    Image* inner = Place(yard->gameObject(), "Court", {0.8f * unit, 0.8f * unit, 4.4f * unit, 4.4f * unit},
                         Color::Lerp(tint, Color::Black(), 0.22f), ImageShape::RoundedRect, unit * 0.7f);
    inner->raycastTarget = false;
    Place(yard->gameObject(), "Yard", {0.95f * unit, 0.9f * unit, 4.1f * unit, 4.1f * unit}, SquareColor,
          ImageShape::RoundedRect, unit * 0.6f);
    const float spot = 1.35f * unit;
    for (int slot = 0; slot < 4; ++slot) {
        // BaseSlotCell answers in grid coordinates, but the ring is a child of the yard, so the
        // yard's origin is taken off. A slot at 11 units in a yard starting at 9 would land 2
        // units from the yard's edge.
        const Vec2 centre = BaseSlotCell(colour, slot) * unit - origin;
        Image* ring = Place(yard->gameObject(), "Spot" + std::to_string(slot + 1),
                            {centre.x - spot / 2, centre.y - spot / 2, spot, spot},
                            Color::Lerp(tint, Color::White(), 0.35f), ImageShape::Circle);
        ring->borderColor = Color::Lerp(tint, Color::Black(), 0.3f);
        ring->borderWidth = unit * 0.08f;
        const float hole = spot * 0.55f;
        Place(ring->gameObject(), "Hole", {(spot - hole) / 2, (spot - hole) / 2, hole, hole},
              Color::Lerp(tint, Color::Black(), 0.12f), ImageShape::Circle);
    }
}

void AddTrackSquare(GameObject* squares, const std::string& name, Vec2 cell, float unit, Color fill,
                    const Engine::SpritePtr& star, Color starColor) {
    // The cell is the middle of the square in units, while Place wants its corner. Cell (7.5, 1.5)
    // with a unit of 40 gives (280, 40). A null star leaves the square plain.
    const Vec2 at = (cell - Vec2{0.5f, 0.5f}) * unit;
    Image* square = Place(squares, name, {at.x, at.y, unit, unit}, fill);
    square->borderColor = GridLine;
    square->borderWidth = 1;
    if (!star) return;
    Image* mark = Place(square->gameObject(), "Star",
                        {unit * 0.14f, unit * 0.12f, unit * 0.72f, unit * 0.72f}, starColor);
    mark->sprite = star;
}

void AddGameSquares(GameObject* grid, float unit) {
    const Engine::SpritePtr star = Engine::SpriteFactory::Star(96, Color::White(), 5, "safe-star");
    GameObject* squares =
        Place(grid, "Squares", {0, 0, GridSize * unit, GridSize * unit}, Color::Clear())->gameObject();
    // Each colour counts positions from its own side, so TrackIndex turns its start and star
    // positions into the shared index before comparing. A start square gets the house's tint and a
    // near-white star; a safe square keeps the plain fill and gets the grey one.
    for (int index = 0; index < TrackLength; ++index) {
        Color fill = SquareColor;
        Engine::SpritePtr mark;
        Color markColor = StarColor;
        for (const HouseColor colour : SeatedColors) {
            if (TrackIndex(colour, StartPosition) == index) {
                fill = HouseTint(colour);
                mark = star;
                markColor = Color::Rgb(0xffffff, 0.9f);
            } else if (TrackIndex(colour, SafeStarPosition) == index) {
                mark = star;
            }
        }
        AddTrackSquare(squares, "Square" + std::to_string(index + 1), TrackCell(index), unit, fill, mark,
                       markColor);
    }
    for (const HouseColor colour : SeatedColors) {
        const std::string name(ColorName(colour));
        // Covers the positions after the shared track and stops short of HomePosition, which gets
        // no square because the route ends in the home triangles. Lane names count from 1.
        for (int p = LastTrackPosition + 1; p < HomePosition; ++p)
            AddTrackSquare(squares, name + "Lane" + std::to_string(p - LastTrackPosition),
                           RouteCell(colour, p), unit, HouseTint(colour), nullptr, {});
    }
}

void AddGameHome(GameObject* grid, float unit) {
    GameObject* home = GameObject::Create("Home", grid);
    home->Rect().anchorMin = home->Rect().anchorMax = home->Rect().pivot = {0, 0};
    home->Rect().anchoredPosition = {6 * unit, 6 * unit};
    home->Rect().sizeDelta = {3 * unit, 3 * unit};
    auto* triangles = home->AddComponent<HomeTriangles>();
    triangles->raycastTarget = false;
    // Each home column ends in the triangle on its own side of the centre.
    for (const HouseColor colour : SeatedColors) {
        // One step back round the corners: value 0 gives side 3, 1 gives 0, 2 gives 1 and 3 gives
        // 2. Adding 3 instead of subtracting 1 keeps the index from going negative. The colours
        // must sit at four different corners, or one triangle overwrites another and a side is
        // left unset.
        const auto side = static_cast<std::size_t>((static_cast<int>(CornerOf(colour)) + 3) % 4);
        triangles->colors[side] = HouseTint(colour);
    }
    Image* medal = UI::AddDecor(home, "Medal", {unit * 0.9f, unit * 0.9f}, {}, Color::Rgb(0xffffff, 0.85f),
                                ImageShape::Circle);
    medal->borderColor = FrameEdge;
    medal->borderWidth = unit * 0.06f;
    Image* star = UI::AddDecor(medal->gameObject(), "Star", {unit * 0.62f, unit * 0.62f}, {0, -unit * 0.02f},
                               FrameColor);
    star->sprite = Engine::SpriteFactory::Star(96, Color::White(), 5, "home-star");
}

// Angles are in radians; 0 points right and, with y growing downwards, larger angles turn
// clockwise.
Vec2 OnEllipse(Vec2 centre, Vec2 radius, float angle) {
    return {centre.x + radius.x * std::cos(angle), centre.y + radius.y * std::sin(angle)};
}

// The corners must follow the outline in order, as the callers list them; a crosswise order would
// not describe a convex shape.
void AddQuad(Engine::Mesh& mesh, const std::array<Vec2, 4>& quad, Color color,
             const Engine::Affine2D& transform) {
    Engine::Shapes::AddConvex(mesh, quad, color, transform, {0, 0, 1, 1});
}

// Turns a distance from an edge in pixels, negative inside, into an opacity. The ramp is one pixel
// wide: -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Signed distance to a rounded square of half-size h and corner radius r, centred at the origin.
float RoundedSquareDistance(float x, float y, float h, float r) {
    // Measures from the smaller square that joins the centres of the corner circles. With h = 10
    // and r = 2, the point (10, 0) has qx = 2 and qy = -8, which gives 2 + 0 - 2 = 0, right on the
    // edge; the centre gives -8 - 2 = -10.
    const float qx = std::abs(x) - (h - r);
    const float qy = std::abs(y) - (h - r);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

}  // namespace

// Red has no case of its own, so any value besides the three named ones also gets red.
Color HouseTint(HouseColor color) {
    switch (color) {
        case HouseColor::Blue:
            return BlueHouse;
        case HouseColor::Green:
            return GreenHouse;
        case HouseColor::Yellow:
            return YellowHouse;
        default:
            return RedHouse;
    }
}

// Reads the board's size once and fixes all parts to it, so the board must have its size
// beforehand and later resizing does not rescale them. The shorter side decides: 500 gives an
// inset of 11 and a grid of 478. The grid is returned, not the frame, so a caller can place things
// in grid coordinates.
GameObject* BuildGameBoardFace(GameObject* board) {
    const float size = std::min(board->Size().x, board->Size().y);
    const float radius = size * 0.035f;
    UI::AddDecor(board, "Shadow", {size + 8, size + 8}, {0, size * 0.018f}, Shadow, ImageShape::RoundedRect,
                 radius);
    Image* frame =
        UI::AddDecor(board, "Frame", {size, size}, {}, FrameColor, ImageShape::RoundedRect, radius);
    frame->borderColor = FrameEdge;
    frame->borderWidth = size * 0.006f;
    const float inset = size * 0.022f;
    const float gridSize = size - 2 * inset;
    const float unit = gridSize / GridSize;
    Image* grid = Place(frame->gameObject(), "Grid", {inset, inset, gridSize, gridSize}, SquareColor);
    grid->borderColor = FrameEdge;
    grid->borderWidth = 1.5f;
    for (const HouseColor colour : SeatedColors) AddGameYard(grid->gameObject(), colour, unit);
    AddGameSquares(grid->gameObject(), unit);
    AddGameHome(grid->gameObject(), unit);
    return grid->gameObject();
}

// Builds the token back to front in one mesh, since later shapes cover earlier ones. All measures
// are fractions of the shorter side and centred, so an oblong object does not stretch the token.
// Each colour is scaled by the context's alpha, which fades the parts together.
void TokenArt::Draw(Engine::DrawContext& context) {
    const Vec2 size = gameObject()->Size();
    const Engine::Affine2D transform = gameObject()->LocalToScreen();
    const float s = std::min(size.x, size.y);
    const float cx = size.x / 2;
    const float bottom = size.y / 2 + s * 0.47f;
    const float top = size.y / 2 - s * 0.47f;
    const Color body = Faded(color, context.alpha);
    const Color edge = Faded(Color::Lerp(color, Color::Black(), 0.45f), context.alpha);
    const Color light = Faded(Color::Lerp(color, Color::White(), 0.5f), context.alpha);
    const Color outline = Faded(Color::White(), context.alpha);
    Engine::Mesh mesh;
    Engine::Shapes::AddEllipse(mesh, {cx - 0.4f * s, bottom - 0.13f * s, 0.8f * s, 0.16f * s},
                               Faded(Color::Rgb(0x000000, 0.3f), context.alpha), transform);
    // A trapezoid from neck to foot, widened by grow on every side. The neck lies at 0.46 of s
    // below the top and the head ends at 0.47, so the head hides the seam.
    const auto bodyShape = [&](float grow) {
        const float neck = top + 0.46f * s;
        return std::array<Vec2, 4>{{{cx - 0.12f * s - grow, neck - grow},
                                    {cx + 0.12f * s + grow, neck - grow},
                                    {cx + 0.27f * s + grow, bottom - 0.12f * s + grow},
                                    {cx - 0.27f * s - grow, bottom - 0.12f * s + grow}}};
    };
    const auto baseRect = [&](float grow) {
        return Engine::Rect{cx - 0.34f * s - grow, bottom - 0.24f * s - grow, 0.68f * s + 2 * grow,
                            0.2f * s + 2 * grow};
    };
    const auto headRect = [&](float grow) {
        const float r = 0.2f * s + grow;
        return Engine::Rect{cx - r, top + 0.27f * s - r, 2 * r, 2 * r};
    };
    // At s = 100 the dark ring reaches 4.5 beyond the body and the white one 7.5, so 3 of white
    // stay visible.
    const float ring = 0.045f * s;
    const float rim = 0.03f * s;
    // A white outline keeps the token readable on a square of its own colour.
    AddQuad(mesh, bodyShape(ring + rim), outline, transform);
    Engine::Shapes::AddEllipse(mesh, baseRect(ring + rim), outline, transform);
    Engine::Shapes::AddEllipse(mesh, headRect(ring + rim), outline, transform);
    AddQuad(mesh, bodyShape(ring), edge, transform);
    Engine::Shapes::AddEllipse(mesh, baseRect(ring), edge, transform);
    Engine::Shapes::AddEllipse(mesh, headRect(ring), edge, transform);
    AddQuad(mesh, bodyShape(0), body, transform);
    Engine::Shapes::AddEllipse(mesh, baseRect(0), body, transform);
    Engine::Shapes::AddEllipse(mesh, {cx - 0.3f * s, bottom - 0.25f * s, 0.6f * s, 0.12f * s}, light,
                               transform);
    // A shadow under the chin, from 0.43 to 0.51 of s below the top. It has to come before the
    // head, which then covers all but the lowest strip.
    Engine::Shapes::AddEllipse(mesh, {cx - 0.16f * s, top + 0.43f * s, 0.32f * s, 0.08f * s}, edge,
                               transform);
    Engine::Shapes::AddEllipse(mesh, headRect(0), body, transform);
    Engine::Shapes::AddEllipse(mesh, {cx - 0.12f * s, top + 0.12f * s, 0.12f * s, 0.1f * s},
                               Faded(Color::Rgb(0xffffff, 0.8f), context.alpha), transform);
    AddQuad(mesh,
            {{{cx - 0.09f * s, top + 0.52f * s},
              {cx - 0.05f * s, top + 0.52f * s},
              {cx - 0.13f * s, bottom - 0.2f * s},
              {cx - 0.19f * s, bottom - 0.2f * s}}},
            Faded(Color::Rgb(0xffffff, 0.45f), context.alpha), transform);
    mesh.Draw(context.renderer);
}

void SelectionRing::Draw(Engine::DrawContext& context) {
    // Also keeps the division by dashes below from meeting zero.
    if (dashes <= 0) return;
    const Vec2 size = gameObject()->Size();
    const Engine::Affine2D transform = gameObject()->LocalToScreen();
    const Vec2 centre = size * 0.5f;
    const Vec2 outer = size * 0.46f;
    const Vec2 inner = outer * 0.84f;
    Engine::Mesh mesh;
    Engine::Shapes::AddEllipse(mesh, {size.x * 0.12f, size.y * 0.12f, size.x * 0.76f, size.y * 0.76f},
                               Faded(Color::Rgb(0xffffff, 0.28f), context.alpha), transform);
    constexpr int Pieces = 3;
    // Each dash fills 0.6 of its sector and the rest is the gap: 12 dashes give sectors of 30
    // degrees with 18 drawn. Three straight pieces of 6 degrees each follow the curve.
    const float sector = 2 * Pi / static_cast<float>(dashes);
    // Each dash is drawn over a slightly larger dark one so it shows on white and coloured squares alike.
    const float edge = std::max(1.0f, size.x * 0.025f);
    const Vec2 grow{edge, edge};
    const Color shade = Faded(Color::Rgb(0x1d0a4a, 0.7f), context.alpha);
    for (int dash = 0; dash < dashes; ++dash) {
        const float start = sector * static_cast<float>(dash);
        for (int piece = 0; piece < Pieces; ++piece) {
            const float a0 = start + sector * 0.6f * static_cast<float>(piece) / Pieces;
            const float a1 = start + sector * 0.6f * static_cast<float>(piece + 1) / Pieces;
            // The dark backing is lengthened only at the two ends of a dash. Widening each piece
            // would make neighbours overlap, and the translucent shade would show darker bands at
            // the joins.
            const float b0 = a0 - (piece == 0 ? 0.04f : 0.0f);
            const float b1 = a1 + (piece == Pieces - 1 ? 0.04f : 0.0f);
            AddQuad(mesh,
                    {{OnEllipse(centre, outer + grow, b0), OnEllipse(centre, outer + grow, b1),
                      OnEllipse(centre, inner - grow, b1), OnEllipse(centre, inner - grow, b0)}},
                    shade, transform);
            AddQuad(mesh,
                    {{OnEllipse(centre, outer, a0), OnEllipse(centre, outer, a1),
                      OnEllipse(centre, inner, a1), OnEllipse(centre, inner, a0)}},
                    Faded(color, context.alpha), transform);
        }
    }
    mesh.Draw(context.renderer);
}

std::vector<Engine::SpritePtr> BuildDieFaces(int pixels) {
    static constexpr std::array<std::array<Vec2, 6>, 6> Pips{{
        {{{0, 0}}},
        {{{-1, -1}, {1, 1}}},
        {{{-1, -1}, {0, 0}, {1, 1}}},
        {{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}},
        {{{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}}},
        {{{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}}},
    }};
    // Kept between 16 and 512 pixels a side, so a request for 10 yields 16. The result holds six
    // sprites, with face 1 at index 0.
    const int n = std::clamp(pixels, 16, 512);
    const float half = n / 2.0f;
    // The margin of 1.5 pixels leaves room for the soft edge: the centres of the outermost pixels
    // lie 1 pixel outside the body, so they stay fully transparent.
    const float body = half - 1.5f;
    const float corner = n * 0.2f;
    const float pip = n * 0.095f;
    const float spread = n * 0.26f;
    const Color top = Color::Rgb(0xffffff);
    const Color low = Color::Rgb(0xe4e0f0);
    const Color edge = Color::Rgb(0xbdb6d3);
    const Color ink = Color::Rgb(0x2b1d52);
    std::vector<Engine::SpritePtr> faces;
    for (int face = 1; face <= 6; ++face) {
        auto sprite = std::make_shared<Engine::Sprite>();
        sprite->name = "die-face-" + std::to_string(face);
        sprite->width = sprite->height = n;
        // resize fills with zeros, so the pixels skipped below as outside the shape are already
        // transparent.
        sprite->rgba.resize(static_cast<std::size_t>(n) * n * 4);
        const auto& pips = Pips[static_cast<std::size_t>(face - 1)];
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Samples the middle of the pixel, measured from the centre of the die.
                const float px = x + 0.5f - half;
                const float py = y + 0.5f - half;
                const float d = RoundedSquareDistance(px, py, body, corner);
                const float shape = Coverage(d);
                if (shape <= 0) continue;
                Color c = Color::Lerp(top, low, (py + half) / n);
                c = Color::Lerp(c, edge, Coverage(-d - n * 0.035f) > 0 ? 1 - Coverage(-d - n * 0.035f) : 1);
                for (int i = 0; i < face; ++i) {
                    const Vec2 at = pips[static_cast<std::size_t>(i)] * spread;
                    // Distance to the pip's rim, so Coverage softens it like the outer edge. At
                    // 100 pixels a pip has a radius of 9.5 and the outer ones are offset by 26.
                    // The single pip of face 1 is red.
                    const float pd = std::hypot(px - at.x, py - at.y) - pip;
                    c = Color::Lerp(c, face == 1 ? RedHouse : ink, Coverage(pd));
                }
                // Rows follow one another with four bytes a pixel. The edge's softness goes into
                // alpha alone; the colour is not multiplied by it.
                auto* out = &sprite->rgba[(static_cast<std::size_t>(y) * n + x) * 4];
                out[0] = static_cast<std::uint8_t>(std::lround(c.r * 255));
                out[1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
                out[2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
                out[3] = static_cast<std::uint8_t>(std::lround(shape * 255));
            }
        }
        faces.push_back(std::move(sprite));
    }
    return faces;
}

}  // namespace Zorvik::Art
