#pragma once

#include <random>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "engine/Types.h"

namespace Zorvik::GamePlay {

struct MatchState;

class BoardEffect;
class PublisherEvent;

// The board's header and effects: prize pool, menu and back buttons, the reach-home banner, the
// hint hand of a first match and the dust, confetti and fireworks bursts. One per match scene.
class GameplayUIController : public Engine::Component {
public:
    explicit GameplayUIController(MatchState& match) : match_(match) {}
    static constexpr float ReachHomeSeconds = 2;
    // How far the hint hand sways sideways, and how long each way takes.
    static constexpr float HandTravel = 24;
    static constexpr float HandSeconds = 0.5f;

    Engine::Ref<Engine::Label> prizePoolText;
    Engine::Ref<Engine::Button> menuButton;
    Engine::Ref<Engine::Button> backButton;
    Engine::Ref<Engine::GameObject> reachHomePopup;
    Engine::Ref<BoardEffect> dustparticle;
    Engine::Ref<BoardEffect> confettiParticle;
    Engine::Ref<BoardEffect> fireworksParticle;
    Engine::Ref<Engine::GameObject> handPointer;
    // Counts token taps for testers; hidden in play.
    Engine::Ref<Engine::Label> tapCounterText;
    // The match's hub: the board's effects are heard there and the leave request goes there.
    Engine::Ref<PublisherEvent> events;

    // Screen positions, as the board hands them over.
    void PlayDustParticle(Engine::Vec2 at);
    void PlayConfettiParticle(Engine::Vec2 at);
    void PlayFireworksParticle(Engine::Vec2 at);
    void PlayerReachHome();
    void AnimateHandSymbol(bool on);
    void LeavePanel();
    // Counts one token tap into the hidden tap text; the board's token tap event is wired to it.
    void OnPawnClicked();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OpenSideMenu();
    void OpenLeaveConfirmation();

    Engine::EventToken menuToken_ = 0;
    Engine::EventToken backToken_ = 0;
    Engine::EventToken pawnClickedToken_ = 0;
    Engine::EventToken dustToken_ = 0;
    Engine::EventToken confettiToken_ = 0;
    Engine::EventToken reachHomeToken_ = 0;
    Engine::EventToken hideHandToken_ = 0;
    Engine::TweenHandle handTween_;
    Engine::TweenHandle reachHomeHide_;
    Engine::Vec2 handHome_{};
    int taps_ = 0;
    MatchState& match_;
};

// A short burst of shapes flying out from a point and fading: dust, confetti and fireworks differ in
// colours, count and spread.
class BoardEffect : public Engine::Component {
public:
    int pieces = 16;
    float spread = 120;
    float seconds = 0.8f;
    float pieceSize = 14;
    bool fall = false;
    std::vector<Engine::Color> colours;

    // At a screen position; where it stands when at is null.
    void Play(const Engine::Vec2* at = nullptr);
    int PlayCount() const { return plays_; }

private:
    int plays_ = 0;
    // Scatters the pieces; the same seed for every effect, so a run looks the same each time.
    std::minstd_rand random_{7};
};

}  // namespace Zorvik::GamePlay
