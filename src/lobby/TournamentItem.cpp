/*
 * Builds a tournament card and keeps it current. BuildTournamentItem lays out the objects and
 * wires the buttons, then SetData fills the labels, picks one of three button states and restarts
 * the countdown. While the card is enabled, socket pushes and the shared join events change the
 * count and the button. Pressing the button leads to the join popup or to the cancel popup, and a
 * successful join is written into the shared match state. state_, tournamentData and remainingTime
 * carry the card's situation between these paths.
 */
#include "lobby/TournamentItem.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "analytics/AnalyticsEventsManager.h"
#include "core/JsonFields.h"
#include "engine/Layout.h"
#include "engine/Shapes.h"
#include "engine/SpriteFactory.h"
#include "engine/Time.h"
#include "gameplay/MatchState.h"
#include "l10n/LocalizationConstants.h"
#include "lobby/join/JoinArt.h"
#include "lobby/join/JoinLeagueConfirmationPopup.h"
#include "lobby/join/TournamentJoinEvents.h"
#include "lobby/join/TournamentRegistration.h"
#include "ui/BindClick.h"
#include "ui/CustomButton.h"
#include "ui/Decor.h"

namespace Zorvik::Lobby {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using Localization::LocalizationConstants;
using Networking::TournamentList;

// A text tag, not a character: it needs a label whose inlineSprites hold the rupee image, which
// CardText sets up.
constexpr const char* Rupee = "<sprite=0>";

// An unset label is skipped, so a card with only some of its parts wired still works.
void SetText(const Engine::Ref<Engine::Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetActive(const Engine::Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// Minutes are not folded into hours: 125 gives "02:05" and 3725 gives "62:05". The buffer holds
// the result for the whole int range.
std::string TournamentItem::FormatCountdown(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

// Rounds to hundredths, prints two decimals, then trims: 12.5 goes from "12.50" to "12.5", and 100
// from "100.00" to "100." to "100". The decimal point stops the zero trimming, so the zeros of 100
// itself survive.
std::string TournamentItem::FormatAmount(double amount) {
    const double rounded = std::round(amount * 100) / 100;
    char text[48];
    // A tiny negative such as -0.001 rounds to negative zero, which would print with a minus sign;
    // comparing with 0 replaces it by plain zero.
    std::snprintf(text, sizeof text, "%.2f", rounded == 0 ? 0.0 : rounded);
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

// OnEnable subscribes through this object, so it has to exist before the first enable.
void TournamentItem::Awake() {
    gameSocketEventsManager_ = std::make_unique<Networking::GameSocketEventsManager>();
}

// The joined flag starts over at each enable and is raised again by OnTournamentJoined. The
// function returned by each Subscribe is kept, as it is the means of removing that subscription.
void TournamentItem::OnEnable() {
    isTournamentJoined = false;
    unsubscribe_.push_back(gameSocketEventsManager_->TournamentDataUpdate.Subscribe(
        [this](const nlohmann::json& data) { OnDataUpdate(data); }));
    unsubscribe_.push_back(gameSocketEventsManager_->TournamentCancelled.Subscribe(
        [this](const nlohmann::json& data) { OnCancelled(data); }));
    unsubscribe_.push_back(
        joinEvents_.OnTournamentJoined.Subscribe([this](std::int64_t id) { OnTournamentJoined(id); }));
}

// The subscribed lambdas hold a bare this, so they must be gone before the card is. Clearing the
// list keeps a later disable from running the same removers twice.
void TournamentItem::OnDisable() {
    for (const auto& remove : unsubscribe_) remove();
    unsubscribe_.clear();
}

void TournamentItem::OnDestroy() { gameSocketEventsManager_.reset(); }

// tournamentData is stored first because ShowRegistered writes into it and Countdown reads the
// window length from it. joinedId matters only as zero or nonzero, and only on a card the user has
// not joined. Both branches set the visibility of the same labels, so a card can be filled again
// with other data.
void TournamentItem::SetData(const TournamentList& data, std::int64_t joinedId) {
    tournamentData = data;
    gameObject()->SetName("TournamentItem" + std::to_string(data.tournament_id));
    ShowKind(data);
    ShowPlaying(data);
    ShowRegistered(data.participant_count);

    if (data.HasJoined()) {
        SetActive(entryFee, false);
        if (joinedText) {
            joinedText->gameObject()->SetActive(true);
            joinedText->SetText(LocalizationConstants::PickShaped(LocalizationConstants::JOINED_ENGLISH,
                                                                  LocalizationConstants::JOINED_HINDI) +
                                " " + Rupee + " " + std::to_string(data.entry_amount));
        }
        SetText(entryFeeText, LocalizationConstants::PickShaped(LocalizationConstants::CANCEL_ENGLISH,
                                                                LocalizationConstants::CANCEL_HINDI));
        // Red is set before the join event goes out. This card's own OnTournamentJoined also hears
        // that event, while Orange cards of other tournaments turn Grey.
        SetButtonState(ButtonState::Red);
        // Stored ahead of the events, so a listener that reads the match state finds this
        // tournament there.
        match_.tournamentInfo = std::make_shared<TournamentList>(data);
        joinEvents_.OnTournamentJoined.Invoke(data.tournament_id);
        joinEvents_.OnTournamentJoinProcessInitiated.Invoke(false);
        // Taken from data because remainingTime still belongs to the previous countdown; the new
        // one starts at the end of this method.
        match_.tournamentRemainingTime = static_cast<float>(data.registration_remaining_time);
    } else {
        SetActive(entryFee, true);
        if (joinedText) joinedText->gameObject()->SetActive(false);
        SetText(entryFeeText, std::string(Rupee) + " " + std::to_string(data.entry_amount));
        // With joinedId 0 the card is open to join; with 42, say, the user is in another
        // tournament and the card is blocked.
        SetButtonState(joinedId != 0 ? ButtonState::Grey : ButtonState::Orange);
    }
    SetText(prizeLabel, std::string(Rupee) + " " + FormatAmount(data.prize_pool));
    // Kept apart from the label so that the fee can be written back after a cancellation or a
    // declined join.
    entryAmount = data.entry_amount;
    StartCountdown(data.registration_remaining_time);
}

// Each known kind sets both ribbons, the rank rows and the panel height, undoing what the other
// kind left. A type that is neither of the two leaves all of these as they were.
void TournamentItem::ShowKind(const TournamentList& data) {
    const auto& prizes = data.prize_distribution;
    // Rounding in FormatAmount also hides float noise: 0.1f widened to double is slightly above
    // 0.1 but still shows as "0.1".
    const auto prize = [](float value) { return FormatAmount(value) + " " + Rupee; };
    if (data.tournament_type == TournamentList::FourPlayer) {
        SetActive(fourRibbon, true);
        SetActive(twoRibbon, false);
        SetText(fourPlayerCountLabel,
                LocalizationConstants::PickShaped(LocalizationConstants::PLAYER4_3WINNER_ENGLISH,
                                                  LocalizationConstants::PLAYER4_3WINNER_HINDI));
        SetText(playerOneValue, prize(prizes._1));
        SetText(playerTwoValue, prize(prizes._2));
        SetText(playerThreeValue, prize(prizes._3));
        SetText(playerFourValue, prize(prizes._4));
        SetActive(lastTwoPlayerPrizePot, true);
        SetSplitHeight(SplitHeightFour);
    } else if (data.tournament_type == TournamentList::TwoPlayer) {
        SetActive(twoRibbon, true);
        SetActive(fourRibbon, false);
        SetText(twoPlayerCountLabel,
                LocalizationConstants::PickShaped(LocalizationConstants::PLAYER2_1WINNER_ENGLISH,
                                                  LocalizationConstants::PLAYER2_1WINNER_HINDI));
        SetText(playerOneValue, prize(prizes._1));
        SetText(playerTwoValue, prize(prizes._2));
        // The rows for ranks three and four may still hold old amounts; hiding their common parent
        // keeps those out of sight.
        SetActive(lastTwoPlayerPrizePot, false);
        SetSplitHeight(SplitHeightTwo);
    }
}

// Changes just the preferred height; OnDropDownClicked is where a layout rebuild is forced.
void TournamentItem::SetSplitHeight(float height) {
    if (!subPanel) return;
    if (auto* element = subPanel->GetComponent<Engine::LayoutElement>()) element->preferredHeight = height;
}

// Only the server knows how many play; without its figure the label stays hidden.
void TournamentItem::ShowPlaying(const TournamentList& data) {
    if (!playingCount) return;
    // A negative figure counts as unknown, like a missing one, while 0 is a real figure and is
    // shown.
    const bool known = data.players_playing.has_value() && *data.players_playing >= 0;
    playingCount->gameObject()->SetActive(known);
    if (!known) return;
    playingCount->SetText(std::to_string(*data.players_playing) + " " +
                          LocalizationConstants::PickShaped(LocalizationConstants::PLAYERS_PLAYING_ENGLISH,
                                                            LocalizationConstants::PLAYERS_PLAYING_HINDI));
}

void TournamentItem::ShowRegistered(int count) {
    // The stored data follows the label, so the popup and the match state later receive the
    // current count, not the one SetData was given.
    tournamentData.participant_count = count;
    SetText(playersJoinedLabel, std::to_string(count) + LocalizationConstants::PickShaped(
                                                            LocalizationConstants::PLAYERS_JOINED_ENGLISH,
                                                            LocalizationConstants::PLAYERS_JOINED_HINDI));
}

// Both arrays are indexed by the enum value and must keep its order: Orange 0, Grey 1, Red 2. Red
// stays pressable because that press offers the cancellation; Grey alone blocks the button.
void TournamentItem::SetButtonState(ButtonState state) {
    state_ = state;
    if (entryBtnImage) {
        const Engine::SpritePtr sprites[] = {orangeButtonSprite, greyButtonSprite, redButtonSprite};
        entryBtnImage->sprite = sprites[static_cast<int>(state)];
        const char* names[] = {JoinButtonName, BlockedButtonName, CancelButtonName};
        entryBtnImage->gameObject()->SetName(names[static_cast<int>(state)]);
    }
    if (entryButton) entryButton->interactable = state != ButtonState::Grey;
}

// The old routine is stopped first, or two countdowns would write to the same label. An id of 0
// means none was started yet.
void TournamentItem::StartCountdown(int seconds) {
    if (timer_ != 0) StopRoutine(timer_);
    timer_ = StartRoutine(Countdown(seconds));
}

// Each pass takes off a second, shows the result and waits. Starting from 3 it shows 00:02, 00:01
// and 00:00; with a window of 60 the next value is 00:59, and the cycle repeats. The window length
// is read once, so new data needs a new routine, which SetData starts.
Engine::Routine TournamentItem::Countdown(int seconds) {
    int s = seconds;
    const int window = tournamentData.registration_duration;
    double missed = 0;
    while (true) {
        // A wait that took 5.4 seconds leaves missed at 4.4, so 30 drops by 1 + 4 to 25. The cast
        // discards the fraction, so ordinary frame lag takes nothing extra off.
        s -= 1 + static_cast<int>(missed);
        // The continue below skips the later assignment, so without this reset the same missed
        // seconds would be taken off again.
        missed = 0;
        if (s < 0) {
            // Back from the background after the window ended: the time left in the one running now.
            if (window <= 0) {
                // Without a positive window there is no next one to move to, and the remainder
                // below would divide by zero.
                SetText(timerLabel, FormatCountdown(0));
                co_return;
            }
            s = window + s % window;
            continue;
        }
        // Zero is not stored, so while 00:00 shows, remainingTime keeps the last positive value.
        if (s > 0) remainingTime = static_cast<float>(s);
        SetText(timerLabel, FormatCountdown(s));
        const double waitStart = Engine::Time::realtimeSinceStartup();
        co_await Engine::RealSeconds{1};
        // Seconds no frame saw (the app was in the background) make the wait overrun; they passed too.
        missed = Engine::Time::realtimeSinceStartup() - waitStart - 1;
        // Tested after the wait, so 00:00 stays up for its own second before the count is cleared
        // for the next window.
        if (s == 0) {
            ShowRegistered(0);
            if (window <= 0) co_return;
            s = window;
        }
    }
}

// Updates for other tournaments arrive here too; those and payloads that do not decode are
// dropped.
void TournamentItem::OnDataUpdate(const nlohmann::json& data) {
    const auto update = Core::DecodeRecord<Networking::TournamentUpdateData>(data);
    if (!update || update->tournament_id != tournamentData.tournament_id) return;
    ShowRegistered(update->joined_player_count);
}

// The id check covers the fee text alone. The flag and the button are reset on any cancellation
// event, which also reopens cards greyed out by a join elsewhere.
void TournamentItem::OnCancelled(const nlohmann::json& data) {
    const auto cancel = Core::DecodeRecord<Networking::TournamentData>(data);
    if (cancel && cancel->tournament_id == tournamentData.tournament_id)
        SetText(entryFeeText, std::string(Rupee) + " " + std::to_string(entryAmount));
    isTournamentJoined = false;
    if (state_ != ButtonState::Orange) SetButtonState(ButtonState::Orange);
}

// An id of -1 names no tournament and is ignored. The card whose own id arrives keeps its button
// here; OnTournamentItemDataUpdated or SetData turns it Red.
void TournamentItem::OnTournamentJoined(std::int64_t id) {
    if (id == -1) return;
    isTournamentJoined = true;
    match_.hasJoinedTournament = true;
    // Every other card is off now; show it.
    if (id != tournamentData.tournament_id && state_ == ButtonState::Orange)
        SetButtonState(ButtonState::Grey);
}

// The joined flag picks the path. While it is false the press reports analytics, raises
// OnJoinRequested and opens the popup; once it is true, only the Red card goes on to the
// cancellation.
void TournamentItem::OnClick_JoinButton() {
    if (!isTournamentJoined) {
        Analytics::AnalyticsEventsManager::TriggerTournamentCardEvent(tournamentData.tournament_type,
                                                                      entryAmount);
        Analytics::AnalyticsEventsManager::TriggerMostPlayedTournamentEvent(
            static_cast<int>(tournamentData.tournament_id));
        OnJoinRequested.Invoke(*this);
        // The popup announces the join process and answers through the card.
        const Engine::Ref<TournamentItem> self(this);
        if (joinPopup)
            joinPopup->Open(tournamentData, [self](bool joined) {
                // The card may be destroyed while the popup is open; the Ref is tested so that a
                // late answer is then dropped.
                if (self) self->OnTournamentItemDataUpdated(joined);
            });
        return;
    }
    if (state_ != ButtonState::Red) return;
    OnCancelRequested.Invoke(*this);
    if (registration) registration->OpenCancelPopup();
}

// A refusal rewrites the fee and leaves the button state alone. A join turns the card into the Red
// cancel card and fills the match state.
void TournamentItem::OnTournamentItemDataUpdated(bool joined) {
    if (!joined) {
        SetText(entryFeeText, std::string(Rupee) + std::to_string(entryAmount));
        return;
    }
    SetText(entryFeeText, LocalizationConstants::PickShaped(LocalizationConstants::CANCEL_ENGLISH,
                                                            LocalizationConstants::CANCEL_HINDI));
    SetButtonState(ButtonState::Red);
    // A separate copy, so later count updates to this card do not reach the match state.
    match_.tournamentInfo = std::make_shared<TournamentList>(tournamentData);
    // The live countdown value, unlike in SetData, since time has passed since the data came.
    match_.tournamentRemainingTime = remainingTime;
}

void TournamentItem::OnDropDownClicked() {
    if (!subPanel) return;
    const bool open = !subPanel->ActiveSelf();
    subPanel->SetActive(open);
    if (dropArrow) dropArrow->Rect().rotation = open ? 180.f : 0.f;
    // The card is rebuilt before its parent, because the parent places its children by the height
    // the card has just taken.
    Engine::ForceRebuildLayout(gameObject());
    if (GameObject* parent = gameObject()->Parent()) Engine::ForceRebuildLayout(parent);
}

namespace {

constexpr float CardWidth = 660;
// Offsets inside Main run from its centre with y growing downwards, so the ribbons at -135 + 34 =
// -101 sit near the top edge and the row at 103 near the bottom.
constexpr float MainHeight = 270;
constexpr Color Ink = Color::Rgb(0x24104f);
constexpr Color Muted = Color::Rgb(0x7a6f99);
constexpr Color Orange = Color::Rgb(0xff8a00);
constexpr Color FourColor = Color::Rgb(0xe8453c);
constexpr Color TwoColor = Color::Rgb(0x1e88e5);
constexpr Color PrizeColor = Color::Rgb(0x2c9c4a);

// Gives the label the rupee image as its single inline sprite, which the tag's index 0 refers to.
// Labels that show amounts should therefore be made here and not with UI::AddText directly.
Engine::Label* CardText(GameObject* parent, const char* name, const std::string& text, Vec2 size, Vec2 offset,
                        float fontSize, Color color, bool bold,
                        Engine::TextAlign align = Engine::TextAlign::Center) {
    Engine::Label* label = UI::AddText(parent, name, text, size, offset, fontSize, color, bold);
    label->alignment = align;
    label->inlineSprites = {RupeeSprite()};
    return label;
}

// Returns the coloured plate, which is what gets shown or hidden, and hands its text label back
// through the reference. The text stays empty until ShowKind fills it.
GameObject* Ribbon(GameObject* main, const char* name, Color color, Engine::Ref<Engine::Label>& label) {
    Engine::Image* tag = UI::AddDecor(main, name, {300, 54}, {-170, -MainHeight / 2 + 34}, color,
                                      Engine::ImageShape::RoundedRect, 27);
    label = Engine::Ref<Engine::Label>(
        CardText(tag->gameObject(), "Label", "", {280, 50}, {}, 26, Color::White(), true));
    return tag->gameObject();
}

// Returns just the amount label; the medal and the rank number are fixed from here on. Amounts are
// right-aligned so that their ends line up between rows.
Engine::Label* RankRow(GameObject* parent, const char* name, const char* rank, Vec2 offset, Color medal) {
    Engine::Image* row =
        UI::AddDecor(parent, name, {290, 52}, {}, Color::Rgb(0xf1ecff), Engine::ImageShape::RoundedRect, 26);
    // Rows hang from the panel's top, whose height depends on the kind.
    row->gameObject()->Rect().Anchor({0.5f, 0}, {290, 52}, offset);
    UI::AddDecor(row->gameObject(), "Medal", {40, 40}, {-115, 0}, medal, Engine::ImageShape::Circle);
    UI::AddText(row->gameObject(), "Rank", rank, {40, 40}, {-115, 0}, 22, Color::White(), true);
    return CardText(row->gameObject(), "Value", "", {200, 46}, {30, 0}, 28, Ink, true,
                    Engine::TextAlign::Right);
}

// Drawn at the button's own 220 by 84 size; a radius of 42, half the height, gives fully round
// ends.
Engine::SpritePtr ButtonSprite(Color color, const char* name) {
    return Engine::SpriteFactory::RoundedRect(220, 84, 42, color, name);
}

}  // namespace

// The component is added early so the parts can be stored in it as they are made. Most labels stay
// empty until SetData is called, and joinPopup and registration are left unset, so the caller has
// to supply them for presses to open anything.
TournamentItem* BuildTournamentItem(GameObject* parent, GamePlay::MatchState& match,
                                    TournamentJoinEvents& joinEvents) {
    GameObject* root = GameObject::Create("TournamentItem", parent);
    root->Rect().Center({CardWidth, MainHeight});
    auto* card = root->AddComponent<TournamentItem>(match, joinEvents);
    auto* background = root->AddComponent<Engine::Image>();
    background->shape = Engine::ImageShape::RoundedRect;
    background->cornerRadius = 30;
    background->color = Color::White();
    background->borderColor = Color::Rgb(0xd9ccff);
    background->borderWidth = 2;
    // Presses on the card's bare surface are not caught by the background, just by the two
    // buttons.
    background->raycastTarget = false;
    card->bgRectTransform = Engine::Ref<GameObject>(root);
    // Stacks Main above the prize split using their preferred heights. No spacing is set here, so
    // an open card needs 270 + 150 = 420 for four ranks and 270 + 85 = 355 for two.
    auto* layout = root->AddComponent<Engine::VerticalLayoutGroup>();
    layout->controlChildWidth = true;
    layout->controlChildHeight = true;
    layout->childForceExpandWidth = true;
    root->AddComponent<Engine::LayoutElement>()->preferredWidth = CardWidth;

    GameObject* main = GameObject::Create("Main", root);
    main->AddComponent<Engine::LayoutElement>()->preferredHeight = MainHeight;

    card->fourRibbon =
        Engine::Ref<GameObject>(Ribbon(main, "FourRibbon", FourColor, card->fourPlayerCountLabel));
    card->twoRibbon = Engine::Ref<GameObject>(Ribbon(main, "TwoRibbon", TwoColor, card->twoPlayerCountLabel));
    // Both ribbons occupy the same spot, so one starts hidden; the four-player one matches the
    // initial panel height.
    card->twoRibbon->SetActive(false);

    Engine::Image* timer = UI::AddDecor(main, "Timer", {170, 54}, {220, -MainHeight / 2 + 34},
                                        Color::Rgb(0xfff1dc), Engine::ImageShape::RoundedRect, 27);
    UI::AddDecor(timer->gameObject(), "Clock", {30, 30}, {-55, 0}, Orange, Engine::ImageShape::Circle);
    UI::AddDecor(timer->gameObject(), "Hand", {4, 12}, {-55, -5}, Color::White());
    card->timerLabel = Engine::Ref<Engine::Label>(
        CardText(timer->gameObject(), "Label", "00:00", {110, 46}, {18, 0}, 28, Color::Rgb(0xb35c00), true));

    // The captions written out here get their language once, at build time. SetData does not touch
    // them, so a language change needs a new card.
    CardText(main, "PrizeCaption", LocalizationConstants::PickShaped("Prize Pool", "इनाम राशि"), {360, 36},
             {-130, -45}, 24, Muted, false, Engine::TextAlign::Left);
    card->prizeLabel = Engine::Ref<Engine::Label>(
        CardText(main, "Prize", "", {360, 70}, {-130, 5}, 56, PrizeColor, true, Engine::TextAlign::Left));

    Engine::Label* entryCaption =
        CardText(main, "EntryFee", LocalizationConstants::PickShaped("Entry", "प्रवेश शुल्क"), {220, 36},
                 {200, -45}, 24, Muted, false);
    card->entryFee = Engine::Ref<GameObject>(entryCaption->gameObject());
    // Shares its place with the entry caption; SetData shows one and hides the other.
    card->joinedText =
        Engine::Ref<Engine::Label>(CardText(main, "Joined", "", {240, 36}, {200, -45}, 26, PrizeColor, true));
    card->joinedText->gameObject()->SetActive(false);

    card->orangeButtonSprite = ButtonSprite(Orange, "OrangeButton");
    card->redButtonSprite = ButtonSprite(Color::Rgb(0xe53935), "RedButton");
    card->greyButtonSprite = ButtonSprite(Color::Rgb(0xa8a3b8), "GreyButton");
    // The name and the orange sprite match the initial value of state_, as SetButtonState is not
    // called while building.
    GameObject* button = GameObject::Create(TournamentItem::JoinButtonName, main);
    button->Rect().Center({220, 84}, {200, 12});
    auto* face = button->AddComponent<Engine::Image>();
    face->sprite = card->orangeButtonSprite;
    card->entryBtnImage = Engine::Ref<Engine::Image>(face);
    auto* press = button->AddComponent<UI::CustomButton>();
    card->entryButton = Engine::Ref<Engine::Button>(press);
    Engine::Label* fee = CardText(button, "EntryFeeText", "", {200, 70}, {0, -2}, 36, Color::White(), true);
    fee->outlineColor = Color::Rgb(0x000000, 0.25f);
    fee->outlineWidth = 2;
    card->entryFeeText = Engine::Ref<Engine::Label>(fee);
    UI::BindClick(card->entryButton, card, &TournamentItem::OnClick_JoinButton);

    UI::AddDecor(main, "Divider", {CardWidth - 60, 2}, {0, 70}, Color::Rgb(0xece6fb));
    UI::AddDecor(main, "PeopleHead", {14, 14}, {-290, 95}, Color::Rgb(0x7e57c2), Engine::ImageShape::Circle);
    UI::AddDecor(main, "PeopleBody", {26, 12}, {-290, 110}, Color::Rgb(0x7e57c2),
                 Engine::ImageShape::RoundedRect, 6);
    card->playersJoinedLabel = Engine::Ref<Engine::Label>(
        CardText(main, "PlayersJoined", "", {300, 40}, {-125, 103}, 26, Ink, false, Engine::TextAlign::Left));
    card->playingCount = Engine::Ref<Engine::Label>(
        CardText(main, "PlayingCount", "", {220, 40}, {40, 103}, 22, Muted, false));
    card->playingCount->gameObject()->SetActive(false);

    GameObject* split = GameObject::Create("PrizeSplitButton", main);
    split->Rect().Center({210, 50}, {215, 103});
    auto* splitFace = split->AddComponent<Engine::Image>();
    splitFace->shape = Engine::ImageShape::RoundedRect;
    splitFace->cornerRadius = 25;
    splitFace->color = Color::Rgb(0xf1ecff);
    auto* splitButton = split->AddComponent<UI::CustomButton>();
    CardText(split, "Label", LocalizationConstants::PickShaped("Prize split", "इनाम बँटवारा"), {150, 44},
             {-18, 0}, 22, Color::Rgb(0x5b3cc4), true);
    GameObject* arrow = GameObject::Create("Arrow", split);
    arrow->Rect().Center({24, 24}, {75, 0});
    // Two strokes tilted 40 degrees in opposite directions form the arrowhead. OnDropDownClicked
    // turns their parent, so they flip together.
    for (const float side : {-1.f, 1.f}) {
        Engine::Image* stroke = UI::AddDecor(arrow, side < 0 ? "Left" : "Right", {15, 5}, {side * 5, 2},
                                             Color::Rgb(0x5b3cc4), Engine::ImageShape::RoundedRect, 2.5f);
        stroke->gameObject()->Rect().rotation = side * -40;
    }
    card->dropArrow = Engine::Ref<GameObject>(arrow);
    UI::BindClick(Engine::Ref<Engine::Button>(splitButton), card, &TournamentItem::OnDropDownClicked);

    GameObject* sub = GameObject::Create("SubPanel", root);
    sub->AddComponent<Engine::LayoutElement>()->preferredHeight = TournamentItem::SplitHeightFour;
    card->subPanel = Engine::Ref<GameObject>(sub);
    card->playerOneValue =
        Engine::Ref<Engine::Label>(RankRow(sub, "RankOne", "1", {-155, 6}, Color::Rgb(0xf4b400)));
    card->playerTwoValue =
        Engine::Ref<Engine::Label>(RankRow(sub, "RankTwo", "2", {155, 6}, Color::Rgb(0x9e9e9e)));
    GameObject* lastTwo = GameObject::Create("LastTwo", sub);
    // Filling the whole panel lets the two inner rows hang from the same top edge as the first
    // two. Their offset of 70 against 6 leaves a gap of 12 below rows 52 high.
    lastTwo->Rect().Stretch();
    card->lastTwoPlayerPrizePot = Engine::Ref<GameObject>(lastTwo);
    card->playerThreeValue =
        Engine::Ref<Engine::Label>(RankRow(lastTwo, "RankThree", "3", {-155, 70}, Color::Rgb(0xcd7f32)));
    card->playerFourValue =
        Engine::Ref<Engine::Label>(RankRow(lastTwo, "RankFour", "4", {155, 70}, Color::Rgb(0x8d6e63)));
    // Starts closed, so the first press on the split button opens it.
    sub->SetActive(false);
    return card;
}

}  // namespace Zorvik::Lobby
