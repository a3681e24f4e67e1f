#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "net/RestApiManager.h"

namespace Zorvik::Audio {
class AudioManager;
}  // namespace Zorvik::Audio

namespace Zorvik::GamePlay {
class RoomActiveEventHandler;
class RoomUserTurnEventHandler;

struct MatchState;

// The match clock on the in-match overlay: asks the server how long the match has left, counts it
// down in real time, warns at 10 and 5 seconds and at 0 asks who still has a final move. A tick
// that jumps over a warning (the app was in the background) skips it. Each tick keeps its seconds in
// MatchState::spentTime.
class GameTimerController : public Engine::Component {
public:
    // Plays the last seconds' warning; set by the match's builder.
    Engine::Ref<Audio::AudioManager> audio;
    // Asks for the match's time and the final movers; set by the match's builder.
    Engine::Ref<Networking::RestApiManager> rest;

    static constexpr int TimeUpWarningSeconds = 10;
    static constexpr int FiveSecondsWarning = 5;
    static constexpr float PulseScale = 1.1f;
    static constexpr float PulseSeconds = 0.5f;

    Engine::Ref<Engine::Label> gameTimerText;
    Engine::TweenHandle tweenId;

    explicit GameTimerController(MatchState& match);
    ~GameTimerController() override;

    // Starts counting from these seconds; the answer of "room/active" calls it.
    void StartTimer(int seconds);
    bool IsRunning() const { return running_; }
    int Seconds() const { return seconds_; }

    // "mm:ss" with two digits each; negative seconds show 00:00.
    static std::string FormatClock(int seconds);
    // "Final move for P, Q".
    static std::string FinalMoveText(const std::vector<std::string>& names);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    Engine::Routine Tick();
    void Show();
    void OnTimeUp();
    void StopPulse();

    std::unique_ptr<RoomActiveEventHandler> roomActive_;
    std::unique_ptr<RoomUserTurnEventHandler> remainingTurn_;
    int seconds_ = 0;
    // Real time of the last tick: each tick takes the whole seconds since, so time in the background
    // counts once whether or not frames ran meanwhile.
    double lastTick_ = 0;
    bool running_ = false;
    Engine::RoutineId routine_ = 0;
    MatchState& match_;
};

}  // namespace Zorvik::GamePlay
