#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "l10n/CharReplacerHindi.h"
#include "ui/ServerErrorScreen.h"

namespace Zorvik::Core {
class SceneInitializer;
}  // namespace Zorvik::Core

namespace Zorvik::UI {

// The start-up splash with its simulated progress bar, the busy overlay shown around server
// requests, and the lost-connection and slow-connection panels. One instance lives in "Init".
class LoadingScreen : public Engine::Component {
public:
    static constexpr float FakeStartProgress = 0.2f;
    static constexpr float FakeProgressStep = 0.2f;
    static constexpr float FakeProgressWaitTime = 0.5f;
    // Each simulated step glides to its value over this long.
    static constexpr float FakeStepSeconds = 0.25f;
    static constexpr float RetryFillSeconds = 0.5f;

    // Full-screen overlay that blocks input; under the splash, and alone as the busy indicator.
    Engine::Ref<Engine::GameObject> loadingScreen;
    Engine::Ref<Engine::GameObject> splashScreen;
    Engine::Ref<Engine::GameObject> internetRetryScreen;
    Engine::Ref<Engine::GameObject> slowInternetScreen;
    // Text under the busy indicator.
    Engine::Ref<Engine::Label> message;
    // The splash's progress bar, filled 0..1.
    Engine::Ref<Engine::Image> loadingProgress;

    // The error screen whose connection-popup flag follows the slow-connection panel.
    Engine::Ref<ServerErrorScreen> serverErrorScreen;

    // Raised once, when the splash is hidden for the first time: the game has loaded.
    Engine::Event<> OnGameLoaded;
    // The retry button of the lost-connection panel; the main menu restarts its start-up check.
    Engine::Event<> OnRetryRequested;

    // The busy overlay, with the text to show under it ("Loading" in the player's language when
    // none). Hiding it while the splash shows hides the splash too.
    void SetLoadingScreenState(bool state, const std::optional<std::string>& text = std::nullopt);
    void On() { SetLoadingScreenState(true); }
    void Off() { SetLoadingScreenState(false); }

    // restProgress is accepted for the callers' sake and has no effect.
    void SetSplashScreen(bool value, bool restProgress);
    bool IsSplashShowing() const;
    // The real scene-load progress. The bar shows the simulated progress only, which moves evenly
    // where the real one jumps.
    void UpdateLoadingValue(float value);
    // Each of the switcher's scene switches shows the splash and reports its load progress here.
    void FollowSceneSwitches(Core::SceneInitializer& switcher);

    // Hides the lost-connection panel and runs the bar from 0 to 1; with status true the panel shows
    // once the bar is full.
    void SetInternetRetryPopup(bool status);
    void OnRetryButtonClicked();
    // Shows or hides the slow-connection panel; the error screen's popup flag follows it.
    void SetSlowInternetPopup(bool status);
    void OnOkayButtonClicked();

protected:
    void Awake() override;

private:
    Engine::Routine SimulatedProgress(float start);
    void SetFill(float amount);
    static std::string DefaultMessage();

    bool isGameLoaded_ = false;
    std::optional<Engine::RoutineId> progressRoutine_;
    Engine::TweenHandle progressTween_;
    Engine::TweenHandle retryTween_;
    Localization::CharReplacerHindi charReplacer_;
};

}  // namespace Zorvik::UI
