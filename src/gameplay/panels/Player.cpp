/*
 * Runs one seat of the match: its name and picture, the turn ring with its flash and warning
 * sounds, the animated score, and the chat bubbles. StartTimer starts a tween that calls
 * OnRingUpdate until the ring is empty, which ends the turn unless StopTimer comes first.
 * UpdatePoints sets the target of the score and UpdateScore animates towards it, first with a
 * flying difference, then with a count. Tween callbacks hold a Ref and check it, so they do
 * nothing once their object is gone.
 */
#include "gameplay/panels/Player.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "analytics/AnalyticsEventsManager.h"
#include "audio/AudioManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "gameplay/chat/ChatContent.h"
#include "gameplay/dice/PublisherEvent.h"
#include "gameplay/panels/SkippedChancesPanel.h"
#include "gameplay/protocol/MatchEventData.h"
#include "l10n/CharReplacerHindi.h"
#include "l10n/LocalizationConstants.h"
#include "l10n/Localizer.h"

namespace Zorvik::GamePlay {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Ref;
using Engine::Tween::DelayedCall;

void SetShown(const Ref<GameObject>& object, bool on) {
    if (GameObject* live = object.Get()) live->SetActive(on);
}

// The whole text must be a number that fits an int: "120" gives 120, while "12a" and "+5" give the
// fallback.
int ShownNumber(const Engine::Label* label, int fallback) {
    if (!label) return fallback;
    const std::string& text = label->Text();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

std::string Shaped(const std::string& text) {
    if (!Localization::Localizer::IsHindi()) return text;
    return Localization::Localizer::Instance()->CharReplacer().UpdateHindiText(text);
}

}  // namespace

void Player::Awake() {
    if (addScoreText) addScoreHome_ = addScoreText->gameObject()->Rect().anchoredPosition;
    if (!events) return;
    const Ref<Player> self(this);
    pawnMovedToken_ = events->OnPawnMoved.Add([self] {
        if (Player* live = self.Get()) live->UpdateScore();
    });
}

void Player::OnDestroy() {
    if (events) events->OnPawnMoved.Remove(pawnMovedToken_);
    lTDescr.Kill();
    baseId.Kill();
    addScoreTween_.Kill();
    countTween_.Kill();
    skipHide_.Kill();
}

void Player::SetPlayer(const std::string& id, const std::string& username, int startPoints, bool isLocal,
                       Engine::SpritePtr picture) {
    userId = id;
    isLocalPlayer = isLocal;
    SetShown(playerTransform, true);
    SetShown(playerMask, false);
    if (playerName) playerName->SetText(username);
    // All three are set alike, so UpdateScore sees no difference and the starting points appear
    // without an animation.
    score = pointsFrom = pointsTo = startPoints;
    if (points) points->SetText(std::to_string(startPoints));
    SetProfilePicture(std::move(picture));
}

// Turns a 1-based seat into a 0-based place in the turn order. With two seats in the match, seat 3
// is the second mover and gives 1; with four, seat 3 gives 2.
int Player::MoverIndex(int seatNumber, int seatCount) {
    return seatCount == 2 && seatNumber == 3 ? 1 : seatNumber - 1;
}

void Player::SetMoverIndex(int index) {
    using L = Localization::LocalizationConstants;
    static constexpr const char* Texts[4][2] = {
        {L::FIRST_MOVER_ENGLISH, L::FIRST_MOVER_HINDI},
        {L::SECOND_MOVER_ENGLISH, L::SECOND_MOVER_HINDI},
        {L::THIRD_MOVER_ENGLISH, L::THIRD_MOVER_HINDI},
        {L::FOURTH_MOVER_ENGLISH, L::FOURTH_MOVER_HINDI},
    };
    if (!playerTurnName) return;
    // An index outside 0 to 3 hides the label and keeps the table from being read out of bounds.
    const bool known = index >= 0 && index < 4;
    playerTurnName->gameObject()->SetActive(known);
    if (known) playerTurnName->SetText(Shaped(L::Pick(Texts[index][0], Texts[index][1])));
}

void Player::SetProfilePicture(Engine::SpritePtr picture) {
    SetLoadingPicture(false);
    if (!profileImage) return;
    // Read before the move below, after which picture can no longer be tested.
    const bool hasPicture = picture != nullptr;
    profileImage->sprite = std::move(picture);
    profileImage->gameObject()->SetActive(hasPicture);
    // The drawn default avatar sits under the picture and shows when there is none.
    SetShown(defaultAvatar, !hasPicture);
}

void Player::SetLoadingPicture(bool loading) { SetShown(loadingProfileIcon, loading); }

void Player::Hide() {
    StopTimer();
    SetShown(playerTransform, false);
}

void Player::ResetTimer() {
    if (timer) timer->fillAmount = 1;
}

void Player::StartTimer(float turnTimer, const std::string& playerTurn, float remainingTime) {
    isVibrated = false;
    SetShown(playerMask, false);
    if (timer) {
        timer->gameObject()->SetActive(true);
        timer->fillAmount = 1;
        timer->color = timerStartColor;
    }
    SetDiceMask(false);

    totalTurnTime = turnTimer;
    // A remaining time of 0 stands for a full turn, not for one that is over.
    const float seconds = remainingTime != 0 ? remainingTime : turnTimer;
    OnCanMovePawnChanged.Invoke(true);
    StartFlash();

    // With no turn id or no login data the turn counts as someone else's, so no vibration, move
    // lock or countdown sound follows.
    isLocalTurn_ = !playerTurn.empty() && session_.loginData && playerTurn == session_.loginData->user_id;
    if (isLocalTurn_ && settings_.isVibrationOn) OnVibrationRequested.Invoke();

    lTDescr.Kill();
    // With 5 s left of a 20 s turn the ring starts at 0.25 and empties in 5 s, the same pace as a
    // full ring over 20 s. The turnTimer test avoids a division by zero.
    const float from =
        remainingTime != 0 && turnTimer > 0 ? std::clamp(remainingTime / turnTimer, 0.f, 1.f) : 1;
    remaining_ = seconds;
    soundCounter_ = 3;
    if (timer) timer->fillAmount = from;
    const Ref<Player> self(this);
    lTDescr = Engine::Tween::Value(
                  from, 0, std::max(seconds, 0.f),
                  [self](float fill) {
                      if (Player* live = self.Get()) live->OnRingUpdate(fill);
                  },
                  this)
                  .SetEase(Engine::Ease::Linear);
}

void Player::OnRingUpdate(float fill) {
    SetDiceMask(false);
    if (timer) {
        timer->fillAmount = fill;
        // Above two thirds the ring keeps the colour StartTimer gave it; a value exactly on a
        // border leaves the colour as it was.
        if (fill > 1.f / 3 && fill < 2.f / 3)
            timer->color = timerMidColor;
        else if (fill < 1.f / 3)
            timer->color = timerEndColor;
    }
    remaining_ -= Engine::Time::deltaTime();
    if (isLocalTurn_) {
        // isVibrated acts as a latch: the lock is raised once per turn, and StartTimer clears it.
        if (!isVibrated && remaining_ <= LastSecondsLock) {
            isVibrated = true;
            OnCanMovePawnChanged.Invoke(false);
        }
        if (remaining_ > 0) PlayCountdownSound();
    }
    // The ring image is already at 0 here, so StopTimer sends no pawn time event for a turn that
    // ran out.
    if (fill <= 0) {
        SetDiceMask(true);
        StopTimer();
    }
}

void Player::PlayCountdownSound() {
    const int whole = static_cast<int>(remaining_);
    // The seconds are cut to a whole number, so in a turn that starts with 4 s or more the sound
    // comes at the first update below 4, 3 and 2 s; stepping the counter down keeps later frames
    // of the same second silent.
    if (whole < 1 || whole > 3 || whole != soundCounter_) return;
    --soundCounter_;
    if (audio) audio->PlaySFXSound(Audio::AudioClipsType::TurnAboutToEnd);
}

void Player::StopTimer() {
    OnTurnStopped.Invoke();
    // A ring at 0.25 of 20 s means 5 s left, so 15 s are reported as used. An empty ring reports
    // nothing.
    if (timer && timer->fillAmount != 0) {
        turnTimeStopped = timer->fillAmount * totalTurnTime;
        Analytics::AnalyticsEventsManager::TriggerPawnTimeEvent(totalTurnTime - turnTimeStopped);
    }
    lTDescr.Kill();
    if (timer) timer->gameObject()->SetActive(false);
    Engine::Log::Info("_flashLight");
    SetShown(playerMask, false);
    StopFlash();
}

void Player::StartFlash() {
    baseId.Kill();
    Engine::Image* board = baseBoard.Get();
    if (!board) return;
    const Ref<Engine::Image> target(board);
    baseId = Engine::Tween::Value(
                 FlashLow, 1, FlashSeconds,
                 [target](float level) {
                     if (Engine::Image* live = target.Get()) {
                         live->color.r = level;
                         live->color.g = level;
                         live->color.b = level;
                     }
                 },
                 board)
                 .SetLoops(-1, Engine::LoopType::Yoyo);
}

void Player::StopFlash() {
    baseId.Kill();
    // The flash can end at any brightness, so the tint is put back by hand.
    if (baseBoard) baseBoard->color = Color::White();
}

void Player::SetDiceRolledTime() {
    if (!timer) return;
    // Holds the time left, while the event gets the time used: a ring at 0.75 of 20 s stores 15
    // and reports 5.
    diceRolledTime = timer->fillAmount * totalTurnTime;
    Analytics::AnalyticsEventsManager::TriggerDiceTimeEvent(totalTurnTime - diceRolledTime);
}

void Player::CheckForSkippedChances(bool isSkipTurn, int turnSkipCount) {
    SkippedChancesPanel* marks = skippedChancesPanel.Get();
    if (!isSkipTurn || !marks) return;
    marks->SetData(turnSkipCount);
    marks->SetPanel(true);
    skipHide_.Kill();
    const Ref<SkippedChancesPanel> target(marks);
    skipHide_ = DelayedCall(
        SkippedMarksSeconds,
        [target] {
            if (SkippedChancesPanel* live = target.Get()) live->SetPanel(false);
        },
        marks);
}

void Player::CheckForSkippedChances(const TurnUpdateEventData& turnUpdate) {
    CheckForSkippedChances(turnUpdate.is_skip_turn, turnUpdate.turn_skip_count);
}

void Player::SetDiceMask(bool on) {
    SetShown(diceMask, on);
    // OnRingUpdate calls this on every step, so listeners are told only when the state changes.
    if (diceMaskShown_ == on) return;
    diceMaskShown_ = on;
    OnDiceMaskChanged.Invoke(on);
}

void Player::UpdatePoints(int newPoints) {
    pointsTo = score = newPoints;
    // Starts from the number on screen, so a change during a count carries on from there: if the
    // label shows 40 on its way to 50 when 60 arrives, the new count runs from 40 to 60.
    pointsFrom = ShownNumber(points.Get(), pointsFrom);
    UpdateScore();
}

void Player::UpdateScore() {
    if (pointsFrom == pointsTo) return;
    const int difference = std::abs(pointsTo - pointsFrom);
    const float countSeconds =
        std::clamp(static_cast<float>(difference) * CounterEffectSpeed, 0.1f, CounterEffectClampSpeed);
    const bool rising = pointsTo > pointsFrom;
    const int from = pointsFrom;
    const int to = pointsTo;
    const Ref<Player> self(this);
    // Takes its numbers by value, since it may run after the flight, when pointsFrom and pointsTo
    // can have changed.
    auto count = [self, from, to, countSeconds] {
        Player* live = self.Get();
        if (!live) return;
        live->countTween_.Kill();
        live->countTween_ =
            Engine::Tween::Value(
                static_cast<float>(from), static_cast<float>(to), countSeconds,
                [self](float value) {
                    if (Player* p = self.Get(); p && p->points)
                        p->points->SetText(std::to_string(static_cast<int>(std::lround(value))));
                },
                live)
                .OnComplete([self, to] {
                    if (Player* p = self.Get()) p->pointsFrom = to;
                });
    };

    Engine::Label* floating = addScoreText.Get();
    if (!floating || !points) {
        count();
        return;
    }
    GameObject* object = floating->gameObject();
    // An earlier flight may have left the label part of the way along.
    object->Rect().anchoredPosition = addScoreHome_;
    object->SetActive(true);
    floating->color = rising ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
    floating->fontSize = AddScoreMaxSize;
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal + std::string.
    std::string change(1, rising ? '+' : '-');
    change += std::to_string(difference);
    floating->SetText(change);
    const Engine::Vec2 start = addScoreHome_;
    const Engine::Vec2 target = points->gameObject()->Rect().anchoredPosition;
    const Ref<Engine::Label> label(floating);
    addScoreTween_.Kill();
    addScoreTween_ = Engine::Tween::Value(
                         0, 1, ScoreAnimationSpeed,
                         [label, start, target](float t) {
                             Engine::Label* live = label.Get();
                             if (!live) return;
                             live->gameObject()->Rect().anchoredPosition =
                                 Engine::Vec2::Lerp(start, target, t);
                             live->fontSize = AddScoreMaxSize + (AddScoreMinSize - AddScoreMaxSize) * t;
                             live->color.a = 1 + (AddScoreAlphaValue - 1) * t;
                         },
                         floating)
                         .OnComplete([label, start, count] {
                             // The label is reset for its next flight before the count starts, so
                             // the number changes only once the difference has landed.
                             if (Engine::Label* live = label.Get()) {
                                 live->gameObject()->Rect().anchoredPosition = start;
                                 live->fontSize = AddScoreMaxSize;
                                 live->gameObject()->SetActive(false);
                             }
                             count();
                         });
}

void Player::ShowCrown(bool on) { SetShown(crown, on); }

void Player::ShowEmoji(int emojiId) {
    GameObject* holder = emoji.Get();
    if (!holder) return;
    if (emojiId < 1 || emojiId > EmojiCount) {
        Engine::Log::Warning("Emoji ", emojiId, " is not in the list; skipped");
        return;
    }
    // Children stay in place until the frame ends, so the indexes hold during the loop.
    for (std::size_t i = 0; i < holder->ChildCount(); ++i) Engine::Destroy(holder->Child(i));
    // A fresh picture on top of the one being destroyed at the end of this frame.
    BuildEmojiPicture(holder, emojiId, holder->Rect().sizeDelta.x);
    PlaceOverPanel(holder);
    holder->SetActive(true);
    const Ref<GameObject> target(holder);
    DelayedCall(
        EmojiAndTauntDelay, [target] { SetShown(target, false); }, holder);
}

// Seats above the board's middle show their bubble and emoji below the panel, the others above it,
// so neither leaves the screen nor hides under the header.
void Player::PlaceOverPanel(Engine::GameObject* shown) const {
    const Engine::GameObject* panel = playerTransform.Get();
    if (!shown || !panel || !Engine::Engine::HasCurrent()) return;
    // y grows downwards, so a centre at 400 on a screen 1920 high is in the upper half, and the
    // bubble gets a positive offset.
    const bool below = panel->ScreenRect().Center().y < Engine::Engine::Current().ScreenSize().y / 2;
    Engine::Vec2& at = shown->Rect().anchoredPosition;
    // Taking the absolute value first makes repeated calls give the same result: -80 becomes 80
    // and then stays 80.
    at.y = below ? std::abs(at.y) : -std::abs(at.y);
    if (Engine::GameObject* tail = shown->Find("Tail")) {
        Engine::Vec2& tailAt = tail->Rect().anchoredPosition;
        // The tail gets the opposite sign, so that it stays on the side facing the panel.
        tailAt.y = below ? -std::abs(tailAt.y) : std::abs(tailAt.y);
    }
}

void Player::ShowTauntMessage(const std::string& text, const Localization::CharReplacerHindi* shaper) {
    if (!chatPanel || !chatText) return;
    PlaceOverPanel(chatPanel.Get());
    chatText->SetText(shaper ? shaper->UpdateHindiText(text) : text);
    chatPanel->SetActive(true);
    const Ref<GameObject> target(chatPanel);
    DelayedCall(
        EmojiAndTauntDelay, [target] { SetShown(target, false); }, chatPanel.Get());
}

}  // namespace Zorvik::GamePlay
