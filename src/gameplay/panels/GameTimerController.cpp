/*
 * Keeps the match clock: Start asks the server for the time left, StartTimer begins the count, and
 * the Tick routine takes off real seconds, updating the label and MatchState. Passing the warning
 * marks opens a popup, starts a red pulse and plays a sound. At zero the clock asks who still has
 * a final move and shows their names. running_ tells whether routine_ may still be stopped, so it
 * changes together with the routine.
 */
#include "gameplay/panels/GameTimerController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/AudioManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "gameplay/MatchState.h"
#include "gameplay/panels/TimedPopup.h"
#include "gameplay/protocol/MatchEventData.h"
#include "gameplay/protocol/MatchRestHandlers.h"
#include "ui/PageStacker.h"

namespace Zorvik::GamePlay {

GameTimerController::GameTimerController(MatchState& match) : match_(match) {}
GameTimerController::~GameTimerController() = default;

void GameTimerController::Awake() {
    Engine::Log::Info("GameTimerController");
    roomActive_ = std::make_unique<RoomActiveEventHandler>(rest, match_);
    remainingTurn_ = std::make_unique<RoomUserTurnEventHandler>(rest, match_);
}

void GameTimerController::Start() {
    const Engine::Ref<GameTimerController> self(this);
    roomActive_->RequestRoomActive(
        [self](const RejoinData& data) {
            GameTimerController* live = self.Get();
            if (!live) return;
            int seconds = static_cast<int>(data.gameplay_remaining_time);
            // Zero is taken as no remaining time given, and the full length from the game start is
            // used. Without start data it stays 0, and the first tick ends the clock.
            if (seconds == 0) {
                const auto& start = live->match_.gameStartData;
                seconds = start ? start->max_gameplay_time : 0;
            }
            Engine::Log::Info("StartTimer");
            live->StartTimer(seconds);
        },
        [](const RejoinData& data) { Engine::Log::Warning("No match clock: ", data.infoMessage); });
}

void GameTimerController::StartTimer(int seconds) {
    // A restart must end the old routine first, or two of them would both subtract from seconds_.
    if (running_) StopRoutine(routine_);
    seconds_ = std::max(seconds, 0);
    lastTick_ = Engine::Time::realtimeSinceStartup();
    running_ = true;
    Show();
    routine_ = StartRoutine(Tick());
}

Engine::Routine GameTimerController::Tick() {
    while (true) {
        co_await Engine::RealSeconds{1};
        const double now = Engine::Time::realtimeSinceStartup();
        // Waking at 57.2 after a tick at 50 takes 7 seconds and sets lastTick_ to 57, carrying the
        // 0.2 over. A clock at 12 then lands on 5: the sound plays, but the 10-second popup and
        // pulse are skipped.
        const int whole = std::max(1, static_cast<int>(now - lastTick_ + 1e-6));
        lastTick_ += whole;
        seconds_ = std::max(seconds_ - whole, 0);
        match_.spentTime = static_cast<float>(seconds_);
        Show();
        if (seconds_ == TimeUpWarningSeconds) {
            UI::PageStacker::AddPage<TimerEndPopup>();
            if (gameTimerText) {
                // The pulse loops without end, so an earlier one is killed before its handle is
                // overwritten.
                tweenId.Kill();
                tweenId = Engine::Tween::Scale(gameTimerText->gameObject(), PulseScale, PulseSeconds)
                              .SetLoops(-1, Engine::LoopType::Yoyo);
                gameTimerText->color = Engine::Color{1, 0, 0, 1};
            }
        }
        if (seconds_ == FiveSecondsWarning) {
            if (audio) audio->PlaySFXSound(Audio::AudioClipsType::FiveSecondsTimer);
        }
        if (seconds_ == 0) {
            // Cleared before the routine returns, so that StartTimer and OnDisable do not stop one
            // that has already ended.
            running_ = false;
            OnTimeUp();
            co_return;
        }
    }
}

void GameTimerController::OnTimeUp() {
    StopPulse();
    remainingTurn_->RequestRoomUserTurn(
        [](const RoomUserTurnEventData& data) {
            // Nobody has a move left, so no popup is opened.
            if (data.remaining_turn_users.empty()) return;
            FinalMovePopup* popup = UI::PageStacker::GetPage<FinalMovePopup>();
            if (!popup) return;
            UI::PageStacker::AddPage(popup);
            popup->SetText(FinalMoveText(data.remaining_turn_users));
        },
        [](const RoomUserTurnEventData& data) {
            Engine::Log::Warning("No final move list: ", data.infoMessage);
        });
}

void GameTimerController::StopPulse() {
    tweenId.Kill();
    // Killing the tween can leave the label anywhere between 1 and PulseScale, so its size is put
    // back by hand.
    if (gameTimerText) gameTimerText->gameObject()->Rect().localScale = {1, 1};
}

void GameTimerController::Show() {
    if (gameTimerText) gameTimerText->SetText(FormatClock(seconds_));
}

void GameTimerController::OnDisable() {
    if (running_) StopRoutine(routine_);
    running_ = false;
    tweenId.Kill();
}

std::string GameTimerController::FormatClock(int seconds) {
    seconds = std::max(seconds, 0);
    char text[16];
    // 125 gives 02:05. Minutes do not roll over into hours: 3660 gives 61:00.
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

std::string GameTimerController::FinalMoveText(const std::vector<std::string>& names) {
    std::string text = "Final move for";
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += ' ';
        text += names[i];
        // Each name brings its own leading space, so the comma goes after all but the last.
        if (i + 1 < names.size()) text += ',';
    }
    return text;
}

}  // namespace Zorvik::GamePlay
