/*
 * Builds the in-match interface in code: the header, the overlay with clock, chat and toast, the
 * side menu, and the popups. Small helpers at the top make holders, round buttons, icons and
 * effects; the page helpers add a modal frame with localized texts and attach the page component
 * to its holder. Each builder stores the widgets it makes in the fields of its controller, which
 * finds them there and not by name. BuildGameplayPanels runs the builders, links the hub and
 * returns the controllers. Offsets count from the parent's centre with y growing downwards, on a
 * layout 720 wide and 1280 high.
 */
#include "gameplay/panels/GameplayPanels.h"

#include <utility>

#include "engine/Graphic.h"
#include "engine/InputField.h"
#include "engine/SpriteFactory.h"
#include "gameplay/dice/PublisherEvent.h"
#include "gameplay/panels/GameTimerController.h"
#include "gameplay/panels/GameplayUIController.h"
#include "gameplay/panels/MiscellaneousPanel.h"
#include "gameplay/panels/PanelHelpers.h"
#include "gameplay/panels/SideMenuGameplayScreenController.h"
#include "gameplay/panels/TimedPopup.h"
#include "l10n/BaseLocText.h"
#include "ui/CustomButton.h"
#include "ui/Decor.h"
#include "ui/PopupArt.h"

namespace Zorvik::GamePlay {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::ImageShape;
using Engine::Label;
using Engine::Vec2;
using UI::AddDecor;
using UI::AddText;

// Higher orders draw on top: the overlay's clock and chat button lie over the header bar, and
// pages cover both. The gap up to 30 leaves room for layers between.
constexpr int HeaderOrder = 10;
constexpr int OverlayOrder = 11;
constexpr int PageOrder = 30;
// The header widgets are placed at -640 + 56, which is the top edge plus half this height. A new
// height needs those offsets changed as well.
constexpr float HeaderHeight = 112;

GameObject* Holder(Engine::Scene& scene, const char* name, int order) {
    GameObject* root = scene.CreateRoot(name);
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = order;
    return root;
}

// A round icon button: a coloured disc with a lip, the art goes on it.
Engine::Button* RoundButton(GameObject* parent, const char* name, Vec2 offset, float size, Color color) {
    GameObject* object = GameObject::Create(name, parent);
    object->Rect().Center({size, size}, offset);
    // The darker lip sits 5 units lower and is drawn before the face, so just a thin crescent of
    // it shows below.
    AddDecor(object, "Lip", {size, size}, {0, 5}, Color::Lerp(color, Color::Black(), 0.4f),
             ImageShape::Circle);
    Image* face = AddDecor(object, "Face", {size, size}, {}, color, ImageShape::Circle);
    face->borderColor = Color::Lerp(color, Color::White(), 0.4f);
    face->borderWidth = 3;
    // The button's own object has no image, so the face has to be the target that receives the
    // taps.
    face->raycastTarget = true;
    return object->AddComponent<UI::CustomButton>();
}

void MenuIcon(GameObject* button) {
    // The lines lie at y -11, 0 and 11; being 6 high, they leave gaps of 5.
    for (int i = -1; i <= 1; ++i)
        AddDecor(button, "Line", {34, 6}, {0, static_cast<float>(i) * 11}, Color::White(),
                 ImageShape::RoundedRect, 3);
}

void BackIcon(GameObject* button) {
    // Tilted by 45 degrees, a 24-unit bar reaches about 8.5 units up and down from its centre.
    // With the centres at -7 and 7 the two bars therefore meet and form the arrow's tip.
    Image* upper = AddDecor(button, "Upper", {24, 7}, {-4, -7}, Color::White(), ImageShape::RoundedRect, 3);
    upper->gameObject()->Rect().rotation = -45;
    Image* lower = AddDecor(button, "Lower", {24, 7}, {-4, 7}, Color::White(), ImageShape::RoundedRect, 3);
    lower->gameObject()->Rect().rotation = 45;
    AddDecor(button, "Shaft", {30, 7}, {4, 0}, Color::White(), ImageShape::RoundedRect, 3);
}

void ChatIcon(GameObject* button) {
    AddDecor(button, "Bubble", {46, 34}, {0, -4}, Color::White(), ImageShape::RoundedRect, 14);
    // A square turned on its corner. The bubble ends at y 13 and the corner reaches about 20, so
    // only the corner shows, as the tail.
    Image* tail = AddDecor(button, "Tail", {12, 12}, {-10, 12}, Color::White(), ImageShape::Rect);
    tail->gameObject()->Rect().rotation = 45;
    for (int i = -1; i <= 1; ++i)
        AddDecor(button, "Dot", {7, 7}, {static_cast<float>(i) * 12, -4}, UI::Blue, ImageShape::Circle);
}

BoardEffect* Effect(GameObject* parent, const char* name, std::vector<Color> colours, int pieces,
                    float spread, float size, bool fall) {
    GameObject* object = GameObject::Create(name, parent);
    // A sizeless object pinned to the parent's top left corner: its anchoredPosition is then a
    // point counted from that corner, unlike the centre offsets used elsewhere here.
    object->Rect().anchorMin = object->Rect().anchorMax = object->Rect().pivot = {0, 0};
    object->Rect().sizeDelta = {0, 0};
    auto* effect = object->AddComponent<BoardEffect>();
    effect->colours = std::move(colours);
    effect->pieces = pieces;
    effect->spread = spread;
    effect->pieceSize = size;
    effect->fall = fall;
    return effect;
}

GameplayUIController* BuildHeader(Engine::Scene& scene, MatchState& match) {
    GameObject* root = Holder(scene, "GameplayHeader", HeaderOrder);
    auto* ui = root->AddComponent<GameplayUIController>(match);

    GameObject* bar = GameObject::Create("Bar", root);
    // The anchors span the parent's full top edge, so a size delta of 0 means full width, and the
    // pivot at the top makes the bar hang down by HeaderHeight.
    bar->Rect().anchorMin = {0, 0};
    bar->Rect().anchorMax = {1, 0};
    bar->Rect().pivot = {0.5f, 0};
    bar->Rect().sizeDelta = {0, HeaderHeight};
    auto* barImage = bar->AddComponent<Image>();
    barImage->color = Color::Rgb(0x1a0b44, 0.94f);
    // The bar is only a background and must not swallow taps.
    barImage->raycastTarget = false;
    // The offset is 56 - 2 = 54, so the 4-unit line ends flush with the bar's lower edge.
    AddDecor(bar, "Edge", {720, 4}, {0, HeaderHeight / 2 - 2}, UI::Gold);

    // The centre lies at x -298, which leaves 24 units between the 76-unit button and the screen
    // edge. The back button mirrors it.
    Engine::Button* menu = RoundButton(root, "MenuButton", {-360 + 62, -640 + 56}, 76, UI::Blue);
    MenuIcon(menu->gameObject());
    ui->menuButton = menu;
    Engine::Button* back = RoundButton(root, "BackButton", {360 - 62, -640 + 56}, 76, UI::Red);
    BackIcon(back->gameObject());
    ui->backButton = back;

    GameObject* prize = GameObject::Create("PrizePool", root);
    prize->Rect().Center({220, 86}, {-110, -640 + 56});
    Image* pill = AddDecor(prize, "Pill", {220, 86}, {}, Color::Rgb(0x2d1873), ImageShape::RoundedRect, 43);
    pill->borderColor = UI::Gold;
    pill->borderWidth = 3;
    AddLocalizedText(prize, "Caption", "MATCH_PRIZE_POOL", {160, 26}, {18, -20}, 20, Color::Rgb(0xcfc6ff),
                     false);
    Image* coin = AddDecor(prize, "Coin", {44, 44}, {-78, 0}, UI::Gold, ImageShape::Circle);
    coin->borderColor = UI::GoldEdge;
    coin->borderWidth = 4;
    AddText(coin->gameObject(), "Rupee", "\u20b9", {40, 40}, {0, -1}, 28, UI::GoldEdge, true);
    Label* amount = AddText(prize, "PrizePoolText", "0", {150, 44}, {18, 14}, 36, UI::Gold, true);
    // Long amounts shrink from 36 down to 18 to fit the pill.
    amount->autoSize = true;
    amount->minFontSize = 18;
    ui->prizePoolText = amount;

    GameObject* banner = GameObject::Create("ReachHomePopup", root);
    banner->Rect().Center({520, 110}, {0, -120});
    Image* ribbon = AddDecor(banner, "Ribbon", {520, 110}, {}, UI::Green, ImageShape::RoundedRect, 55);
    ribbon->borderColor = Color::Rgb(0xe8ffe9);
    ribbon->borderWidth = 5;
    Image* star = AddDecor(banner, "Star", {86, 86}, {-200, 0}, Color::White());
    star->sprite = Engine::SpriteFactory::Star(96, UI::Gold, 5, "HomeStar");
    Label* note =
        AddLocalizedText(banner, "Text", "MATCH_REACHED_HOME", {360, 70}, {40, 0}, 38, Color::White(), true);
    note->outlineColor = Color::Rgb(0x146b37);
    note->outlineWidth = 3;
    banner->SetActive(false);
    ui->reachHomePopup = banner;

    GameObject* hand = GameObject::Create("HandPointer", root);
    // Under the local dice (bottom left), the finger on it.
    hand->Rect().Center({90, 90}, {-30, 485});
    AddDecor(hand, "Glow", {90, 90}, {}, Color::Rgb(0xffffff, 0.25f), ImageShape::Circle);
    AddDecor(hand, "Palm", {40, 44}, {6, 14}, Color::Rgb(0xffd9b3), ImageShape::RoundedRect, 14);
    AddDecor(hand, "Finger", {16, 46}, {-6, -18}, Color::Rgb(0xffd9b3), ImageShape::RoundedRect, 8);
    AddDecor(hand, "Cuff", {44, 12}, {6, 40}, UI::Blue, ImageShape::RoundedRect, 4);
    hand->SetActive(false);
    ui->handPointer = hand;

    // The numbers are piece count, spread and piece size: dust is a small puff of 14 pieces, while
    // confetti throws 36 over a far wider area and is the only one of the three built with fall
    // set.
    ui->dustparticle =
        Effect(root, "DustEffect", {Color::Rgb(0xd7ccc8), Color::Rgb(0xa1887f)}, 14, 70, 16, false);
    ui->confettiParticle =
        Effect(root, "ConfettiEffect", {UI::Gold, UI::Red, UI::Green, UI::Blue, Color::Rgb(0xff80ab)}, 36,
               300, 18, true);
    // Counted from the top left corner, this is the middle of the 720-unit width, 420 below the
    // top.
    ui->confettiParticle->gameObject()->Rect().anchoredPosition = {360, 420};
    ui->fireworksParticle =
        Effect(root, "FireworksEffect", {UI::Gold, Color::White(), Color::Rgb(0xff80ab)}, 28, 260, 14, false);

    Label* taps = AddText(root, "TapCounter", "", {200, 30}, {0, 600}, 22, Color::White(), false);
    ui->tapCounterText = taps;
    return ui;
}

MiscellaneousPanel* BuildOverlay(Engine::Scene& scene, MatchState& match) {
    GameObject* holder = Holder(scene, "MiscellaneousPanel", OverlayOrder);
    auto* overlay = holder->AddComponent<MiscellaneousPanel>();
    overlay->isStackable = false;
    overlay->shouldHidePreviousPanel = false;
    GameObject* root = GameObject::Create("Overlay", holder);
    root->Rect().Stretch();
    overlay->panelRoot = root;

    GameObject* clock = GameObject::Create("Clock", root);
    // The header row is tightly packed: the prize pill ends at x 0, the chat button runs from 10
    // to 74, this clock from 83 to 233, and the back button starts at 260. Widening one of them
    // means moving its neighbours.
    clock->Rect().Center({150, 64}, {158, -640 + 56});
    Image* pill = AddDecor(clock, "Pill", {150, 64}, {}, Color::Rgb(0x0b0626), ImageShape::RoundedRect, 32);
    pill->borderColor = Color::Rgb(0x6d5bd0);
    pill->borderWidth = 3;
    Image* face = AddDecor(clock, "Icon", {34, 34}, {-50, 0}, Color::White(), ImageShape::Circle);
    face->borderColor = UI::Blue;
    face->borderWidth = 4;
    AddDecor(face->gameObject(), "Hand", {4, 12}, {0, -5}, UI::Ink);
    Label* time = AddText(clock, "GameTimerText", "00:00", {96, 50}, {18, 0}, 32, Color::White(), true);
    // The clock's audio and rest links are not set here; they are left to the match's builder.
    auto* timer = clock->AddComponent<GameTimerController>(match);
    timer->gameTimerText = time;
    overlay->gameTimerController = timer;

    // In the header between the prize pool and the clock: the bottom strip belongs to the banner and
    // the seat panels.
    Engine::Button* chat = RoundButton(root, "ChatButton", {42, -640 + 56}, 64, UI::Green);
    ChatIcon(chat->gameObject());
    overlay->chatButton = chat;

    GameObject* toast = GameObject::Create("Toast", root);
    // 200 units above the bottom edge.
    toast->Rect().Center({560, 80}, {0, 640 - 200});
    AddDecor(toast, "Back", {560, 80}, {}, Color::Rgb(0x0b0626, 0.88f), ImageShape::RoundedRect, 40);
    Label* toastText = AddText(toast, "ToastText", "", {520, 64}, {}, 30, Color::White(), true);
    toastText->autoSize = true;
    toastText->minFontSize = 16;
    toast->SetActive(false);
    overlay->toast = toast;
    overlay->toastText = toastText;

    // Left edge at -360 + 110 - 100 = -350, so the text starts 10 units in from the screen's side.
    Label* version = AddText(root, "BuildVersion", "", {200, 24}, {-360 + 110, 640 - 20}, 18,
                             Color::Rgb(0xffffff, 0.5f), false);
    overlay->buildVersionText = version;
    root->SetActive(false);
    return overlay;
}

// A page holder with a modal frame: <name>/Popup/Panel/{Ribbon/Title, Text}.
UI::Frame PageFrame(Engine::Scene& scene, const char* name, const char* titleKey, const char* textKey,
                    Vec2 size = UI::PanelSize) {
    GameObject* holder = Holder(scene, name, PageOrder);
    UI::Frame frame = UI::BuildFrame(holder, "Popup", size);
    // The title gets its words through the key on this component, not from a string written here.
    auto* title = frame.title->gameObject()->AddComponent<Localization::LocText>();
    title->key = titleKey;
    // A null key leaves the label without a localization component. The final move popup needs
    // this, as its text is set at run time from the players' names.
    if (textKey) {
        auto* text = frame.text->gameObject()->AddComponent<Localization::LocText>();
        text->key = textKey;
    }
    return frame;
}

template <class T, class... Args>
T* Attach(UI::Frame& frame, Args&&... args) {
    // The component goes on the holder above the frame, and the frame becomes the panel it shows
    // and hides. Were it placed on the frame itself, hiding the page would switch off its own
    // component. The arguments are forwarded so that a MatchState reference reaches the
    // constructor as a reference.
    auto* page = frame.root->Parent()->AddComponent<T>(std::forward<Args>(args)...);
    page->panelRoot = frame.root;
    return page;
}

UI::CustomButton* LocalizedButton(GameObject* panel, const char* name, const char* key, Color color,
                                  Vec2 offset, Vec2 size = UI::ButtonSize) {
    // Built with an empty caption, whose words come from the key set below.
    UI::CustomButton* button = UI::BuildButton(panel, name, "", color, offset, size);
    auto* caption = UI::Caption(*button)->gameObject()->AddComponent<Localization::LocText>();
    caption->key = key;
    return button;
}

SideMenuGameplayScreenController* BuildSideMenu(Engine::Scene& scene, MatchState& match) {
    GameObject* holder = Holder(scene, "SideMenu", PageOrder);
    auto* menu = holder->AddComponent<SideMenuGameplayScreenController>(match);
    GameObject* root = GameObject::Create("Backdrop", holder);
    root->Rect().Stretch();
    root->AddComponent<Image>()->color = Color::Rgb(0x07021a, 0.6f);
    menu->panelRoot = root;

    GameObject* panel = GameObject::Create("Panel", root);
    // A drawer docked to the left edge at full height. Being 440 wide, it leaves 280 units of the
    // dimmed backdrop visible beside it.
    panel->Rect().anchorMin = {0, 0};
    panel->Rect().anchorMax = {0, 1};
    panel->Rect().pivot = {0, 0.5f};
    panel->Rect().sizeDelta = {440, 0};
    auto* card = panel->AddComponent<Image>();
    card->color = Color::Rgb(0x22105a);
    GameObject* edge = GameObject::Create("Edge", panel);
    edge->Rect().anchorMin = {1, 0};
    edge->Rect().anchorMax = {1, 1};
    edge->Rect().pivot = {1, 0.5f};
    edge->Rect().sizeDelta = {6, 0};
    edge->AddComponent<Image>()->color = UI::Gold;

    AddLocalizedText(panel, "Title", "MATCH_MENU_TITLE", {360, 70}, {0, -640 + 110}, 48, UI::Gold, true);
    const Vec2 size{340, 92};
    // The four buttons stand 120 apart; at 92 high that leaves 28 between them.
    menu->boosterGuideButton =
        LocalizedButton(panel, "BoosterGuideButton", "MATCH_BOOSTER_GUIDE", UI::Blue, {0, -300}, size);
    menu->pointsGuideButton =
        LocalizedButton(panel, "PointsGuideButton", "MATCH_POINTS_GUIDE", UI::Blue, {0, -180}, size);
    menu->leaveGameButton =
        LocalizedButton(panel, "LeaveGameButton", "MATCH_LEAVE_GAME", UI::Red, {0, -60}, size);
    menu->backButton = LocalizedButton(panel, "BackButton", "MATCH_BACK", UI::Green, {0, 60}, size);

    GameObject* debug = GameObject::Create("DebugDice", panel);
    debug->Rect().Center({200, 60}, {0, 500});
    AddDecor(debug, "Back", {200, 60}, {}, Color::White(), ImageShape::RoundedRect, 12);
    GameObject* input = GameObject::Create("Input", debug);
    input->Rect().Stretch(10, 6, 10, 6);
    // Clear, but a target for the tap that starts typing.
    input->AddComponent<Image>()->color = Color::Clear();
    auto* field = input->AddComponent<Engine::InputField>();
    field->contentType = Engine::InputField::ContentType::IntegerNumber;
    // One digit is enough for a die value of 1 to 6, though these settings do not bound the number
    // to that range.
    field->characterLimit = 1;
    field->textComponent = AddText(input, "Text", "", {180, 48}, {}, 36, Color::Rgb(0x24104f), true);
    menu->debugDice = debug;
    menu->debugDiceInput = field;
    root->SetActive(false);
    return menu;
}

LeaveGamePopup* BuildLeavePopup(Engine::Scene& scene) {
    UI::Frame frame = PageFrame(scene, "LeaveGamePopup", "MATCH_LEAVE_TITLE", "MATCH_LEAVE_TEXT", {600, 480});
    auto* popup = Attach<LeaveGamePopup>(frame);
    popup->pointsText = AddText(frame.panel, "PointsText", "", {500, 40}, {0, 40}, 28, UI::Body, false);
    popup->yesButton =
        LocalizedButton(frame.panel, "YesButton", "MATCH_YES", UI::Red, {-140, 150}, {240, 92});
    popup->noButton = LocalizedButton(frame.panel, "NoButton", "MATCH_NO", UI::Green, {140, 150}, {240, 92});
    // The panel reaches 300 to the side and 240 up, so the centre is 30 units inside its top right
    // corner and the 64-unit disc sticks out by 2.
    Engine::Button* close = RoundButton(frame.panel, "BackButton", {270, -210}, 64, UI::Red);
    // Two equal bars on the same centre, turned 45 degrees opposite ways, make the cross.
    Image* cross1 =
        AddDecor(close->gameObject(), "Cross1", {34, 7}, {}, Color::White(), ImageShape::RoundedRect, 3);
    cross1->gameObject()->Rect().rotation = 45;
    Image* cross2 =
        AddDecor(close->gameObject(), "Cross2", {34, 7}, {}, Color::White(), ImageShape::RoundedRect, 3);
    cross2->gameObject()->Rect().rotation = -45;
    popup->backButton = close;
    return popup;
}

template <class T>
T* BuildTimedPopup(Engine::Scene& scene, const char* name, const char* titleKey, const char* textKey) {
    UI::Frame frame = PageFrame(scene, name, titleKey, textKey, {560, 320});
    auto* popup = Attach<T>(frame);
    // Gives the popup its text label; FinalMovePopup's SetText is called with the names when the
    // clock runs out.
    popup->text = frame.text;
    return popup;
}

SkippedThreeChancesPanel* BuildRemovedPage(Engine::Scene& scene, MatchState& match) {
    UI::Frame frame =
        PageFrame(scene, "SkippedThreeChancesPanel", "MATCH_REMOVED_TITLE", "MATCH_REMOVED_TEXT", {600, 460});
    auto* page = Attach<SkippedThreeChancesPanel>(frame, match);
    // Leaving is the one choice built here: the page has no button back to the match.
    page->quitButton = LocalizedButton(frame.panel, "QuitButton", "MATCH_QUIT", UI::Red, {0, 140});
    return page;
}

}  // namespace

GameplayPanels BuildGameplayPanels(Engine::Scene& scene, MatchState& match, PublisherEvent& events) {
    GameplayPanels panels;
    panels.ui = BuildHeader(scene, match);
    panels.overlay = BuildOverlay(scene, match);
    panels.sideMenu = BuildSideMenu(scene, match);
    panels.leavePopup = BuildLeavePopup(scene);
    panels.timerEndPopup =
        BuildTimedPopup<TimerEndPopup>(scene, "TimerEndPopup", "MATCH_TIME_UP_TITLE", "MATCH_TIME_UP_TEXT");
    panels.finalMovePopup =
        BuildTimedPopup<FinalMovePopup>(scene, "FinalMovePopup", "MATCH_FINAL_MOVE_TITLE", nullptr);
    panels.removedPage = BuildRemovedPage(scene, match);
    // The hub is linked after the builders have run, so these three components cannot use events
    // in their constructors. The side menu, the timed popups and the removed page get no hub here.
    panels.ui->events = &events;
    panels.overlay->events = &events;
    panels.leavePopup->events = &events;
    return panels;
}

}  // namespace Zorvik::GamePlay
