/*
 * Builds the match scene as a tree of game objects and wires together the components that play on
 * it. BuildGameplayScene lays down the canvas and backdrop, gets the board from BuildMatchBoard,
 * builds the panels and results, and hands them all to AttachMatchController. BuildMatchBoard
 * creates the event hub and dice manager first, because the houses and dice made later receive the
 * hub's pointer and the manager's face sprites. Track, lane and slot positions are given in cells
 * and multiplied by one `unit`, so they scale with the grid's measured width. The same MatchState
 * is passed by reference through the whole build.
 */
#include "scenes/GameplayScene.h"

#include <string>

#include "art/BoardArt.h"
#include "art/BoardLayout.h"
#include "art/SplashArt.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Layout.h"
#include "engine/Lifecycle.h"
#include "gameplay/board/GameBoardPathNodeData.h"
#include "gameplay/board/House.h"
#include "gameplay/board/PathNode.h"
#include "gameplay/board/Pawn.h"
#include "gameplay/chat/EmojisAndTauntMessages.h"
#include "gameplay/controller/MatchControllerBuilder.h"
#include "gameplay/controller/PlayerManager.h"
#include "gameplay/dice/Dice.h"
#include "gameplay/dice/DiceManager.h"
#include "gameplay/dice/PublisherEvent.h"
#include "gameplay/panels/GameTimerController.h"
#include "gameplay/panels/GameplayPanels.h"
#include "gameplay/panels/MiscellaneousPanel.h"
#include "gameplay/panels/SideMenuGameplayScreenController.h"
#include "gameplay/results/GameOverPanel.h"
#include "ui/Decor.h"

namespace Zorvik::Scenes {

namespace {

using Core::HouseColor;
using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::ImageShape;
using Engine::Vec2;
using GamePlay::PathNode;

// Outer side of the board. The cell size does not come straight from it: BuildMatchBoard measures
// the grid that BuildGameBoardFace returns and divides that width.
constexpr float BoardSize = 696;
// The corner radii, glow, faces and mask are fractions of this size, and SeatPlacesOf uses it to
// space the dice from the seat panel, so changing it also moves the dice.
constexpr float DiceSize = 84;
// At 132 high and centred 108 beyond the grid, a panel leaves 42 clear between itself and the
// grid's edge.
constexpr Vec2 SeatPanelSize{228, 132};
// Distance from the grid's edge to the middle of the seat row above or below the board.
constexpr float SeatRowOffset = 108;
// Also the index order of MatchBoard::houses: Blue is 0, Green 1, Red 2 and Yellow 3. Reordering
// it changes which house each index means.
constexpr std::array<HouseColor, 4> HouseOrder{HouseColor::Blue, HouseColor::Green, HouseColor::Red,
                                               HouseColor::Yellow};

// A fixed-size object whose centre sits at `centre`, given from the parent's top-left corner.
GameObject* PlaceCentred(GameObject* parent, const std::string& name, Vec2 centre, Vec2 size) {
    // Both anchors share the parent's top-left point, so sizeDelta is the whole size rather than
    // an addition to a stretched one, and the middle pivot makes anchoredPosition the centre. Y
    // grows downwards, which is why SeatPlacesOf uses a negative y for the row above the board.
    GameObject* object = GameObject::Create(name, parent);
    auto& rect = object->Rect();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = centre;
    rect.sizeDelta = size;
    return object;
}

// `cell` is the node's centre measured in cells, not its corner. With a unit of 40, cell {0.5,
// 0.5} is centred at {20, 20} and fills the grid's top-left square exactly.
PathNode* AddNode(GameObject* parent, const std::string& name, Vec2 cell, float unit) {
    return PlaceCentred(parent, name, cell * unit, {unit, unit})->AddComponent<PathNode>();
}

// Makes one pawn with its picture, selection ring and button. It runs through House::pawnPrefab,
// not during the board build, and the token's centre starts on the parent's top-left corner until
// something moves it.
GamePlay::Pawn* BuildToken(GameObject* parent, Color tint, float unit) {
    GameObject* token = PlaceCentred(parent, "Pawn", {}, {unit, unit});
    // The root image is invisible but still covers the full cell. The ring and picture both give
    // up raycasts below, which leaves this image as the area a tap can hit.
    token->AddComponent<Image>()->color = Color::Clear();
    GameObject* ring = GameObject::Create("Ring", token);
    // Negative insets push the ring outside the token by 16% of a cell on each side, making it
    // 1.32 cells wide. With a unit of 40 it is 52.8 across and overhangs by 6.4.
    ring->Rect().Stretch(-0.16f * unit, -0.16f * unit, -0.16f * unit, -0.16f * unit);
    auto* dashes = ring->AddComponent<Art::SelectionRing>();
    dashes->raycastTarget = false;
    auto* circle = ring->AddComponent<GamePlay::CircleRotate>();
    // The ring starts hidden and the button below starts non-interactable, so a new pawn neither
    // looks selectable nor accepts a tap until play enables it.
    ring->SetActive(false);
    GameObject* picture = GameObject::Create("PawnImage", token);
    picture->Rect().Stretch();
    auto* art = picture->AddComponent<Art::TokenArt>();
    art->color = tint;
    art->raycastTarget = false;
    auto* button = token->AddComponent<GamePlay::PawnButton>();
    button->interactable = false;
    token->AddComponent<Engine::LayoutElement>();
    auto* pawn = token->AddComponent<GamePlay::Pawn>();
    // The Pawn finds its parts through these pointers rather than by child name, so a part that is
    // replaced has to be assigned here again.
    pawn->pawnButton = button;
    pawn->circle = circle;
    pawn->pawnImage = picture;
    return pawn;
}

// Where a house's dice and seat panel sit, in grid units from the grid's top-left: the top houses above
// the board, the bottom ones below, each panel on its own side with the dice on the inner side.
struct SeatPlaces {
    Vec2 panel;
    Vec2 dice;
};

// Works out both seat positions from the corner the colour occupies; the right side mirrors the
// left. On a grid 690 wide the left panel is centred at x 114 and its dice at 291, the right panel
// at 576 and its dice at 399. The two dice in one row stay apart only while the grid is wider than
// 666, since each reaches 333 in from its own side.
SeatPlaces SeatPlacesOf(HouseColor colour, float gridSize) {
    const Art::Corner corner = Art::CornerOf(colour);
    const bool top = corner == Art::Corner::TopLeft || corner == Art::Corner::TopRight;
    const bool left = corner == Art::Corner::TopLeft || corner == Art::Corner::BottomLeft;
    const float y = top ? -SeatRowOffset : gridSize + SeatRowOffset;
    const float panelX = left ? SeatPanelSize.x / 2 : gridSize - SeatPanelSize.x / 2;
    const float diceX =
        left ? SeatPanelSize.x + DiceSize * 0.75f : gridSize - SeatPanelSize.x - DiceSize * 0.75f;
    return {{panelX, y}, {diceX, y}};
}

// Builds the dice as two siblings under the house: the DiceButton with its layers and Dice
// component, and a DiceMask of the same size at the same place. `centre` is measured from the
// house's top-left corner, which is also the grid's because the house stretches over it.
GamePlay::Dice* BuildDice(GameObject* house, HouseColor colour, Vec2 centre,
                          const std::vector<Engine::SpritePtr>& faces, GamePlay::MatchState& match,
                          GamePlay::PublisherEvent* events) {
    const Color tint = Art::HouseTint(colour);
    GameObject* object = PlaceCentred(house, "DiceButton", centre, {DiceSize, DiceSize});
    auto* plate = object->AddComponent<Image>();
    plate->shape = ImageShape::RoundedRect;
    plate->cornerRadius = DiceSize * 0.26f;
    plate->color = Color::Lerp(tint, Color::Black(), 0.15f);
    plate->borderColor = Color::Rgb(0xffffff, 0.85f);
    plate->borderWidth = 3;
    auto* button = object->AddComponent<Engine::Button>();
    button->interactable = false;
    // The glow is 1.35 times the dice, about 113 across, so it shows around the plate's edge. It
    // stays inactive until the magic effect is wanted.
    Image* glow = UI::AddDecor(object, "MagicGlow", {DiceSize * 1.35f, DiceSize * 1.35f}, {},
                               Color::Rgb(0xffd54f, 0.55f), ImageShape::Circle);
    auto* magic = glow->gameObject()->AddComponent<GamePlay::MagicDiceEffect>();
    glow->gameObject()->SetActive(false);
    const float faceSize = DiceSize * 0.74f;
    UI::AddDecor(object, "FaceShadow", {faceSize, faceSize}, {2, 4}, Color::Rgb(0x000000, 0.3f),
                 ImageShape::RoundedRect, faceSize * 0.2f);
    Image* face = UI::AddDecor(object, "Face", {faceSize, faceSize}, {}, Color::White());
    // The resting face is the last sprite in the list until a roll replaces it. An empty list
    // gives a null sprite, since calling back() on an empty vector is undefined.
    face->sprite = faces.empty() ? nullptr : faces.back();
    // The roll has its own image over the resting face, so the animation can change sprites
    // without touching `diceImage`. It starts with the same sprite and hidden.
    Image* rolling = UI::AddDecor(object, "Roll", {faceSize, faceSize}, {}, Color::White());
    rolling->sprite = face->sprite;
    auto* animation = rolling->gameObject()->AddComponent<GamePlay::DiceRollAnimation>();
    animation->face = rolling;
    animation->events = events;
    rolling->gameObject()->SetActive(false);

    // The mask hangs from the house, not from the dice, so it can be shown or hidden without
    // affecting the dice. It repeats the plate's corner radius to keep the shaded edges in line.
    GameObject* maskObject = PlaceCentred(house, "DiceMask", centre, {DiceSize, DiceSize});
    auto* cover = maskObject->AddComponent<Image>();
    cover->shape = ImageShape::RoundedRect;
    cover->cornerRadius = DiceSize * 0.26f;
    cover->color = Color::Rgb(0x140a30, 0.55f);
    auto* mask = maskObject->AddComponent<Engine::Button>();

    auto* dice = object->AddComponent<GamePlay::Dice>(match);
    dice->diceButton = button;
    dice->diceButtonMask = mask;
    dice->diceImage = face;
    dice->diceRollAnimation = animation;
    dice->magicDiceEffect = magic;
    dice->events = events;
    return dice;
}

// Builds one house over the whole grid and appends its four base nodes to `slots`, which is the
// board data's own list for that colour. Appending means the list must be empty beforehand for
// slot n to sit at index n.
GamePlay::House* BuildHouse(GameObject* grid, HouseColor colour, float unit,
                            GamePlay::GameBoardPathNodeData::NodeList& slots,
                            const std::vector<Engine::SpritePtr>& faces, GamePlay::MatchState& match,
                            GamePlay::PublisherEvent* events) {
    const std::string name(Art::ColorName(colour));
    GameObject* object = GameObject::Create(name + "House", grid);
    // Stretching the house and BaseSlots over the grid keeps their top-left corner on the grid's,
    // so cell coordinates mean the same here as under Paths.
    object->Rect().Stretch();
    auto* house = object->AddComponent<GamePlay::House>(match);
    house->houseColor = colour;
    house->events = events;
    GameObject* baseSlots = GameObject::Create("BaseSlots", object);
    baseSlots->Rect().Stretch();
    for (int slot = 0; slot < 4; ++slot) {
        PathNode* node =
            AddNode(baseSlots, "Slot" + std::to_string(slot + 1), Art::BaseSlotCell(colour, slot), unit);
        slots.emplace_back(node);
    }
    // These read the children by index, so BaseSlots must hold the four slots first and in order.
    // A child inserted ahead of them would shift every position.
    house->position1 = baseSlots->Child(0);
    house->position2 = baseSlots->Child(1);
    house->position3 = baseSlots->Child(2);
    house->position4 = baseSlots->Child(3);
    const SeatPlaces places = SeatPlacesOf(colour, unit * Art::GridSize);
    house->dice = BuildDice(object, colour, places.dice, faces, match, events);
    // The link runs both ways: the house holds its dice and the dice holds its house.
    house->dice->house = house;
    house->seatPanelAnchor = PlaceCentred(object, "SeatPanel", places.panel, SeatPanelSize);
    const Color tint = Art::HouseTint(colour);
    // Tint and unit are captured by value because the function is stored and called after
    // BuildHouse has returned.
    house->pawnPrefab = [tint, unit](GameObject* parent) { return BuildToken(parent, tint, unit); };
    return house;
}

// Returns the board data's own list by reference, so the caller's appends land in it. Red is
// served by the default branch, which also takes any value not named above it.
GamePlay::GameBoardPathNodeData::NodeList& RouteOf(GamePlay::GameBoardPathNodeData& data, HouseColor colour) {
    switch (colour) {
        case HouseColor::Blue:
            return data.playerBluePathNodeControllerList;
        case HouseColor::Green:
            return data.playerGreenPathNodeControllerList;
        case HouseColor::Yellow:
            return data.playerYellowPathNodeControllerList;
        default:
            return data.playerRedPathNodeControllerList;
    }
}

// The counterpart of RouteOf for the base slots, with Red again as the default branch.
GamePlay::GameBoardPathNodeData::NodeList& SlotsOf(GamePlay::GameBoardPathNodeData& data, HouseColor colour) {
    switch (colour) {
        case HouseColor::Blue:
            return data.blueHousePawnInitialPositions;
        case HouseColor::Green:
            return data.greenHousePawnInitialPositions;
        case HouseColor::Yellow:
            return data.yellowHousePawnInitialPositions;
        default:
            return data.redHousePawnInitialPositions;
    }
}

// Turns a zero-based index into a one-based, two-digit name: 0 gives Track01, 8 gives Track09 and
// 9 gives Track10.
std::string TrackName(int index) { return (index < 9 ? "Track0" : "Track") + std::to_string(index + 1); }

}  // namespace

// Builds in dependency order: the event hub, the dice manager with its faces, the grid, the path
// nodes, then the houses. The returned struct holds pointers to objects that live under `parent`.
GamePlay::MatchBoard BuildMatchBoard(GameObject* parent, GamePlay::MatchState& match) {
    Engine::BuildScope scope;
    GamePlay::MatchBoard built;
    built.events = parent->AddComponent<GamePlay::PublisherEvent>();
    auto* diceManager = parent->AddComponent<GamePlay::DiceManager>(match);
    diceManager->events = built.events;
    diceManager->diceList = Art::BuildDieFaces(128);
    built.diceManager = diceManager;

    GameObject* board = GameObject::Create("Board", parent);
    board->Rect().Center({BoardSize, BoardSize});
    built.board = board;
    auto* data = board->AddComponent<GamePlay::GameBoardPathNodeData>();
    built.nodeData = data;
    GameObject* grid = Art::BuildGameBoardFace(board);
    // Read only after the board face exists, because its grid sets the real width. Nodes, tokens
    // and seat positions all take their scale from this value.
    const float unit = grid->Size().x / Art::GridSize;

    GameObject* paths = GameObject::Create("Paths", grid);
    paths->Rect().Stretch();
    built.paths = paths;
    // The shared squares are created once. The four routes below point to these same nodes, so
    // pawns of different colours on one square meet on one PathNode.
    std::vector<PathNode*> track;
    for (int index = 0; index < Art::TrackLength; ++index)
        track.push_back(AddNode(paths, TrackName(index), Art::TrackCell(index), unit));
    for (const HouseColor colour : HouseOrder) {
        const std::string name(Art::ColorName(colour));
        auto& route = RouteOf(*data, colour);
        // Each route is filled in walking order, so index i holds position StartPosition + i.
        // TrackIndex turns a colour's own position into the shared index, which must stay below
        // TrackLength because operator[] does not check it.
        for (int p = Art::StartPosition; p <= Art::LastTrackPosition; ++p)
            route.emplace_back(track[static_cast<std::size_t>(Art::TrackIndex(colour, p))]);
        // The lane and home nodes belong to one colour and are not shared. The first position past
        // the track becomes Lane1, and the home node closes the route.
        for (int p = Art::LastTrackPosition + 1; p < Art::HomePosition; ++p)
            route.emplace_back(AddNode(paths, name + "Lane" + std::to_string(p - Art::LastTrackPosition),
                                       Art::RouteCell(colour, p), unit));
        route.emplace_back(AddNode(paths, name + "Home", Art::RouteCell(colour, Art::HomePosition), unit));
    }
    for (std::size_t i = 0; i < HouseOrder.size(); ++i)
        built.houses[i] = BuildHouse(grid, HouseOrder[i], unit, SlotsOf(*data, HouseOrder[i]),
                                     diceManager->diceList, match, built.events);
    return built;
}

// Fills the scene from the back to the front and then wires it. It expects `context` to hold the
// services already, such as the rest manager, socket, audio and scene switcher, because it only
// reads and passes them on.
void BuildGameplayScene(Engine::Scene& scene, GameContext& context) {
    GameObject* root = scene.CreateRoot("GameplayCanvas");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>();
    GameObject* background = GameObject::Create("Background", root);
    background->Rect().Stretch();
    auto* gradient = background->AddComponent<Art::Gradient>();
    gradient->stops = {Color::Rgb(0x2a0f6b), Color::Rgb(0x4a1c9a), Color::Rgb(0x3a137f),
                       Color::Rgb(0x1d0a4a)};
    // The gradient and the glow ignore raycasts, so these full-size decorations do not take taps.
    gradient->raycastTarget = false;
    GameObject* glow = GameObject::Create("Glow", root);
    glow->Rect().Center({1100, 1100});
    auto* light = glow->AddComponent<Art::RadialGlow>();
    light->color = Color::Rgb(0x9b6bff, 0.45f);
    light->raycastTarget = false;
    const GamePlay::MatchBoard board = BuildMatchBoard(root, context.match);
    // Needs the finished board, because the panels are given the same event hub that the dice and
    // houses use.
    const GamePlay::GameplayPanels panels =
        GamePlay::BuildGameplayPanels(scene, context.match, *board.events);
    panels.overlay->gameTimerController->rest = context.rest;
    GamePlay::BuildEmojisAndTauntMessages(scene, context.match);
    GamePlay::GameOverPanel* results = GamePlay::BuildGameOverPanel(scene, context.match);
    results->showInterstitialAd = context.showInterstitialAd;
    results->sceneSwitcher = context.sceneSwitcher;
    panels.removedPage->sceneSwitcher = context.sceneSwitcher;
    // Comes after the board, panels and results, since the controller takes all three.
    GamePlay::AttachMatchController(root, context.settings, context.match, context.signIn, context.session,
                                    context.overlays, board, panels, results, context.audio, context.socket,
                                    context.vibrate);
    // Looked up only after AttachMatchController, because PlayerManager has to be on the root by
    // the time this line runs.
    root->GetComponent<GamePlay::PlayerManager>()->sceneSwitcher = context.sceneSwitcher;
}

}  // namespace Zorvik::Scenes
