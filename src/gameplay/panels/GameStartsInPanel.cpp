/*
 * Counts down to the start of a match and then loads the match scene. A game start, from the
 * server listener or from stored data when a rejoined match opens the page, goes through
 * OnGameStart, which fills MatchState, opens the page and starts the Countdown routine. At zero
 * Finish closes the page, and the closing hook asks for the scene; with no open page Finish asks
 * directly. The flags timerStarted, loadRequested_ and switching_ keep this to one countdown and
 * one load, whichever path gets there first.
 */
#include "gameplay/panels/GameStartsInPanel.h"

#include <algorithm>
#include <string>

#include "analytics/AnalyticsEventsManager.h"
#include "art/BoardArt.h"
#include "core/GlobalConstants.h"
#include "core/SceneSwitcher.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "gameplay/MatchState.h"
#include "gameplay/panels/PanelHelpers.h"
#include "gameplay/protocol/GamePlaySocketEventsListenerManager.h"
#include "gameplay/protocol/MatchEventData.h"
#include "ui/Decor.h"
#include "ui/PageStacker.h"
#include "ui/PopupArt.h"

namespace Zorvik::GamePlay {

namespace {

void ReportWaiting(const MatchState& match, bool connectionDrop) {
    const auto& start = match.gameStartData;
    // Tournament type and prize come from the stored game start, so without one nothing is
    // reported.
    if (!start) return;
    Analytics::AnalyticsEventsManager::TriggerGameWaitingEvent(static_cast<int>(start->tournament_type),
                                                               start->prize_pool, connectionDrop);
}

}  // namespace

GameStartsInPanel::GameStartsInPanel(MatchState& match) : match_(match) {}
GameStartsInPanel::~GameStartsInPanel() = default;

void GameStartsInPanel::Awake() {
    listeners_ = std::make_unique<GamePlaySocketEventsListenerManager>(match_);
    // The handlers hold a Ref and look it up on each call instead of capturing this, so an event
    // that arrives after the panel is gone does nothing.
    const Engine::Ref<GameStartsInPanel> self(this);
    listeners_->GameStartTriggered.Add([self](const GameStartEventData& data) {
        if (GameStartsInPanel* live = self.Get()) live->OnGameStart(data);
    });
    if (sceneSwitcher)
        switchToken_ = sceneSwitcher->OnSceneSwitching.Add([self] {
            if (GameStartsInPanel* live = self.Get()) live->switching_ = true;
        });
}

void GameStartsInPanel::OnDestroy() {
    if (sceneSwitcher) sceneSwitcher->OnSceneSwitching.Remove(switchToken_);
    listeners_.reset();
    // Finish clears the flag, so if it is still set here the panel was destroyed in mid-countdown,
    // and the wait is reported as a connection drop.
    if (isWaitingStarted) ReportWaiting(match_, true);
}

void GameStartsInPanel::OnGameStart(const GameStartEventData& data) {
    // The server may repeat the start, and the lobby hands it over beside our own listener: one
    // countdown and one scene load per page.
    if (timerStarted) {
        Engine::Log::Info("Game start for room ", data.room_id, " ignored: the countdown already runs");
        return;
    }
    match_.waitTime = 0;
    match_.reachedHomeCount = 0;
    match_.killedCount = 0;
    match_.diceRolledCount = 0;
    Engine::Log::Info("OnGameStart");
    // Set before AddPage below: for a rejoin OnPageOpened calls this method while the flag is
    // false, and it must not start a second countdown.
    timerStarted = true;
    match_.gameStartData = std::make_shared<GameStartEventData>(data);
    if (timer) timer->fillAmount = 1;
    // The server's own two times are subtracted, so the device clock plays no part: a start at 130
    // with an event time of 100 gives 30. A rejoined match is already under way and gets 0, which
    // ends the countdown on its first pass.
    remaining_ = match_.isRoomRejoin ? 0 : data.game_start_time - data.event_time;
    Engine::Log::Info("Game starts in ", remaining_);
    isWaitingStarted = true;
    match_.waitTime = remaining_;
    // When OnPageOpened made this call the page may already be showing, and it is not added twice.
    if (!IsActive()) UI::PageStacker::AddPage(this);
    lastTick_ = Engine::Time::realtimeSinceStartup();
    StartRoutine(Countdown());
}

void GameStartsInPanel::OnPageOpened() {
    // Once the match is loading, the base class's opening is skipped too.
    if (loadRequested_) {
        Engine::Log::Info("Countdown over: the match is loading");
        return;
    }
    Page::OnPageOpened();
    // On a rejoin the start data is already in MatchState, so the page starts itself without
    // waiting for another start event.
    if (match_.isRoomRejoin && match_.gameStartData && !timerStarted) OnGameStart(*match_.gameStartData);
}

void GameStartsInPanel::OnPageClosed() {
    Page::OnPageClosed();
    RequestGameplay();
}

Engine::Routine GameStartsInPanel::Countdown() {
    bool first = true;
    while (true) {
        // The first pass takes a second off without waiting: 3 shows 2 at once, 1 after a second
        // and 0 after two.
        int whole = 1;
        if (!first) {
            co_await Engine::RealSeconds{1};
            const double now = Engine::Time::realtimeSinceStartup();
            // After a pause several seconds may go at once. With the last tick at 100 and now at
            // 103.4, 3 are taken and lastTick_ becomes 103, so the 0.4 counts towards the next
            // tick. The small addend keeps 2.9999999 from being cut to 2.
            whole = std::max(1, static_cast<int>(now - lastTick_ + 1e-6));
            lastTick_ += whole;
        }
        first = false;
        remaining_ = std::max(remaining_ - whole, 0);
        if (gameTimerText) {
            gameTimerText->SetText(std::to_string(remaining_));
            Engine::GameObject* number = gameTimerText->gameObject();
            // Each number starts enlarged and springs back to normal size in 0.35 seconds, before
            // the next tick.
            number->Rect().localScale = {1.3f, 1.3f};
            Engine::Tween::Scale(number, 1, 0.35f).SetEase(Engine::Ease::OutBack);
        }
        if (remaining_ <= 0) {
            Finish();
            co_return;
        }
    }
}

void GameStartsInPanel::Finish() {
    // Cleared first, so that OnDestroy does not report the same wait again as a connection drop.
    isWaitingStarted = false;
    ReportWaiting(match_, false);
    if (IsActive()) {
        UI::PageStacker::RemovePage(this);
        return;
    }
    RequestGameplay();
}

void GameStartsInPanel::RequestGameplay() {
    // Closed by a scene switch, or without a game start: no match to enter.
    if (loadRequested_ || switching_ || !timerStarted) return;
    // Set before the load, so that a page close caused by it returns at the check above. Without a
    // switcher the request is still recorded.
    loadRequested_ = true;
    if (sceneSwitcher)
        sceneSwitcher->LoadScene(std::string(Core::GlobalConstants::GAMEPLAY_SCENE_NAME),
                                 Engine::LoadSceneMode::Additive);
}

GameStartsInPanel* BuildGameStartsInPanel(Engine::Scene& scene, MatchState& match) {
    using Engine::Color;
    using Engine::GameObject;
    using Engine::Image;
    using Engine::ImageShape;
    using Engine::Vec2;
    GameObject* holder = scene.CreateRoot("GameStartsInPanel");
    holder->Rect().Stretch();
    holder->AddComponent<Engine::Canvas>()->sortingOrder = 40;
    auto* page = holder->AddComponent<GameStartsInPanel>(match);

    GameObject* root = GameObject::Create("Panel", holder);
    root->Rect().Stretch();
    auto* backdrop = root->AddComponent<Image>();
    backdrop->color = Color::Rgb(0x07021a, 0.82f);
    page->panelRoot = root;

    constexpr Vec2 CardSize{560, 640};
    Image* card = UI::AddDecor(root, "Card", CardSize, {}, Color::Rgb(0x2a1466), ImageShape::RoundedRect, 40);
    card->borderColor = UI::Gold;
    card->borderWidth = 5;
    card->raycastTarget = true;
    Art::BuildBoardEmblem(root, "Emblem", 150, {0, -CardSize.y / 2 + 20});
    AddLocalizedText(root, "Title", "MATCH_GAME_STARTS_IN", {480, 60}, {0, -170}, 46, Color::White(), true);

    GameObject* ring = GameObject::Create("Ring", root);
    ring->Rect().Center({240, 240}, {0, 20});
    UI::AddDecor(ring, "Glow", {240, 240}, {}, Color::Rgb(0xffc83d, 0.18f), ImageShape::Circle);
    UI::AddDecor(ring, "Track", {210, 210}, {}, Color::Rgb(0x12073a), ImageShape::Circle);
    // The gold disc covers the track of the same size, and the 176 disc drawn later hides its
    // middle, leaving a visible band of (210 - 176) / 2 = 17 units.
    Image* fill = UI::AddDecor(ring, "Timer", {210, 210}, {}, UI::Gold, ImageShape::Circle);
    fill->fillMethod = Engine::FillMethod::Radial360;
    fill->fillOrigin = 2;
    page->timer = fill;
    UI::AddDecor(ring, "Inner", {176, 176}, {}, Color::Rgb(0x2a1466), ImageShape::Circle);
    // A spark running round the ring while the player waits.
    GameObject* orbit = GameObject::Create("Orbit", ring);
    // The orbit is an empty square centred on the ring. Turning it carries the spark round at
    // radius 96, inside the gold band that runs from 88 to 105.
    orbit->Rect().Center({210, 210});
    UI::AddDecor(orbit, "Spark", {24, 24}, {0, -96}, Color::White(), ImageShape::Circle);
    Engine::Tween::RotateBy(orbit, 360, 1.5f).SetLoops(-1).SetEase(Engine::Ease::Linear);
    Engine::Label* count = UI::AddText(ring, "Count", "", {170, 130}, {}, 110, Color::White(), true);
    count->outlineColor = Color::Rgb(0x12073a);
    count->outlineWidth = 4;
    page->gameTimerText = count;

    Engine::Label* note = AddLocalizedText(root, "Note", "MATCH_GET_READY", {420, 90}, {0, 195}, 28,
                                           Color::Rgb(0xd9d2ff), false);
    note->wrap = true;
    Art::BuildDie(root, "DieLeft", 66, {-200, 268}, -14, 5);
    Art::BuildDie(root, "DieRight", 66, {200, 268}, 12, 6);
    // Only the inner panel is hidden; the holder with the page component stays active.
    root->SetActive(false);
    return page;
}

}  // namespace Zorvik::GamePlay
