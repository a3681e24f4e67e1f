/*
 * Runs the loading screen on a manual clock and checks its progress bar, overlay, internet panels
 * and load event. A scene builder creates the screen, and frames of 1/60 s move its routines and
 * tweens, so results are read at exact times. Most expectations turn on what happens when a
 * routine is interrupted: a repeated show keeps the progress, while hiding stops it and empties
 * the bar. The bar is shared by the splash and the retry panel.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "LoadingScreenFixture.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "ui/LoadingScreen.h"
#include "ui/ServerErrorScreen.h"

namespace Zorvik::UI {
namespace {

using Testing::RunFor;

constexpr float Near = 1e-4f;

class LoadingScreenTest : public testing::Test {
protected:
    void SetUp() override {
        // The builder runs inside LoadScene, so screen_ is set only after that call and the
        // listener has to be added last.
        engine_.Scenes().RegisterScene(
            "Init", [this](Engine::Scene& scene) { screen_ = Testing::BuildLoadingScreen(scene); });
        engine_.Scenes().LoadScene("Init");
        loadedToken_ = screen_->OnGameLoaded.Add([this] { ++loadedEvents_; });
    }
    // The listener captures the fixture, so it is removed before the fixture goes away.
    void TearDown() override { screen_->OnGameLoaded.Remove(loadedToken_); }

    float Fill() const { return screen_->loadingProgress->fillAmount; }
    bool Shown(const Engine::Ref<Engine::GameObject>& part) const { return part->ActiveSelf(); }

    Engine::Engine engine_;
    LoadingScreen* screen_ = nullptr;
    int loadedEvents_ = 0;
    Engine::EventToken loadedToken_ = 0;
};

// Steps start at 0, 0.5, 1.0, 1.5 and 2.0 s and add 0.2 each. The fifth ends at about 2.25 s with
// a full bar, so the points at 2.75 and 6.0 s check that it stays full.
TEST_F(LoadingScreenTest, SplashStepsTheBarByAFifthEveryHalfSecond) {
    ASSERT_EQ(engine_.Scenes().FindObjectsOfType<LoadingScreen>(true), std::vector{screen_});
    screen_->SetSplashScreen(true, true);
    EXPECT_TRUE(Shown(screen_->loadingScreen));
    EXPECT_TRUE(Shown(screen_->splashScreen));
    EXPECT_FLOAT_EQ(Fill(), 0);

    // Times since the splash came up; each step glides for 0.25 s, so these fall between steps.
    const struct {
        double at;
        float fill;
    } timeline[] = {{0.35, 0.2f}, {0.85, 0.4f}, {1.35, 0.6f}, {1.85, 0.8f},
                    {2.35, 1.0f}, {2.75, 1.0f}, {6.0, 1.0f}};
    double now = 0;
    for (const auto& point : timeline) {
        // The times count from the start, so each run covers just the difference: from 0.35 to
        // 0.85 s is 0.5 s, or 30 frames.
        RunFor(engine_, point.at - now);
        now = point.at;
        EXPECT_NEAR(Fill(), point.fill, Near) << "at " << point.at << " s";
    }
    EXPECT_EQ(loadedEvents_, 0) << "showing the splash is not the game having loaded";
}

TEST_F(LoadingScreenTest, AStepGlidesRatherThanJumps) {
    screen_->SetSplashScreen(true, true);
    // After 0.1 s of a 0.25 s glide, an even motion would have reached 0.08. The wide bounds allow
    // for an eased curve but rule out a jump to 0.2 or a bar that has not moved.
    RunFor(engine_, 0.1);
    EXPECT_GT(Fill(), 0.02f);
    EXPECT_LT(Fill(), 0.18f);
}

TEST_F(LoadingScreenTest, ShowingTheSplashAgainKeepsTheRunningProgress) {
    screen_->SetSplashScreen(true, true);
    RunFor(engine_, 0.35);
    // The repeated call comes after the first step has landed. The next 0.5 s must then bring
    // exactly one more step, which also rules out two routines running side by side.
    screen_->SetSplashScreen(true, false);
    EXPECT_NEAR(Fill(), 0.2f, Near) << "a second routine would have emptied the bar";
    RunFor(engine_, 0.5);
    EXPECT_NEAR(Fill(), 0.4f, Near);
}

TEST_F(LoadingScreenTest, HidingTheSplashEmptiesTheBarForGood) {
    screen_->SetSplashScreen(true, true);
    RunFor(engine_, 0.6);  // mid-way through the second step
    screen_->SetSplashScreen(false, true);
    EXPECT_FALSE(Shown(screen_->splashScreen));
    EXPECT_FALSE(Shown(screen_->loadingScreen));
    EXPECT_FLOAT_EQ(Fill(), 0);
    // The remaining steps were due at 1.0, 1.5 and 2.0 s, at most 1.4 s after the hiding, so 2 s
    // would reveal any that survived.
    RunFor(engine_, 2);
    EXPECT_FLOAT_EQ(Fill(), 0) << "neither the gliding step nor later steps may refill it";

    screen_->SetSplashScreen(true, true);
    RunFor(engine_, 0.35);
    EXPECT_NEAR(Fill(), 0.2f, Near) << "a new splash starts from the first step";
}

// The event needs a splash that is showing and then hidden, and it is raised once per screen. Both
// ways of hiding are tried after that first time, and neither may raise it again.
TEST_F(LoadingScreenTest, TheGameCountsAsLoadedAtTheFirstHidingOfTheSplashOnly) {
    screen_->Off();
    EXPECT_EQ(loadedEvents_, 0) << "no splash was showing";
    screen_->SetSplashScreen(true, true);
    screen_->SetSplashScreen(false, false);
    EXPECT_EQ(loadedEvents_, 1);
    screen_->SetSplashScreen(true, true);
    screen_->Off();
    screen_->SetSplashScreen(false, false);
    EXPECT_EQ(loadedEvents_, 1);
}

// Each case gets its own engine and screen, so no splash, text or bar value carries over. Without
// a text the label is Loading in both states, and a given text is set even when the call hides the
// overlay, as with Done.
TEST(BusyOverlayTest, FollowsTheStateAndHidesTheSplashWhenItEnds) {
    const struct {
        const char* name;
        bool splash;
        bool overlayBefore;
        bool state;
        std::optional<std::string> text;
        bool overlayAfter;
        bool splashAfter;
        const char* label;
    } cases[] = {
        {"on shows the overlay with the default text", false, false, true, std::nullopt, true, false,
         "Loading"},
        {"on shows the caller's text", false, false, true, "Joining", true, false, "Joining"},
        {"off hides the overlay", false, true, false, std::nullopt, false, false, "Loading"},
        {"on over the splash keeps the splash", true, true, true, std::nullopt, true, true, "Loading"},
        {"off over the splash hides both", true, true, false, "Done", false, false, "Done"},
    };
    for (const auto& c : cases) {
        Engine::Engine engine;
        LoadingScreen* screen = nullptr;
        engine.Scenes().RegisterScene(
            "Init", [&](Engine::Scene& scene) { screen = Testing::BuildLoadingScreen(scene); });
        engine.Scenes().LoadScene("Init");
        if (c.splash) screen->SetSplashScreen(true, true);
        // Showing the splash also turns on the overlay, so the case's own starting value must be
        // set after it.
        screen->loadingScreen->SetActive(c.overlayBefore);
        // By 0.35 s the splash has filled the bar to 0.2, so the later check for 0 proves that the
        // bar was emptied and had not simply never moved.
        RunFor(engine, 0.35);

        screen->SetLoadingScreenState(c.state, c.text);
        EXPECT_EQ(screen->loadingScreen->ActiveSelf(), c.overlayAfter) << c.name;
        EXPECT_EQ(screen->IsSplashShowing(), c.splashAfter) << c.name;
        EXPECT_EQ(screen->message->Text(), c.label) << c.name;
        if (c.splash && !c.splashAfter) {
            EXPECT_FLOAT_EQ(screen->loadingProgress->fillAmount, 0) << c.name;
        }
    }
}

// A call hides the panel at once, empties the bar and lets it refill before the panel may appear.
// When a second call comes during the refill, its value decides: true then false stays hidden,
// false then true is shown.
TEST_F(LoadingScreenTest, RetryPanelShowsOnlyOnceTheBarHasRefilled) {
    const struct {
        const char* name;
        bool first;
        std::optional<bool> secondAtHalfTime;  // a second call 0.2 s later
        bool shownAt1s;
    } cases[] = {
        {"true shows the panel when the bar is full", true, std::nullopt, true},
        {"false keeps it hidden", false, std::nullopt, false},
        {"a later false wins over an earlier true", true, false, false},
        {"a later true shows it after its own refill", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel is turned on first, so the check that it is hidden at once cannot pass merely
        // because it was already off.
        screen_->internetRetryScreen->SetActive(true);
        screen_->SetInternetRetryPopup(c.first);
        EXPECT_FALSE(Shown(screen_->internetRetryScreen)) << "hidden at once";
        EXPECT_FLOAT_EQ(Fill(), 0);
        RunFor(engine_, 0.2);
        if (c.secondAtHalfTime) screen_->SetInternetRetryPopup(*c.secondAtHalfTime);
        RunFor(engine_, 0.2);
        EXPECT_FALSE(Shown(screen_->internetRetryScreen)) << "the bar is still filling";
        // The bounds are loose because a second call at 0.2 s may leave the bar at another point
        // than a single call would by 0.4 s.
        EXPECT_GT(Fill(), 0.3f);
        EXPECT_LT(Fill(), 0.9f);
        // This brings the total to 1.0 s after the first call, enough for a refill that was
        // started again at 0.2 s.
        RunFor(engine_, 0.6);
        EXPECT_EQ(Shown(screen_->internetRetryScreen), c.shownAt1s);
        EXPECT_FLOAT_EQ(Fill(), 1);
    }
}

TEST_F(LoadingScreenTest, SlowPanelKeepsTheErrorScreensFlagAndRetryReachesItsListener) {
    int retries = 0;
    const auto retryToken = screen_->OnRetryRequested.Add([&] { ++retries; });
    // The shared builder sets no error screen, so the test adds one and links it by hand. The slow
    // internet panel and this flag must go on and off together.
    auto* errors = screen_->gameObject()->AddComponent<ServerErrorScreen>();
    screen_->serverErrorScreen = errors;

    screen_->SetSlowInternetPopup(true);
    EXPECT_TRUE(Shown(screen_->slowInternetScreen));
    EXPECT_TRUE(errors->isPopupEnabled);
    screen_->OnOkayButtonClicked();
    EXPECT_FALSE(Shown(screen_->slowInternetScreen));
    EXPECT_FALSE(errors->isPopupEnabled);
    screen_->OnRetryButtonClicked();
    EXPECT_EQ(retries, 1);

    // The listener refers to a local counter, so it is removed before that counter goes out of
    // scope.
    screen_->OnRetryRequested.Remove(retryToken);
}

TEST_F(LoadingScreenTest, ASecondCopyDestroysItself) {
    // This builder drops its result, so screen_ still points to the first copy, which is the one
    // that must survive.
    engine_.Scenes().RegisterScene("Extra", [](Engine::Scene& scene) { Testing::BuildLoadingScreen(scene); });
    Engine::Scene* extra = engine_.Scenes().LoadScene("Extra");
    ASSERT_NE(extra, nullptr);
    // One frame is enough for the second copy to remove its whole root object, not just its
    // component.
    RunFor(engine_, 1.0 / 60);
    EXPECT_EQ(extra->Find("LoadingScreen"), nullptr);
    EXPECT_EQ(engine_.Scenes().FindObjectsOfType<LoadingScreen>(true), std::vector{screen_});
}

}  // namespace
}  // namespace Zorvik::UI
