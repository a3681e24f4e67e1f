#pragma once

#include <memory>

#include "core/SceneSwitcher.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "ui/Page.h"

namespace Zorvik::GamePlay {
struct GameStartEventData;

class GamePlaySocketEventsListenerManager;

struct MatchState;

// The pre-match countdown of the lobby: from the game start it counts the seconds until play
// begins, then closes, and closing loads the match scene. One countdown and one scene load per
// page, whatever further game starts arrive.
class GameStartsInPanel : public UI::Page {
public:
    Engine::Ref<Engine::Image> timer;
    Engine::Ref<Engine::Label> gameTimerText;
    // Enters the match when the countdown ends; its switches close the page. None in a test scene.
    Engine::Ref<Core::SceneSwitcher> sceneSwitcher;
    bool timerStarted = false;
    bool isWaitingStarted = false;

    explicit GameStartsInPanel(MatchState& match);
    ~GameStartsInPanel() override;

    void OnGameStart(const GameStartEventData& data);
    void OnPageOpened() override;
    void OnPageClosed() override;
    // Seconds the countdown shows now.
    int Remaining() const { return remaining_; }
    bool HasRequestedGameplay() const { return loadRequested_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine Countdown();
    void Finish();
    void RequestGameplay();

    MatchState& match_;
    std::unique_ptr<GamePlaySocketEventsListenerManager> listeners_;
    int remaining_ = 0;
    // Real time of the last tick: each tick takes the whole seconds since, so time in the background
    // counts once whether or not frames ran meanwhile.
    double lastTick_ = 0;
    bool loadRequested_ = false;
    bool switching_ = false;
    Engine::EventToken switchToken_ = 0;
};

// MainMenu/GameStartsInPanel (always active: it listens for the game start from the scene's start)
// with its page MainMenu/GameStartsInPanel/Panel/{Card, Title, Ring/{Track, Timer}, Count, Note},
// hidden until opened.
GameStartsInPanel* BuildGameStartsInPanel(Engine::Scene& scene, MatchState& match);

}  // namespace Zorvik::GamePlay
