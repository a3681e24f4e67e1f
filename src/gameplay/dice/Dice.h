#pragma once

#include <functional>
#include <string_view>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Object.h"

namespace Zorvik::Audio {
class AudioManager;
}  // namespace Zorvik::Audio

namespace Zorvik::GamePlay {
struct DiceThrowResEventData;

class House;
class PublisherEvent;
struct MatchState;

// The rolling die: while its "Roll" flag is set it tumbles through random faces.
class DiceRollAnimation : public Engine::Component {
public:
    Engine::Ref<Engine::Image> face;
    // The match's hub, which hands out the face pictures.
    Engine::Ref<PublisherEvent> events;

    void SetBool(std::string_view parameter, bool value);
    bool GetBool(std::string_view parameter) const;

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool roll_ = false;
    double nextFace_ = 0;
    int shown_ = 0;
};

// The glow around a die whose next roll asks for a chosen value.
class MagicDiceEffect : public Engine::Component {
public:
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }

protected:
    void Update() override;

private:
    bool playing_ = false;
};

using DiceResultCallback = std::function<void(const DiceThrowResEventData&)>;

// A house's die. A tap by the local player asks the server for a roll and starts rolling at once; the
// server's result shows the face and hands over to the house.
class Dice : public Engine::Component {
public:
    // Plays its rolls; set by the match's builder.
    Engine::Ref<Audio::AudioManager> audio;

    static constexpr double OtherPlayerRollSeconds = 0.3;

    explicit Dice(MatchState& match) : match_(match) {}

    // Answers whether the profile panel page is open; taps are ignored meanwhile. Empty: never open.
    std::function<bool()> isProfilePanelOpen;
    // The match's hub: the die's requests and reports go there.
    Engine::Ref<PublisherEvent> events;
    Engine::Ref<Engine::Button> diceButton;
    Engine::Ref<Engine::Button> diceButtonMask;
    Engine::Ref<Engine::Image> diceImage;
    Engine::Ref<DiceRollAnimation> diceRollAnimation;
    Engine::Ref<MagicDiceEffect> magicDiceEffect;
    Engine::Ref<House> house;
    bool isDiceClicked = false;
    bool isMagicDice = false;
    int magicDiceValue = 0;

    void UpdateDiceButtonState(bool state);
    void OnClickDice();
    void AnimateDice(const DiceThrowResEventData& result, const DiceResultCallback& onAnimationCompleted);
    void StartDiceAnimationOnClick();
    void StopUserDiceAnimation();
    void StopMagicDiceEffect();
    void OnDiceMaskClicked();
    // Covers the die while it is not this seat's turn.
    void SetDiceMask(bool shown);
    bool IsRolling() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::EventToken clickToken_ = 0;
    Engine::EventToken maskToken_ = 0;
    MatchState& match_;
};

}  // namespace Zorvik::GamePlay
