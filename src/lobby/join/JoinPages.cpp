/*
 * Assembles the lobby's join popups, the matchmaking banner and two controllers in code, each
 * under its own root object. The helpers create the canvas, the panel and its widgets, then hand
 * the widgets to the component that drives them. BuildJoinPages calls them in turn, passes in the
 * shared match state, events and services, and returns the three components its caller still
 * needs.
 */
#include "lobby/join/JoinPages.h"

#include <utility>

#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Lifecycle.h"
#include "lobby/join/JoinArt.h"
#include "lobby/join/JoinLeagueConfirmationPopup.h"
#include "lobby/join/JoinPopups.h"
#include "lobby/join/MatchMakingBanner.h"
#include "lobby/join/MatchStartController.h"
#include "lobby/join/TournamentRegistration.h"
#include "ui/Decor.h"
#include "ui/PopupArt.h"

namespace Zorvik::Lobby {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using UI::BuildButton;
using UI::Caption;

// Above the home page (10) and its banner, under the busy overlay (100) and the shared popups.
constexpr int PopupSortingOrder = 50;
constexpr int BannerSortingOrder = 20;
// Two buttons of width 230 centred at -130 and 130 span -245 to -15 and 15 to 245, which leaves a
// gap of 30 between them.
constexpr Vec2 PairButtonSize{230, 92};
constexpr float PairButtonX = 130;

// The sorting order decides which canvas draws on top, so each popup and the banner gets its own
// canvas here.
GameObject* CanvasRoot(Engine::Scene& scene, const char* name, int sortingOrder) {
    GameObject* root = scene.CreateRoot(name);
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = sortingOrder;
    return root;
}

// Puts a button's centre 80 units inside the panel edge. A panel 560 high gives 200, so a button
// 92 high spans 154 to 246 and stays 34 clear of the edge at 280.
float ButtonY(Vec2 panelSize) { return panelSize.y / 2 - 80; }

// One line of the fee summary: a caption on the left and the amount on the right of a soft band.
Engine::Label* AddFeeRow(GameObject* panel, const char* name, float y, Engine::Label*& caption, bool strong) {
    GameObject* row = GameObject::Create(name, panel);
    row->Rect().Center({500, 84}, {0, y});
    UI::AddDecor(row, "Band", {500, 84}, {}, strong ? Color::Rgb(0xfff4d6) : Color::Rgb(0xf1ecff),
                 Engine::ImageShape::RoundedRect, 24);
    // The caption covers x -240 to 20 and the amount 30 to 230, so the two columns stay apart
    // inside the band's -250 to 250. The caption goes back to the caller through the reference
    // parameter, the amount as the return value.
    caption = UI::AddText(row, "Caption", "", {260, 60}, {-110, 0}, 32, UI::Body, false);
    caption->alignment = Engine::TextAlign::Left;
    Engine::Label* amount =
        UI::AddText(row, "Amount", "", {200, 60}, {130, 0}, strong ? 40 : 34, UI::Ink, true);
    amount->alignment = Engine::TextAlign::Right;
    // The popup writes fees with a "<sprite=0>" tag, which needs this sprite on the label.
    UseRupeeSprite(*amount);
    return amount;
}

JoinLeagueConfirmationPopup* BuildConfirmationPopup(Engine::Scene& scene, GamePlay::MatchState& match,
                                                    const UI::Overlays& overlays,
                                                    Engine::Ref<Audio::AudioManager> audio,
                                                    TournamentJoinEvents& joinEvents,
                                                    Engine::Ref<Networking::RestApiManager> rest) {
    GameObject* root = CanvasRoot(scene, "JoinLeagueConfirmationPopup", PopupSortingOrder);
    auto* popup = root->AddComponent<JoinLeagueConfirmationPopup>(match, joinEvents);
    popup->rest = std::move(rest);
    popup->loading = overlays.loading;
    popup->audio = std::move(audio);
    constexpr Vec2 panelSize{600, 560};
    const UI::Frame frame = UI::BuildFrame(root, "Popup", panelSize);
    // The question is resized to make room for the fee rows. With a height of 560 it sits at -170
    // and spans -215 to -125; the rows then take -82 to 2 and 14 to 98, and the buttons start at
    // 154. Changing one height means checking the others.
    frame.text->gameObject()->Rect().Center({520, 90}, {0, -panelSize.y / 2 + 110});
    Engine::Label* feeCaption = nullptr;
    Engine::Label* payCaption = nullptr;
    popup->entryFeeText = AddFeeRow(frame.panel, "EntryFee", -40, feeCaption, false);
    popup->toPayAmountText = AddFeeRow(frame.panel, "ToPay", 56, payCaption, true);
    UI::CustomButton* back = BuildButton(frame.panel, "BackButton", "", UI::Red,
                                         {-PairButtonX, ButtonY(panelSize)}, PairButtonSize);
    UI::CustomButton* join = BuildButton(frame.panel, "ConfirmButton", "", UI::Green,
                                         {PairButtonX, ButtonY(panelSize)}, PairButtonSize);
    popup->panelRoot = frame.root;
    popup->title = frame.title;
    popup->question = frame.text;
    popup->entryFeeCaption = feeCaption;
    popup->toPayCaption = payCaption;
    popup->joinButton = join;
    popup->backButton = back;
    popup->joinLabel = Caption(*join);
    popup->backLabel = Caption(*back);
    return popup;
}

// A message popup with a confirm button, and a close button when `withClose`.
template <class Popup, class... Args>
Popup* BuildRegistrationPopup(Engine::Scene& scene, const char* name, bool withClose, Color confirmColor,
                              Args&&... args) {
    // The extra arguments go to the popup's constructor, which is how TournamentCancelledPanel
    // receives the match state while the other popups take none.
    GameObject* root = CanvasRoot(scene, name, PopupSortingOrder);
    auto* popup = root->AddComponent<Popup>(std::forward<Args>(args)...);
    const UI::Frame frame = UI::BuildFrame(root, "Popup");
    // BuildFrame gets no size here, so the button position is worked out from UI::PanelSize.
    const float y = ButtonY(UI::PanelSize);
    // A lone confirm button is centred at the standard size; beside a close button it moves to the
    // right at the pair size.
    UI::CustomButton* confirm =
        BuildButton(frame.panel, "ConfirmButton", "", confirmColor, {withClose ? PairButtonX : 0, y},
                    withClose ? PairButtonSize : UI::ButtonSize);
    // This is an ordinary run-time test, so the block is compiled for every Popup type. Each one
    // must have closeButton and closeLabel members, even when it is built without a close button,
    // and those then stay unassigned here.
    if (withClose) {
        UI::CustomButton* close =
            BuildButton(frame.panel, "CloseButton", "", UI::Red, {-PairButtonX, y}, PairButtonSize);
        popup->closeButton = close;
        popup->closeLabel = Caption(*close);
    }
    popup->panelRoot = frame.root;
    popup->title = frame.title;
    popup->message = frame.text;
    popup->confirmButton = confirm;
    popup->confirmLabel = Caption(*confirm);
    return popup;
}

void BuildMatchMakingBanner(Engine::Scene& scene, GamePlay::MatchState& match) {
    GameObject* root = CanvasRoot(scene, "MatchMakingBanner", BannerSortingOrder);
    root->Rect().Stretch();
    auto* component = root->AddComponent<MatchMakingBanner>(match);
    constexpr Vec2 size{660, 136};
    GameObject* banner = GameObject::Create("Banner", root);
    // The centre lies 96 units from the anchored edge: half the height of 136 plus a margin of 28.
    banner->Rect().Anchor({0.5f, 1}, size, {0, -(size.y / 2 + 28)});
    UI::AddDecor(banner, "Shadow", size, {0, 8}, Color::Rgb(0x05010f, 0.45f), Engine::ImageShape::RoundedRect,
                 36);
    Engine::Image* card =
        UI::AddDecor(banner, "Card", size, {}, Color::Rgb(0x2a1470), Engine::ImageShape::RoundedRect, 36);
    card->borderColor = UI::Gold;
    card->borderWidth = 4;
    // Title and status cover x -300 to 120 and the fee 150 to 300, which leaves 30 free at each
    // side of the 660 wide card.
    Engine::Label* title = UI::AddText(banner, "Title", "", {420, 50}, {-90, -28}, 36, UI::Gold, true);
    title->alignment = Engine::TextAlign::Left;
    Engine::Label* status =
        UI::AddText(banner, "Status", "", {420, 44}, {-90, 28}, 30, Color::White(), false);
    status->alignment = Engine::TextAlign::Left;
    Engine::Label* fee = UI::AddText(banner, "Fee", "", {150, 50}, {225, -26}, 36, Color::White(), true);
    fee->alignment = Engine::TextAlign::Right;
    UseRupeeSprite(*fee);
    UI::BuildWaitingDots(banner, "WaitingDots", {230, 30});
    // Only the child is hidden. The component sits on the root, which stays active, and holds the
    // banner so it can show it later.
    banner->SetActive(false);
    component->banner = banner;
    component->title = title;
    component->status = status;
    component->fee = fee;
}

}  // namespace

JoinPages BuildJoinPages(Engine::Scene& scene, GamePlay::MatchState& match, const UI::Overlays& overlays,
                         Engine::Ref<Audio::AudioManager> audio, TournamentJoinEvents& joinEvents,
                         const Engine::Ref<Networking::WSSocketManager>& socket,
                         const Engine::Ref<Networking::RestApiManager>& rest) {
    // Lives until the function returns, so the fields assigned after each AddComponent are also
    // set within the scope.
    const Engine::BuildScope scope;
    BuildMatchMakingBanner(scene, match);
    JoinPages pages;
    // audio has its last use here and is moved, while rest is copied because the registration and
    // the match start need it too.
    pages.confirmation = BuildConfirmationPopup(scene, match, overlays, std::move(audio), joinEvents, rest);
    // These four popups are not returned. Code that needs one looks it up by type, as the
    // confirmation popup does with PageStacker::GetPage for the low balance popup.
    BuildRegistrationPopup<LowWalletBalancePopup>(scene, "LowWalletBalancePopup", true, UI::Green);
    BuildRegistrationPopup<CancelTournamentPopup>(scene, "CancelTournamentPopup", true, UI::Green);
    BuildRegistrationPopup<CanceledTournamentPopup>(scene, "CanceledTournamentPopup", false, UI::Green);
    BuildRegistrationPopup<TournamentCancelledPanel>(scene, "TournamentCancelledPanel", false, UI::Blue,
                                                     match);
    pages.registration = scene.CreateRoot("TournamentRegistration")
                             ->AddComponent<TournamentRegistration>(match, joinEvents, rest);
    pages.registration->loading = overlays.loading;
    pages.matchStart =
        scene.CreateRoot("MatchStartController")->AddComponent<MatchStartController>(match, rest);
    pages.matchStart->socket = socket;
    return pages;
}

}  // namespace Zorvik::Lobby
