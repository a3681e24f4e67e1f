/*
 * Runs a die from the click to the shown face. A click by the local player on their turn sends a
 * throw request through the hub and starts the rolling animation; the server's result then reaches
 * AnimateDice, which sets the face and ends the roll. isDiceClicked links the two halves: it marks
 * a roll already animating from the click, and is cleared when the button is enabled again. Two
 * small components draw the tumbling die and the magic dice glow.
 */
#include "gameplay/dice/Dice.h"

#include <cmath>
#include <string>

#include "audio/AudioManager.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "gameplay/MatchState.h"
#include "gameplay/board/House.h"
#include "gameplay/dice/PublisherEvent.h"
#include "gameplay/protocol/MatchEventData.h"

namespace Zorvik::GamePlay {

namespace {

using Audio::AudioClipsType;
using Audio::AudioManager;
using Engine::Log;

constexpr std::string_view RollParameter = "Roll";
constexpr double FaceSeconds = 0.07;
constexpr int FaceCount = 6;

void PlaySound(const Engine::Ref<AudioManager>& audio, AudioClipsType type) {
    if (audio) audio->PlaySFXSound(type);
}

// Takes a zero-based index, so face 6 is index 5. Without a hub or a sprite provider it returns
// null.
Engine::SpritePtr Face(const PublisherEvent* events, int index) {
    return events && events->onGetDiceElement ? events->onGetDiceElement(index) : nullptr;
}

}  // namespace

void DiceRollAnimation::SetBool(std::string_view parameter, bool value) {
    if (parameter != RollParameter) return;
    roll_ = value;
    if (!value) gameObject()->Rect().rotation = 0;
}

bool DiceRollAnimation::GetBool(std::string_view parameter) const {
    return parameter == RollParameter && roll_;
}

// The die swings between -18 and 18 while it squashes: at a width of 1.06 the height is 0.94, so
// one grows as the other shrinks. The face changes on its own slower clock, at most once per
// FaceSeconds.
void DiceRollAnimation::Update() {
    if (!roll_) return;
    const double now = Engine::Time::time();
    const float t = static_cast<float>(now);
    gameObject()->Rect().rotation = 18.0f * std::sin(t * 19.0f);
    const float squash = 1.0f + 0.06f * std::sin(t * 31.0f);
    gameObject()->Rect().localScale = {squash, 2.0f - squash};
    if (now < nextFace_) return;
    nextFace_ = now + FaceSeconds;
    // The step is 1 to 5, never 0 or 6, so the same face is not shown twice running. With shown_ 4
    // and now 2.0, 1994 % 5 is 4, the step is 5, and (4 + 5) % 6 gives 3.
    shown_ = (shown_ + 1 + static_cast<int>(now * 997) % (FaceCount - 1)) % FaceCount;
    if (face) face->sprite = Face(events.Get(), shown_);
}

void DiceRollAnimation::OnDisable() {
    roll_ = false;
    gameObject()->Rect().rotation = 0;
    gameObject()->Rect().localScale = {1, 1};
}

void MagicDiceEffect::Play() {
    playing_ = true;
    gameObject()->SetActive(true);
}

void MagicDiceEffect::Stop() {
    playing_ = false;
    gameObject()->SetActive(false);
}

void MagicDiceEffect::Update() {
    if (!playing_) return;
    const float pulse = 1.0f + 0.1f * std::sin(static_cast<float>(Engine::Time::time()) * 5.0f);
    gameObject()->Rect().localScale = {pulse, pulse};
    // Scaled by the frame time, so the spin speed does not depend on the frame rate; the pulse
    // stays between 0.9 and 1.1.
    gameObject()->Rect().rotation += 40.0f * Engine::Time::deltaTime();
}

void Dice::OnEnable() {
    if (diceButton) clickToken_ = diceButton->OnClick.Add([this] { OnClickDice(); });
    if (diceButtonMask) maskToken_ = diceButtonMask->OnClick.Add([this] { OnDiceMaskClicked(); });
}

void Dice::OnDisable() {
    if (diceButton) diceButton->OnClick.Remove(clickToken_);
    if (diceButtonMask) diceButtonMask->OnClick.Remove(maskToken_);
}

void Dice::UpdateDiceButtonState(bool state) {
    Log::Info("DiceRolled");
    if (diceButton) diceButton->interactable = state;
    // Only enabling forgets the click; disabling keeps it, so the coming result can still tell
    // that the local roll is animating.
    if (state) isDiceClicked = false;
}

void Dice::OnClickDice() {
    if (isProfilePanelOpen && isProfilePanelOpen()) return;
    if (!house || !house->IsCurrentHouse() || !house->IsMyHouse()) return;
    // The magic value serves one throw: the flag is dropped before the request goes out, and the
    // next click sends an ordinary one.
    if (isMagicDice) {
        isMagicDice = false;
        if (events) events->OnSendDiceThrowRequest.Invoke(true, magicDiceValue);
    } else if (events) {
        events->OnSendDiceThrowRequest.Invoke(false, 0);
    }
    if (diceButton) diceButton->interactable = false;
    // Must come before isDiceClicked is set, because the start method returns at once when that
    // flag is true.
    StartDiceAnimationOnClick();
    isDiceClicked = true;
    if (events) {
        events->OnDiceRolled.Invoke();
        events->OnHideHintHand.Invoke();
    }
}

void Dice::AnimateDice(const DiceThrowResEventData& result, const DiceResultCallback& onAnimationCompleted) {
    int value = result.dice_value;
    // Values 1 to 6 are faces. Anything outside 0 to 6 is logged and turned into 0; a 0 is stored
    // on the house, then the method returns without sound, animation or callback.
    if (value < 0 || value > FaceCount) {
        Log::Warning("Dice value ", value, " from the server is not a face; nothing shown");
        value = 0;
    }
    if (house) house->diceValue = value;
    if (value == 0) return;
    PlaySound(audio, AudioClipsType::DiceRoll);
    // Raised only when the house on turn is the local player's, so another player's six does not
    // raise it here.
    if (value == 6 && match_.currentHouse && match_.currentHouse == match_.myHouse && events)
        events->OnSetSixRolled.Invoke(1);
    if (diceImage) diceImage->sprite = Face(events.Get(), value - 1);
    StartDiceAnimationOnClick();
    // The local die has been rolling since the click, so the result stops it at once. Other rolls
    // start with this result and run for OtherPlayerRollSeconds first.
    if (isDiceClicked && match_.Login() && match_.LocalUserId() == result.user_id) {
        StopUserDiceAnimation();
    } else {
        Engine::Tween::DelayedCall(
            static_cast<float>(OtherPlayerRollSeconds), [this] { StopUserDiceAnimation(); }, this);
    }
    if (diceButton) diceButton->interactable = false;
    if (onAnimationCompleted) onAnimationCompleted(result);
}

void Dice::StartDiceAnimationOnClick() {
    if (isDiceClicked || !diceRollAnimation) return;
    // Activated before the flag is set, since disabling the object clears the flag.
    diceRollAnimation->gameObject()->SetActive(true);
    diceRollAnimation->SetBool(RollParameter, true);
}

void Dice::StopUserDiceAnimation() {
    if (!diceRollAnimation) return;
    diceRollAnimation->SetBool(RollParameter, false);
    diceRollAnimation->gameObject()->SetActive(false);
}

void Dice::StopMagicDiceEffect() {
    if (magicDiceEffect) magicDiceEffect->Stop();
}

void Dice::OnDiceMaskClicked() {
    Log::Info("Its not your turn");
    PlaySound(audio, AudioClipsType::NotPlayersTurn);
}

void Dice::SetDiceMask(bool shown) {
    if (diceButtonMask) diceButtonMask->gameObject()->SetActive(shown);
}

bool Dice::IsRolling() const { return diceRollAnimation && diceRollAnimation->GetBool(RollParameter); }

}  // namespace Zorvik::GamePlay
