/*
 * Connects the header's buttons and the match hub's events to what the player sees: pages opening,
 * a banner, a hint hand and bursts of shapes. Listeners are added on enable and removed on disable
 * with the tokens kept in between, and they reach the controller through a Ref, so a late call
 * does nothing once it is gone. Each burst creates its own pieces, which destroy themselves once
 * faded.
 */
#include "gameplay/panels/GameplayUIController.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "gameplay/MatchState.h"
#include "gameplay/dice/PublisherEvent.h"
#include "gameplay/panels/PanelHelpers.h"
#include "gameplay/panels/SideMenuGameplayScreenController.h"
#include "gameplay/protocol/MatchEventData.h"
#include "ui/PageStacker.h"

namespace Zorvik::GamePlay {

namespace {

// The prize as the server's number shows by default: no decimals for whole amounts.
std::string PrizeText(double amount) {
    char text[32];
    if (std::floor(amount) == amount)
        std::snprintf(text, sizeof text, "%.0f", amount);
    else
        std::snprintf(text, sizeof text, "%.2f", amount);
    return text;
}

}  // namespace

void GameplayUIController::Awake() {
    // Taken once, before a sway can move the hand, so that a stopped sway can put it back exactly.
    if (handPointer) handHome_ = handPointer->Rect().anchoredPosition;
}

void GameplayUIController::OnDestroy() { handTween_.Kill(); }

void GameplayUIController::OnEnable() {
    if (tapCounterText) tapCounterText->gameObject()->SetActive(false);
    const auto& start = match_.gameStartData;
    if (prizePoolText && start) prizePoolText->SetText(PrizeText(start->prize_pool));
    const Engine::Ref<GameplayUIController> self(this);
    if (menuButton)
        menuToken_ = menuButton->OnClick.Add([self] {
            if (auto* live = self.Get()) live->OpenSideMenu();
        });
    if (backButton)
        backToken_ = backButton->OnClick.Add([self] {
            if (auto* live = self.Get()) live->OpenLeaveConfirmation();
        });
    PublisherEvent* hub = events.Get();
    if (!hub) return;
    pawnClickedToken_ = hub->OnPawnClicked.Add([self] {
        if (auto* live = self.Get()) live->OnPawnClicked();
    });
    dustToken_ = hub->OnPlayDust.Add([self](Engine::Vec2 at) {
        if (auto* live = self.Get()) live->PlayDustParticle(at);
    });
    confettiToken_ = hub->OnPlayConfetti.Add([self](Engine::Vec2 at) {
        if (auto* live = self.Get()) live->PlayConfettiParticle(at);
    });
    reachHomeToken_ = hub->OnShowReachHome.Add([self] {
        if (auto* live = self.Get()) live->PlayerReachHome();
    });
    hideHandToken_ = hub->OnHideHintHand.Add([self] {
        if (auto* live = self.Get()) live->AnimateHandSymbol(false);
    });
}

void GameplayUIController::OnDisable() {
    // Each enable adds fresh listeners, so they must go here: after a second enable, one pawn
    // click would otherwise count as two taps.
    if (menuButton) menuButton->OnClick.Remove(menuToken_);
    if (backButton) backButton->OnClick.Remove(backToken_);
    PublisherEvent* hub = events.Get();
    if (!hub) return;
    hub->OnPawnClicked.Remove(pawnClickedToken_);
    hub->OnPlayDust.Remove(dustToken_);
    hub->OnPlayConfetti.Remove(confettiToken_);
    hub->OnShowReachHome.Remove(reachHomeToken_);
    hub->OnHideHintHand.Remove(hideHandToken_);
}

void GameplayUIController::OpenSideMenu() { UI::PageStacker::AddPage<SideMenuGameplayScreenController>(); }

void GameplayUIController::OpenLeaveConfirmation() {
    // The menu goes first, so that closing the leave popup does not bring the player back to it.
    CloseIfOpen<SideMenuGameplayScreenController>();
    UI::PageStacker::AddPage<LeaveGamePopup>();
}

void GameplayUIController::OnPawnClicked() {
    ++taps_;
    if (tapCounterText) tapCounterText->SetText("Pawn " + std::to_string(taps_));
}

void GameplayUIController::PlayDustParticle(Engine::Vec2 at) {
    if (dustparticle) dustparticle->Play(&at);
}

void GameplayUIController::PlayConfettiParticle(Engine::Vec2 /*at*/) {
    if (confettiParticle) confettiParticle->Play();
}

void GameplayUIController::PlayFireworksParticle(Engine::Vec2 at) {
    if (fireworksParticle) fireworksParticle->Play(&at);
}

void GameplayUIController::PlayerReachHome() {
    // Counted before the banner check, so the count in the match state grows even when there is no
    // banner.
    ++match_.reachedHomeCount;
    Engine::GameObject* banner = reachHomePopup.Get();
    if (!banner) return;
    banner->SetActive(true);
    banner->Rect().localScale = {0.6f, 0.6f};
    Engine::Tween::Scale(banner, 1, 0.25f).SetEase(Engine::Ease::OutBack);
    // An arrival 1.5 s after the last one keeps the banner up until 3.5 s; the earlier call would
    // have hidden it at 2 s.
    reachHomeHide_.Kill();
    const Engine::Ref<Engine::GameObject> target(banner);
    reachHomeHide_ = Engine::Tween::DelayedCall(
        ReachHomeSeconds,
        [target] {
            if (Engine::GameObject* live = target.Get()) live->SetActive(false);
        },
        banner);
}

void GameplayUIController::AnimateHandSymbol(bool on) {
    Engine::GameObject* hand = handPointer.Get();
    if (!hand) return;
    if (!on) {
        handTween_.Kill();
        hand->Rect().anchoredPosition = handHome_;
        hand->SetActive(false);
        return;
    }
    using Core::PlayerPrefsConstants;
    // A non-zero value means the hand has already been shown once; a missing or unreadable one
    // counts as 0 and lets it show.
    if (Core::SecuredPlayerPrefs::HasKey(PlayerPrefsConstants::IS_FIRST_GAME) &&
        Core::SecuredPlayerPrefs::GetInt(PlayerPrefsConstants::IS_FIRST_GAME).value_or(0) != 0)
        return;
    Engine::Log::Info("##Starting Animation");
    hand->SetActive(true);
    hand->Rect().anchoredPosition = handHome_;
    handTween_.Kill();
    handTween_ = Engine::Tween::MoveX(hand, handHome_.x + HandTravel, HandSeconds)
                     .SetEase(Engine::Ease::InOutSine)
                     .SetLoops(-1, Engine::LoopType::Yoyo);
    // Stored as soon as the sway starts, so the hint does not come again even if the match is cut
    // short.
    Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::IS_FIRST_GAME, 1);
}

void GameplayUIController::LeavePanel() {
    if (events) events->OnLeavePanel.Invoke();
}

void BoardEffect::Play(const Engine::Vec2* at) {
    ++plays_;
    Engine::GameObject* self = gameObject();
    if (at) self->Rect().anchoredPosition = *at;
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < pieces; ++i) {
        Engine::GameObject* piece = Engine::GameObject::Create("Piece", self);
        piece->Rect().Center({pieceSize, pieceSize * (fall ? 0.5f : 1)});
        auto* image = piece->AddComponent<Engine::Image>();
        image->raycastTarget = false;
        image->shape = fall ? Engine::ImageShape::Rect : Engine::ImageShape::Circle;
        // The colours repeat in order when there are more pieces than colours; the empty case is
        // split off because the remainder would divide by zero.
        image->color =
            colours.empty() ? Engine::Color::White() : colours[static_cast<std::size_t>(i) % colours.size()];
        // One slot of the circle per piece plus a jitter of up to 0.6 of a slot: with 16 pieces a
        // slot is 22.5 degrees, so piece 4 flies between 90 and 103.5 degrees and not into its
        // neighbour's slot.
        const float angle =
            6.2831853f * (static_cast<float>(i) + unit(random_) * 0.6f) / static_cast<float>(pieces);
        const float reach = spread * (0.55f + 0.45f * unit(random_));
        Engine::Vec2 to{std::cos(angle) * reach, std::sin(angle) * reach};
        // y grows downwards, so falling pieces end below the start: with a spread of 120, between
        // 72 and 120 units down.
        if (fall) to.y = std::abs(to.y) * 0.4f + spread * 0.6f;
        piece->Rect().rotation = unit(random_) * 360;
        Engine::Tween::Move(piece, to, seconds).SetEase(Engine::Ease::OutQuad);
        Engine::Tween::RotateBy(piece, fall ? 540.f : 90.f, seconds);
        // The fade waits for the first half and ends with the flight: for 0.8 s it runs from 0.4 s
        // to 0.8 s, then the piece is removed.
        Engine::Tween::Fade(image, 0, seconds * 0.5f).SetDelay(seconds * 0.5f).OnComplete([piece] {
            Engine::Destroy(piece);
        });
    }
}

}  // namespace Zorvik::GamePlay
