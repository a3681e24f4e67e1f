#pragma once

#include <string>

#include "core/PlayerSettings.h"
#include "core/Session.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"
#include "engine/Types.h"

namespace Zorvik::Audio {
class AudioManager;
}  // namespace Zorvik::Audio

namespace Zorvik::Localization {
class CharReplacerHindi;
}  // namespace Zorvik::Localization
namespace Zorvik::GamePlay {
struct TurnUpdateEventData;

class PublisherEvent;
class SkippedChancesPanel;

// One seat's panel beside its house: avatar, name, score, crown, mover label, the turn ring around
// the avatar, the skipped-turn marks and the chat bubble. The match controller seats it, starts and
// stops its ring and feeds it scores and chat; the panel never decides a rule of the game.
class Player : public Engine::Component {
public:
    // Plays the warning as the turn runs out; set by the match's builder.
    Engine::Ref<Audio::AudioManager> audio;

    Player(const Core::PlayerSettings& settings, const Core::Session& session)
        : settings_(settings), session_(session) {}

    static constexpr Engine::Color DefaultTimerStartColor{95 / 255.f, 224 / 255.f, 0, 1};
    static constexpr Engine::Color DefaultTimerMidColor{1, 104 / 255.f, 0, 1};
    static constexpr Engine::Color DefaultTimerEndColor{1, 31 / 255.f, 0, 1};
    // Seconds a chat bubble or emoji stays up.
    static constexpr float EmojiAndTauntDelay = 2;
    // Seconds the skipped-turn marks stay up.
    static constexpr float SkippedMarksSeconds = 3;
    // The last seconds of a local turn: tokens are no longer walked locally and the warning plays.
    static constexpr float LastSecondsLock = 3;
    static constexpr float FlashLow = 0.65f;
    static constexpr float FlashSeconds = 0.15f;
    static constexpr float CounterEffectSpeed = 0.1f;
    static constexpr float CounterEffectClampSpeed = 0.6f;
    static constexpr float ScoreAnimationSpeed = 1;
    static constexpr float AddScoreMaxSize = 60;
    static constexpr float AddScoreMinSize = 40;
    static constexpr float AddScoreAlphaValue = 0;

    // Seat.
    std::string userId;
    bool isLocalPlayer = false;
    Engine::Ref<Engine::GameObject> playerTransform;
    Engine::Ref<Engine::GameObject> playerMask;
    Engine::Ref<Engine::GameObject> diceMask;
    Engine::Ref<Engine::GameObject> crown;
    Engine::Ref<Engine::Label> playerName;
    Engine::Ref<Engine::Label> points;
    Engine::Ref<Engine::Label> playerTurnName;
    Engine::Ref<Engine::Image> profileImage;
    Engine::Ref<Engine::GameObject> defaultAvatar;
    Engine::Ref<Engine::GameObject> loadingProfileIcon;
    Engine::Ref<Engine::Label> addScoreText;
    int score = 0;
    int pointsFrom = 0;
    int pointsTo = 0;

    // Turn ring.
    Engine::Ref<Engine::Image> timer;
    Engine::Ref<Engine::Image> baseBoard;
    Engine::Color timerStartColor = DefaultTimerStartColor;
    Engine::Color timerMidColor = DefaultTimerMidColor;
    Engine::Color timerEndColor = DefaultTimerEndColor;
    float totalTurnTime = 0;
    float turnTimeStopped = 0;
    float diceRolledTime = 0;
    bool isVibrated = false;
    Engine::TweenHandle lTDescr;
    Engine::TweenHandle baseId;
    Engine::Ref<SkippedChancesPanel> skippedChancesPanel;

    // Chat.
    Engine::Ref<Engine::GameObject> chatPanel;
    Engine::Ref<Engine::Label> chatText;
    Engine::Ref<Engine::GameObject> emoji;
    // The match's hub: every seat shows its new score once any token's move has played out.
    Engine::Ref<PublisherEvent> events;

    // The controller wires these to the seat's house and dice. OnCanMovePawnChanged: true when a ring
    // starts, false once a local turn is in its last seconds (a token chosen then is sent but not
    // walked locally). OnTurnStopped: raised first by StopTimer, the current house's dice stops and its
    // tokens become unselectable. OnDiceMaskChanged: the die's cover follows the seat's.
    Engine::Event<bool> OnCanMovePawnChanged;
    Engine::Event<> OnTurnStopped;
    Engine::Event<bool> OnDiceMaskChanged;
    // Raised when a local turn starts with vibration on.
    Engine::Event<> OnVibrationRequested;

    // Shows the panel for a seated player. A null picture shows the drawn default avatar.
    void SetPlayer(const std::string& id, const std::string& username, int startPoints, bool isLocal,
                   Engine::SpritePtr picture = nullptr);
    // "First Mover" ... "Fourth Mover" for index 0..3 in the current language; others hide the label.
    void SetMoverIndex(int index);
    // The seat's mover index: 1 for seat 3 of a two-seat room, else seat number - 1.
    static int MoverIndex(int seatNumber, int seatCount);
    void SetProfilePicture(Engine::SpritePtr picture);
    // The panel shows its avatar only while it loads; the icon spins meanwhile.
    void SetLoadingPicture(bool loading);
    void Hide();

    void ResetTimer();
    // remainingTime 0 means a full turn of turnTimer seconds.
    void StartTimer(float turnTimer, const std::string& playerTurn, float remainingTime);
    void StopTimer();
    bool IsTimerRunning() const { return lTDescr.IsActive(); }
    // Seconds of the running turn left, as the ring counts them; 0 when no ring runs.
    float RemainingSeconds() const { return IsTimerRunning() ? remaining_ : 0; }
    void SetDiceRolledTime();
    // With isSkipTurn, shows turnSkipCount marks for a few seconds.
    void CheckForSkippedChances(bool isSkipTurn, int turnSkipCount);
    void CheckForSkippedChances(const TurnUpdateEventData& turnUpdate);
    void SetDiceMask(bool on);
    bool IsDiceMaskShown() const { return diceMaskShown_; }

    // The score animation towards newPoints, from the number shown now.
    void UpdatePoints(int newPoints);
    // Animates from pointsFrom to pointsTo: the floating "+N"/"-N" and the counting score.
    void UpdateScore();
    void ShowCrown(bool on);

    // The emoji with this 1-based id for a few seconds; ids outside the list are logged and skipped.
    void ShowEmoji(int emojiId);
    // The bubble with the text (shaped for Devanagari when a shaper is given) for a few seconds.
    void ShowTauntMessage(const std::string& text, const Localization::CharReplacerHindi* shaper);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnRingUpdate(float fill);
    void StartFlash();
    void StopFlash();
    void PlayCountdownSound();
    void PlaceOverPanel(Engine::GameObject* shown) const;

    const Core::PlayerSettings& settings_;
    // Whose turn is the local player's.
    const Core::Session& session_;
    float remaining_ = 0;
    int soundCounter_ = 3;
    bool isLocalTurn_ = false;
    bool diceMaskShown_ = false;
    Engine::Vec2 addScoreHome_{};
    Engine::TweenHandle skipHide_;
    Engine::TweenHandle addScoreTween_;
    Engine::TweenHandle countTween_;
    Engine::EventToken pawnMovedToken_{};
};

}  // namespace Zorvik::GamePlay
