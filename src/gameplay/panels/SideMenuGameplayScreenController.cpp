/*
 * Runs three match pages: the side menu, the leave confirmation and the notice for a player
 * removed from the room. The first two connect their buttons when opened and disconnect them when
 * closed, keeping a token per connection; the third connects its quit button once. Leaving goes
 * from the menu to the popup, whose yes button raises an event on the match's hub. The removal
 * notice puts itself on the page stack if the match state already holds room-left data when it
 * starts.
 */
#include "gameplay/panels/SideMenuGameplayScreenController.h"

#include <charconv>
#include <string>

#include "analytics/AnalyticsEventsManager.h"
#include "core/GlobalConstants.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SceneSwitcher.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "gameplay/MatchState.h"
#include "gameplay/dice/PublisherEvent.h"
#include "gameplay/protocol/MatchEventData.h"
#include "ui/PageStacker.h"

namespace Zorvik::GamePlay {

namespace {

// Connects a click to a method and returns its token, or 0 when there is no button. The owner is
// looked up again at click time, so a click after it is gone does nothing. The method must be
// declared in the owner's own class; an inherited one gives a second type for Owner and does not
// compile.
template <class Owner>
Engine::EventToken Wire(const Engine::Ref<Engine::Button>& button, Owner* owner, void (Owner::*method)()) {
    if (!button) return 0;
    const Engine::Ref<Owner> self(owner);
    return button->OnClick.Add([self, method] {
        if (Owner* live = self.Get()) (live->*method)();
    });
}

// Clears the caller's token as well, so a repeated call is harmless.
void Disconnect(const Engine::Ref<Engine::Button>& button, Engine::EventToken& token) {
    if (button && token) button->OnClick.Remove(token);
    token = 0;
}

}  // namespace

void SideMenuGameplayScreenController::Awake() {
    if (debugDice) debugDice->SetActive(false);
}

void SideMenuGameplayScreenController::OnPageOpened() {
    Page::OnPageOpened();
    // Drops connections left from an earlier opening; otherwise one click would run its handler
    // twice.
    Unwire();
    boosterToken_ = Wire(boosterGuideButton, this, &SideMenuGameplayScreenController::Close);
    pointsToken_ = Wire(pointsGuideButton, this, &SideMenuGameplayScreenController::Close);
    leaveToken_ = Wire(leaveGameButton, this, &SideMenuGameplayScreenController::OnLeaveGameClicked);
    backToken_ = Wire(backButton, this, &SideMenuGameplayScreenController::Close);
    if (debugDiceInput) {
        const Engine::Ref<SideMenuGameplayScreenController> self(this);
        submitToken_ = debugDiceInput->OnSubmit.Add([self](const std::string& text) {
            if (auto* live = self.Get()) live->OnDebugDiceSubmitted(text);
        });
    }
    // Read at each opening, so a change to debugDiceAllowed while the menu is open shows at the
    // next one.
    if (debugDice) debugDice->SetActive(debugDiceAllowed);
    const bool spectator = match_.isSpectator;
    if (boosterGuideButton) boosterGuideButton->gameObject()->SetActive(!spectator);
    if (pointsGuideButton) pointsGuideButton->gameObject()->SetActive(!spectator);
    Analytics::AnalyticsEventsManager::TriggerSettingsOpenedEvent();
}

void SideMenuGameplayScreenController::OnPageClosed() {
    Unwire();
    Page::OnPageClosed();
}

void SideMenuGameplayScreenController::Unwire() {
    Disconnect(boosterGuideButton, boosterToken_);
    Disconnect(pointsGuideButton, pointsToken_);
    Disconnect(leaveGameButton, leaveToken_);
    Disconnect(backButton, backToken_);
    if (debugDiceInput && submitToken_) debugDiceInput->OnSubmit.Remove(submitToken_);
    submitToken_ = 0;
}

void SideMenuGameplayScreenController::Close() { UI::PageStacker::RemovePage(this); }

void SideMenuGameplayScreenController::OnLeaveGameClicked() {
    // The menu leaves the stack first, so the popup does not open on top of it.
    Close();
    UI::PageStacker::AddPage<LeaveGamePopup>();
}

void SideMenuGameplayScreenController::OnDebugDiceSubmitted(const std::string& text) {
    if (!debugDiceAllowed) return;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one int: "6" passes, while "", "6a", " 6", "+6" and a number too big
    // for int are refused. A minus sign is accepted, so "-3" reaches the event. Either way the
    // field is cleared and the menu closes.
    if (error != std::errc() || end != text.data() + text.size()) {
        Engine::Log::Warning("Input Number : not a number");
    } else {
        Engine::Log::Info("Input Number : ", value);
        OnMagicDiceValueEntered.Invoke(value);
    }
    if (debugDiceInput) debugDiceInput->SetText("");
    Close();
}

void LeaveGamePopup::OnPageOpened() {
    Page::OnPageOpened();
    Unwire();
    yesToken_ = Wire(yesButton, this, &LeaveGamePopup::OnYesClicked);
    noToken_ = Wire(noButton, this, &LeaveGamePopup::Close);
    backToken_ = Wire(backButton, this, &LeaveGamePopup::Close);
    if (pointsText) pointsText->SetText("");
}

void LeaveGamePopup::OnPageClosed() {
    Unwire();
    Page::OnPageClosed();
}

void LeaveGamePopup::Unwire() {
    Disconnect(yesButton, yesToken_);
    Disconnect(noButton, noToken_);
    Disconnect(backButton, backToken_);
}

void LeaveGamePopup::Close() { UI::PageStacker::RemovePage(this); }

void LeaveGamePopup::OnYesClicked() {
    Close();
    // Stored before the event is raised, so listeners that leave the match already find the flag
    // set.
    Core::SecuredPlayerPrefs::SetInt(Core::PlayerPrefsConstants::IS_COMING_FROM_GAMEPLAY_SCENE, 1);
    if (events) events->OnLeavePanel.Invoke();
}

void SkippedThreeChancesPanel::Awake() {
    const Engine::Ref<SkippedThreeChancesPanel> self(this);
    // No token is kept: the connection is made once and does not depend on the page being opened
    // or closed.
    if (quitButton)
        quitButton->OnClick.Add([self] {
            if (auto* live = self.Get()) live->OnQuitClicked();
        });
}

void SkippedThreeChancesPanel::Start() {
    // Opens by itself when the removal was recorded before this panel started.
    if (match_.roomLeftData) UI::PageStacker::AddPage(this);
}

void SkippedThreeChancesPanel::OnPageOpened() {
    Page::OnPageOpened();
    const auto& start = match_.gameStartData;
    Analytics::DropOffInfo info;
    info.skippedChances = true;
    // Without start data, the type and prize pool are reported as 0.
    info.tournamentType = start ? static_cast<int>(start->tournament_type) : 0;
    info.tournamentValue = start ? start->prize_pool : 0;
    info.spentTime = match_.spentTime;
    info.score = localScore;
    info.diceRolledCount = match_.diceRolledCount;
    Analytics::AnalyticsEventsManager::TriggerDropOffScreen(info);
}

// Shared by the quit button and the back key. With no scene switcher the page just closes.
void SkippedThreeChancesPanel::OnQuitClicked() {
    UI::PageStacker::RemovePage(this);
    if (sceneSwitcher)
        sceneSwitcher->LoadScene(std::string(Core::GlobalConstants::MAIN_MENU_SCENE_NAME),
                                 Engine::LoadSceneMode::Additive);
}

void SkippedThreeChancesPanel::Update() {
    // Update can run while the page is not showing, so the back key counts only when IsActive
    // holds.
    if (IsActive() && Engine::Input::GetKeyDown(Engine::Key::Back)) OnQuitClicked();
}

// The match state outlives this panel; a record left in it would make the next panel open itself
// in Start.
void SkippedThreeChancesPanel::OnDestroy() { match_.roomLeftData.reset(); }

}  // namespace Zorvik::GamePlay
