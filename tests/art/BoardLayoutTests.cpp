/*
 * Checks the board geometry at two levels: the pure functions RouteCell and TrackIndex, which map
 * a house and position to a grid point or a shared track square, and the scene nodes and tokens
 * built by the fixture. The node tests compare screen positions with RouteCell, so both levels
 * must agree on one layout. Seated gives the house order, and its index is used both for the
 * 13-square offset between starts and for pairing each house with its node lists.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "art/BoardLayout.h"
#include "gameplay/board/BoardFixture.h"

namespace Zorvik::Art {
namespace {

using Core::HouseColor;
using Engine::Vec2;

constexpr std::array<HouseColor, 4> Seated{HouseColor::Blue, HouseColor::Green, HouseColor::Red,
                                           HouseColor::Yellow};

// One expected square, given by its whole-number corner. RouteCell returns centres, so the test
// adds half a cell: blue's position 1 on square (6, 13) is expected at (6.5, 13.5).
struct CellCase {
    HouseColor colour;
    int position;
    Vec2 cell;  // column, row of the square
};

// The squares that fix the board's orientation: blue plays from the bottom-left, and every house walks
// clockwise from its start square to its own home column and centre triangle.
TEST(BoardLayoutTest, PositionsLandOnTheirSquares) {
    const CellCase cases[] = {
        {HouseColor::Blue, 1, {6, 13}},    {HouseColor::Blue, 5, {6, 9}},
        {HouseColor::Blue, 6, {5, 8}},     {HouseColor::Blue, 14, {1, 6}},
        {HouseColor::Blue, 51, {7, 14}},   {HouseColor::Blue, 52, {7, 13}},
        {HouseColor::Blue, 56, {7, 9}},    {HouseColor::Green, 1, {1, 6}},
        {HouseColor::Green, 52, {1, 7}},   {HouseColor::Red, 1, {8, 1}},
        {HouseColor::Red, 56, {7, 5}},     {HouseColor::Yellow, 1, {13, 8}},
        {HouseColor::Yellow, 51, {14, 7}}, {HouseColor::Yellow, 52, {13, 7}},
    };
    for (const CellCase& c : cases) {
        const Vec2 centre = RouteCell(c.colour, c.position);
        EXPECT_EQ(centre, (c.cell + Vec2{0.5f, 0.5f})) << ColorName(c.colour) << " " << c.position;
    }
}

TEST(BoardLayoutTest, EveryRouteStepsSquareBySquareAndEndsInItsOwnHomeTriangle) {
    std::set<std::pair<float, float>> homes;
    for (const HouseColor colour : Seated) {
        // Starts at 2 because each position is compared with the one before it, and stops short of
        // home, whose point lies in a triangle and not on a square.
        for (int p = 2; p < HomePosition; ++p) {
            const Vec2 step = RouteCell(colour, p) - RouteCell(colour, p - 1);
            // Straight steps, and the diagonal where the track turns round a yard's corner.
            EXPECT_LE(step.Length(), std::sqrt(2.0f) + 1e-4f) << ColorName(colour) << " " << p;
            EXPECT_GE(step.Length(), 1.0f - 1e-4f) << ColorName(colour) << " " << p;
        }
        const Vec2 home = RouteCell(colour, HomePosition);
        // The board's middle is (7.5, 7.5), so each home must lie within one and a half cells of
        // it. The set afterwards proves that the four homes are different points.
        EXPECT_LT((home - Vec2{7.5f, 7.5f}).Length(), 1.5f) << ColorName(colour);
        homes.insert({home.x, home.y});
    }
    EXPECT_EQ(homes.size(), 4u);
}

TEST(BoardLayoutTest, HousesStartThirteenSquaresApartInSeatOrderAndShareTheSafeSquares) {
    // Gives track indices 0, 13, 26 and 39 for blue, green, red and yellow.
    for (std::size_t i = 0; i < Seated.size(); ++i)
        EXPECT_EQ(TrackIndex(Seated[i], StartPosition), static_cast<int>(13 * i));
    // The safe positions of every house are the same eight squares: four starts and four stars.
    std::set<int> blueSafe;
    for (const int p : SafeZone4Player)
        if (p >= StartPosition) blueSafe.insert(TrackIndex(HouseColor::Blue, p));
    EXPECT_EQ(blueSafe.size(), 8u);
    for (const HouseColor colour : Seated) {
        std::set<int> safe;
        for (const int p : SafeZone4Player)
            if (p >= StartPosition) safe.insert(TrackIndex(colour, p));
        EXPECT_EQ(safe, blueSafe) << ColorName(colour);
        EXPECT_TRUE(safe.contains(TrackIndex(colour, 1)));
    }
    // -1 marks positions outside the shared track: the base at 0, and the house's own column from
    // 52 on.
    EXPECT_EQ(TrackIndex(HouseColor::Blue, 0), -1);
    EXPECT_EQ(TrackIndex(HouseColor::Blue, 52), -1);
}

using BoardNodesTest = Testing::BoardFixture;

// Index == position: the base slot, 51 track squares shared with the other houses, five squares of
// the house's own column and its home.
TEST_F(BoardNodesTest, EachHouseHasFiftySevenRouteNodesAndFourBaseSlots) {
    const std::pair<const GamePlay::GameBoardPathNodeData::NodeList*,
                    const GamePlay::GameBoardPathNodeData::NodeList*>
        lists[] = {
            {&nodeData_->GetBlueHouseNodes(), &nodeData_->GetBlueHousePawnInitialPositions()},
            {&nodeData_->GetGreenHouseNodes(), &nodeData_->GetGreenHousePawnInitialPositions()},
            {&nodeData_->GetREdHouseNodes(), &nodeData_->GetRedHousePawnInitialPositions()},
            {&nodeData_->GetYellowHouseNodes(), &nodeData_->GetYellowHousePawnInitialPositions()},
        };
    std::set<const GamePlay::PathNode*> own;
    for (std::size_t h = 0; h < 4; ++h) {
        const auto& [route, slots] = lists[h];
        ASSERT_EQ(route->size(), 57u);
        ASSERT_EQ(slots->size(), 4u);
        for (const auto& node : *route) ASSERT_TRUE(node);
        // A node's width serves as the length of one cell, turning RouteCell's grid units into a
        // screen offset from the grid's corner.
        const float unit = (*route)[0]->gameObject()->Size().x;
        // The node lists begin at position 1, so position p sits at index p - 1. Only Path puts
        // the base slot in front, which makes its argument equal to the position.
        for (int p = 1; p <= 57; ++p) {
            const Vec2 centre =
                (*route)[static_cast<std::size_t>(p - 1)]->gameObject()->ScreenRect().Center();
            const Vec2 grid = (*route)[0]->gameObject()->Parent()->ScreenRect().Min();
            const Vec2 expected = grid + RouteCell(Seated[h], p) * unit;
            EXPECT_NEAR(centre.x, expected.x, 0.01f) << h << " " << p;
            EXPECT_NEAR(centre.y, expected.y, 0.01f) << h << " " << p;
        }
        // The set spans all four houses, so insert reports false if a node was already claimed by
        // another one. Positions 52 to 57 must therefore be separate nodes, 4 x 6 = 24 in total.
        for (int p = 52; p <= 57; ++p)
            EXPECT_TRUE(own.insert((*route)[static_cast<std::size_t>(p - 1)].Get()).second);
        // Any of the four base slots can serve as position 0 of a path. Lookups just past either
        // end, at -1 and 58, return null instead of reading outside the list.
        const GamePlay::Path path(*route, (*slots)[2].Get());
        EXPECT_EQ(path.At(0), (*slots)[2].Get());
        EXPECT_EQ(path.At(57), (*route)[56].Get());
        EXPECT_EQ(path.At(58), nullptr);
        EXPECT_EQ(path.At(-1), nullptr);
    }
    // Shared squares are one node: blue's 14th square is green's start, red's 27th blue's start, yellow's
    // last red's 12th.
    EXPECT_EQ(nodeData_->GetBlueHouseNodes()[13].Get(), nodeData_->GetGreenHouseNodes()[0].Get());
    // The track closes after 4 x 13 = 52 squares. Red starts at index 26, so its 27th square is 26
    // + 26 = 52, which wraps to blue's 0. Yellow's 51st is 39 + 50 = 89, which wraps to 37, the
    // same as red's 12th at 26 + 11.
    EXPECT_EQ(nodeData_->GetREdHouseNodes()[26].Get(), nodeData_->GetBlueHouseNodes()[0].Get());
    EXPECT_EQ(nodeData_->GetYellowHouseNodes()[50].Get(), nodeData_->GetREdHouseNodes()[11].Get());
}

TEST_F(BoardNodesTest, SeatingCreatesNamedTokensOnTheirPositionsAndEveryHouseHasItsDiceAndPanelPlace) {
    // The first list places blue's four tokens and the second green's; the values cover the base,
    // the track, the home column and home.
    Seat({0, 5, 14, 57}, {0, 1, 40, 56});
    for (const auto* house : houses_) {
        const std::string colour(ColorName(house->GetHouseColor()));
        for (const char* part : {"BaseSlots/Slot1", "DiceButton", "DiceMask", "SeatPanel"})
            EXPECT_NE(house->gameObject()->Find(part), nullptr) << colour << " " << part;
        for (int id = 1; id <= 4; ++id) {
            ASSERT_NE(house->GetPawn(id), nullptr);
            EXPECT_EQ(house->GetPawn(id)->gameObject()->Name(), "Pawn" + colour + std::to_string(id));
        }
    }
    // A token at position 0 hangs under its own base slot, not under a route node, so four waiting
    // tokens do not share a place.
    EXPECT_EQ(Token(1)->gameObject()->Parent(), nodeData_->blueHousePawnInitialPositions[0]->gameObject());
    EXPECT_EQ(Token(2)->gameObject()->Parent(), BlueNode(5)->gameObject());
    EXPECT_EQ(Token(4)->gameObject()->Parent(), BlueNode(57)->gameObject());
    EXPECT_EQ(engine_.Scenes().FindByPath("Gameplay/GameplayCanvas/Board/Frame/Grid/GreenHouse/DiceButton"),
              houses_[1]->dice->gameObject());
}

// Server positions off the board are logged and clamped; nothing reads past a node list.
TEST_F(BoardNodesTest, PositionsOffTheBoardAreClampedAndLogged) {
    // -4 becomes 0, 58 and 1000 become 57, and 3 is already valid. Three bad values explain the
    // minimum of three log lines.
    Seat({-4, 58, 1000, 3});
    EXPECT_EQ(Token(1)->positionId, 0);
    EXPECT_EQ(Token(2)->positionId, 57);
    EXPECT_EQ(Token(3)->positionId, 57);
    EXPECT_EQ(Token(3)->gameObject()->Parent(), BlueNode(57)->gameObject());
    EXPECT_GE(LinesContaining("off the board"), 3);

    // A list shorter than four is filled up with 0, so tokens 3 and 4 exist and stand in the base.
    Mine()->SetupHouse({1, 2});
    EXPECT_EQ(Mine()->pawnPositionList, (std::vector<int>{1, 2, 0, 0}));
    ASSERT_NE(Token(4), nullptr);
    EXPECT_EQ(Token(4)->positionId, 0);
}

// Tokens of different houses sharing a square stand side by side, and the tokens of the house whose
// turn it is come to the front when they become selectable.
TEST_F(BoardNodesTest, TokensSharingASquareStandSideBySideWithTheMoverInFront) {
    Seat({14, 0, 0, 0}, {1, 0, 0, 0});
    RunFrames(1);
    GamePlay::PathNode* square = BlueNode(14);
    // Blue's position 14 and green's position 1 are the same node, so both tokens become children
    // of one object.
    ASSERT_EQ(square, HouseOf("a")->housePathNodes[0].Get());
    Engine::GameObject* blue = Token(1)->gameObject();
    Engine::GameObject* green = HouseOf("a")->GetPawn(1)->gameObject();
    ASSERT_EQ(blue->Parent(), square->gameObject());
    ASSERT_EQ(green->Parent(), square->gameObject());
    const Engine::Rect a = blue->ScreenRect();
    const Engine::Rect b = green->ScreenRect();
    // The tokens may overlap a little, but their centres must be more than half a token apart on
    // the same height, and the loop below keeps both centres within the square.
    EXPECT_GT(std::abs(a.Center().x - b.Center().x), a.width * 0.5f);
    EXPECT_NEAR(a.Center().y, b.Center().y, 0.01f);
    const Engine::Rect cell = square->gameObject()->ScreenRect();
    for (const Engine::Rect& r : {a, b}) {
        EXPECT_GT(r.Center().x, cell.x);
        EXPECT_LT(r.Center().x, cell.x + cell.width);
    }

    match_.currentHouse = HouseOf("a");
    // Blue is put last first, so green can only end at index 1, the front of the two siblings, if
    // SetButtonState moves it there. Without this step the check could pass on the order left by
    // seating.
    blue->SetAsLastSibling();
    HouseOf("a")->GetPawn(1)->SetButtonState(true);
    EXPECT_EQ(green->SiblingIndex(), 1);
}

}  // namespace
}  // namespace Zorvik::Art
