/*
 * Controls the loading overlay, the splash with its progress bar, and the retry and slow
 * connection panels. Showing the splash starts a coroutine that fills the bar in timed steps,
 * independent of real loading progress; hiding it stops the coroutine and the running tween,
 * empties the bar and, the first time, announces that the game is loaded. Both public show and
 * hide calls meet in SetSplashScreen whenever the splash has to be taken down.
 */
#include "ui/LoadingScreen.h"

#include "core/SceneInitializer.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "l10n/LocalizationConstants.h"
#include "ui/HasOtherLive.h"

namespace Zorvik::UI {

namespace {

void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

void LoadingScreen::Awake() {
    // Only one loading screen may live on across scenes. A later copy removes its whole object and
    // returns before it is marked to be kept.
    if (HasOtherLive(this)) {
        Engine::Destroy(gameObject());
        return;
    }
    Engine::Engine::Current().Scenes().DontDestroyOnLoad(gameObject());
    charReplacer_.LoadAttributes();
}

void LoadingScreen::SetLoadingScreenState(bool state, const std::optional<std::string>& text) {
    Engine::Log::Info("Loading", BoolText(state));
    // No text means the default message in the current language, while an empty string is shown as
    // given.
    if (message) message->SetText(charReplacer_.UpdateHindiText(text ? *text : DefaultMessage()));
    // Hiding while the splash is up must take the longer way below; switching off the overlay
    // alone would leave the progress routine running and the splash still marked active.
    if (state || !IsSplashShowing()) {
        Show(loadingScreen, state);
        return;
    }
    SetSplashScreen(false, false);
}

void LoadingScreen::SetSplashScreen(bool value, bool /*restProgress*/) {
    Engine::Log::Info("Loading", BoolText(value));
    if (value) {
        Show(loadingScreen, true);
        Show(splashScreen, true);
        // The id stays set even after the routine has finished, so repeated shows do not restart
        // the bar until the splash has been hidden.
        if (progressRoutine_) return;
        // 0: the routine could not start (this component is disabled); the next show tries again.
        if (const auto id = StartRoutine(SimulatedProgress(FakeStartProgress)); id != 0)
            progressRoutine_ = id;
        return;
    }
    if (progressRoutine_) StopRoutine(*progressRoutine_);
    progressRoutine_.reset();
    // A step still gliding would fill the bar again after the reset.
    progressTween_.Kill();
    SetFill(0);
    Show(loadingScreen, false);
    Show(splashScreen, false);
    if (isGameLoaded_) return;
    // Set before the listeners run, so one that hides the splash again does not raise the event a
    // second time.
    isGameLoaded_ = true;
    OnGameLoaded.Invoke();
}

bool LoadingScreen::IsSplashShowing() const { return splashScreen && splashScreen->ActiveSelf(); }

// Listens for the start and the progress of a switch, but not for its end: the splash stays until
// someone calls SetSplashScreen or SetLoadingScreenState with false.
void LoadingScreen::FollowSceneSwitches(Core::SceneInitializer& switcher) {
    const Engine::Ref<LoadingScreen> self(this);
    switcher.OnSwitchStarted.Add([self] {
        if (self) self->SetSplashScreen(true, true);
    });
    switcher.OnLoadProgress.Add([self](float value) {
        if (self) self->UpdateLoadingValue(value);
    });
}

void LoadingScreen::UpdateLoadingValue(float /*value*/) {}

Engine::Routine LoadingScreen::SimulatedProgress(float start) {
    SetFill(0);
    // Single precision on purpose: 0.2 added four times is exactly 1.0f, so the last step is full.
    for (float progress = start; progress <= 1.0f; progress += FakeProgressStep) {
        // The handle is kept so that hiding can stop the glide; stopping the routine alone would
        // not end a tween already under way.
        progressTween_ = Engine::Tween::Fill(loadingProgress.Get(), progress, FakeStepSeconds);
        co_await Engine::Seconds{FakeProgressWaitTime};
    }
}

void LoadingScreen::SetFill(float amount) {
    if (loadingProgress) loadingProgress->fillAmount = amount;
}

void LoadingScreen::SetInternetRetryPopup(bool status) {
    Show(internetRetryScreen, false);
    // An earlier call's tween would otherwise still show the panel when it completes.
    retryTween_.Kill();
    // Without a bar to animate, the panel follows status at once.
    if (!loadingProgress) {
        Show(internetRetryScreen, status);
        return;
    }
    retryTween_ = Engine::Tween::Fill(loadingProgress.Get(), 1.0f, RetryFillSeconds).SetFrom(0.0f);
    // With a bar, the panel appears only after the fill has run from empty to full. The callback
    // captures the panel's Ref and not this, so it does not depend on the loading screen still
    // being there.
    if (status) retryTween_.OnComplete([panel = internetRetryScreen] { Show(panel, true); });
}

void LoadingScreen::OnRetryButtonClicked() { OnRetryRequested.Invoke(); }

void LoadingScreen::SetSlowInternetPopup(bool status) {
    Show(slowInternetScreen, status);
    if (serverErrorScreen) serverErrorScreen->isPopupEnabled = status;
}

void LoadingScreen::OnOkayButtonClicked() { SetSlowInternetPopup(false); }

std::string LoadingScreen::DefaultMessage() {
    using Localization::LocalizationConstants;
    return LocalizationConstants::Pick(LocalizationConstants::LOADING_ENGLISH,
                                       LocalizationConstants::LOADING_HINDI);
}

}  // namespace Zorvik::UI
