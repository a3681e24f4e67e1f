/*
 * Runs ads from loading to closing against a scripted network whose time moves only with the
 * engine's frames. A test scripts the outcome it wants, calls Start or StartAndLoad to build the
 * manager and the placeholder, and then runs frames so that the answers can arrive. Entering and
 * leaving the "Gameplay" scene stands for a match, which is what shows the banner and starts fresh
 * loads. Results are read from the manager's flags, the network's own state, the placeholder's
 * objects, the callbacks, and the recorded events and log lines.
 */
#include <gtest/gtest.h>

#include "AnalyticsFixture.h"
#include "analytics/AdPlaceholder.h"
#include "analytics/AdsManager.h"
#include "engine/Button.h"
#include "engine/EventSystem.h"
#include "platform/StandinAds.h"

namespace Zorvik::Analytics::Testing {
namespace {

using Platform::SandboxAdNetwork;

// The sandbox network answering on the manual clock, an AdsManager and its placeholder in "Test", and
// an empty "Gameplay" scene to enter and leave.
class AdsTest : public AnalyticsFixture {
protected:
    AdsTest() {
        // Network time advances by one Dt per engine frame, so a load can finish only while Frame
        // or RunFor is running. A test that skips the frames sees the state before any answer.
        tick_ = engine_.OnBeforeUpdate.Add([this] { network_.Advance(Dt); });
        AdPlaceholder::UseSandbox(&network_);
        engine_.Scenes().RegisterScene("Gameplay", [](Engine::Scene&) {});
    }
    ~AdsTest() override {
        // The scenes go first, while the network their components use still exists. The hook must
        // go too: it captures this, and engine_ belongs to the base class, so it outlives
        // network_.
        engine_.Scenes().UnloadAll();
        engine_.OnBeforeUpdate.Remove(tick_);
        AdPlaceholder::UseSandbox(nullptr);
    }

    // Runs no frame, so on return the network's clock has not moved and nothing has loaded yet.
    // Tests of the unloaded state rely on that.
    void Start() {
        const Engine::BuildScope scope;
        manager_ = scene_->CreateRoot("AdsManager")->AddComponent<AdsManager>();
        manager_->network = &network_;
        placeholder_ = BuildAdPlaceholder(scene_->CreateRoot("AdPlaceholder"));
    }
    void StartAndLoad() {
        Start();
        // The extra 0.1 s is about six frames at Dt, which leaves room for the initialisation that
        // comes before the loads.
        RunFor(SandboxAdNetwork::LoadSeconds + 0.1);
    }
    void EnterMatch() {
        engine_.Scenes().LoadScene("Gameplay");
        Frame();
    }
    void LeaveMatch() {
        engine_.Scenes().UnloadSceneAsync("Gameplay");
        // The unload is spread over AsyncFrames frames; one more makes sure it is over before the
        // test looks at the result.
        Frame(Engine::SceneManager::AsyncFrames + 1);
    }
    // Gives the kinds of ad reported so far, in the order sent. The loop goes by index because
    // Param wants the event's position in the whole log, other events included.
    std::vector<std::string> AdTypes() const {
        std::vector<std::string> types;
        for (std::size_t i = 0; i < eventLog_.sent.size(); ++i)
            if (eventLog_.sent[i].name == "ad_type") types.push_back(eventLog_.Param(i, "ad_type"));
        return types;
    }

    Platform::PlatformRecorder recorder_;
    // Takes the address of recorder_, which therefore has to be declared before it and destroyed
    // after it.
    SandboxAdNetwork network_{&recorder_};
    Engine::EventToken tick_ = 0;
    // Set by Start and replaced by each further Start, so a test that reloads the scene must start
    // again before using them.
    AdsManager* manager_ = nullptr;
    AdPlaceholder* placeholder_ = nullptr;
};

TEST_F(AdsTest, StartingLoadsTheBannerAndTheInterstitialButNeverTheRewardedAd) {
    Start();
    // One frame is enough for the initialisation answer but not for a load, which is why the
    // banner flag is still false here.
    Frame();
    EXPECT_TRUE(Logged("Ad Initialization Completed"));
    EXPECT_FALSE(manager_->bannerAdLoaded);
    RunFor(SandboxAdNetwork::LoadSeconds + 0.1);
    EXPECT_TRUE(manager_->bannerAdLoaded);
    EXPECT_TRUE(manager_->interstitialAdLoaded);
    EXPECT_FALSE(manager_->IsRewardAdLoaded());
    EXPECT_TRUE(Logged("Banner Loaded"));
}

TEST_F(AdsTest, AFailedStartOrLoadLeavesThePlacementsUnloaded) {
    ASSERT_EQ(network_.Script({{"placement", AdsManager::InterstitialPlacement}, {"load", "fail"}}), "");
    StartAndLoad();
    EXPECT_TRUE(manager_->bannerAdLoaded);
    EXPECT_FALSE(manager_->interstitialAdLoaded);
    EXPECT_TRUE(Logged("Error loading Ad Unit: Interstitial_Android - NO_FILL - scripted load failure"));

    // The first half left the banner flag true. It is reset so that the false expected at the end
    // speaks for the failed start alone.
    manager_->ResetAdLoadedValues();
    engine_.Scenes().UnloadAll();
    // Scripted before the new scene gets its manager, so the failure is already in place when
    // initialisation begins.
    ASSERT_EQ(network_.Script({{"init", "fail"}}), "");
    scene_ = engine_.Scenes().LoadScene("Test");
    StartAndLoad();
    EXPECT_TRUE(Logged("Ad Initialization Failed INTERNAL_ERROR scripted initialisation failure"));
    EXPECT_FALSE(manager_->bannerAdLoaded);
}

TEST_F(AdsTest, TheBannerShowsForAMatchEnteredAfterItLoadedAndLeavingReloads) {
    StartAndLoad();
    EnterMatch();
    EXPECT_TRUE(network_.BannerShowing());
    EXPECT_TRUE(placeholder_->banner->ActiveSelf());
    EXPECT_EQ(AdTypes(), std::vector<std::string>{"Banner"});

    LeaveMatch();
    EXPECT_FALSE(network_.BannerShowing());
    EXPECT_FALSE(placeholder_->banner->ActiveSelf());
    EXPECT_FALSE(manager_->bannerAdLoaded) << "leaving starts fresh loads";
    // Leaving the match started the loads again, so the second match needs the same wait as the
    // first before its banner can show.
    RunFor(SandboxAdNetwork::LoadSeconds + 0.1);
    EXPECT_TRUE(manager_->bannerAdLoaded);
    EnterMatch();
    EXPECT_TRUE(network_.BannerShowing());
}

// The decision is made on entering: a banner that finishes loading during the match is neither
// shown then nor reported as an ad_type event.
TEST_F(AdsTest, AMatchEnteredBeforeTheBannerLoadedShowsNoBanner) {
    Start();
    EnterMatch();
    RunFor(SandboxAdNetwork::LoadSeconds + 0.1);
    ASSERT_TRUE(manager_->bannerAdLoaded);
    EXPECT_FALSE(network_.BannerShowing());
    EXPECT_TRUE(AdTypes().empty());
}

// Both "unknown" and "fail" end in the failed callback. The list of calls is compared as a whole,
// so a second callback or a repeated one fails the case as well.
TEST_F(AdsTest, EachInterstitialOutcomeCallsItsOwnCallbackOnly) {
    const struct {
        const char* show;
        const char* called;
    } cases[] = {
        {"completed", "finished"}, {"skipped", "skipped"}, {"unknown", "failed"}, {"fail", "failed"}};
    for (const auto& c : cases) {
        ASSERT_EQ(network_.Script({{"show", c.show}}), "");
        StartAndLoad();
        ASSERT_TRUE(manager_->interstitialAdLoaded) << c.show;
        std::vector<std::string> called;
        manager_->InterstitialAd([&] { called.push_back("finished"); }, [&] { called.push_back("skipped"); },
                                 [&] { called.push_back("failed"); });
        Frame();
        // Only an interstitial that really opened has to be closed. An outcome that never reaches
        // the screen goes straight to the callback check.
        if (network_.FullScreenShowing() == AdsManager::InterstitialPlacement) {
            EXPECT_TRUE(placeholder_->fullScreen->ActiveSelf());
            EXPECT_EQ(AdTypes().back(), "Interstitial");
            // The ad stays up until it is told to close, and the placeholder is checked after one
            // more frame.
            ASSERT_EQ(network_.Script({{"close", true}}), "");
            Frame();
            EXPECT_FALSE(placeholder_->fullScreen->ActiveSelf());
        }
        EXPECT_EQ(called, std::vector<std::string>{c.called}) << c.show;
        // A new scene gives the next case a new manager and new loads, since the interstitial of
        // this one has been used.
        engine_.Scenes().UnloadAll();
        scene_ = engine_.Scenes().LoadScene("Test");
    }
}

TEST_F(AdsTest, TheResultPagesRequestHidesTheBannerBeforeTheInterstitialAndCloseEndsIt) {
    StartAndLoad();
    EnterMatch();
    ASSERT_TRUE(network_.BannerShowing());
    int finished = 0;
    manager_->OnInterstitialAdFinished.Add([&] { ++finished; });
    manager_->ShowInterstitialAd();
    // Checked before any frame runs: the banner has to be gone by the time ShowInterstitialAd
    // returns, not when the interstitial appears.
    EXPECT_FALSE(network_.BannerShowing());
    Frame();
    ASSERT_TRUE(placeholder_->fullScreen->ActiveSelf());
    EXPECT_EQ(finished, 0) << "the show callbacks replace the ones added before";

    // Added after the show, so this handler survives and should count exactly one finish.
    manager_->OnInterstitialAdFinished.Add([&] { ++finished; });
    Engine::GameObject* close =
        engine_.Scenes().FindByPath("Test/AdPlaceholder/InterstitialAd/Card/CloseAdButton");
    ASSERT_NE(close, nullptr);
    const Engine::Vec2 centre = close->ScreenRect().Center();
    // Closes the ad by pointer input on the button itself rather than by script. Press and release
    // are queued in separate frames at the same point, so that they make a click.
    engine_.GetInput().QueuePointer({Engine::PointerEvent::Type::Down, centre, {}});
    Frame();
    engine_.GetInput().QueuePointer({Engine::PointerEvent::Type::Up, centre, {}});
    Frame(2);
    EXPECT_FALSE(placeholder_->fullScreen->ActiveSelf());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(Logged("Interstitial_Android Ad COMPLETED!"));

    // One interstitial per match: the shown one is spent until the next reload.
    int failed = 0;
    // This request is refused with NOT_READY, and the callback is checked after a frame. In the
    // test below, with nothing ever loaded, the callbacks are expected before any frame.
    manager_->InterstitialAd({}, {}, [&] { ++failed; });
    Frame();
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(placeholder_->fullScreen->ActiveSelf());
    EXPECT_TRUE(Logged("Failed: Error NOT_READY Message placement not loaded"));
}

TEST_F(AdsTest, AShowWithNothingLoadedCallsOnlyTheFailedCallback) {
    Start();
    int banner = 0, interstitial = 0, rewarded = 0, finished = 0;
    // No frame runs between Start and the checks, so the three failed callbacks must be called
    // inside the Show calls themselves. The shared finished counter catches a success from any of
    // them.
    manager_->ShowBannerAd([&] { ++finished; }, {}, [&] { ++banner; });
    manager_->InterstitialAd([&] { ++finished; }, {}, [&] { ++interstitial; });
    manager_->ShowRewardedAd([&] { ++finished; }, {}, [&] { ++rewarded; });
    EXPECT_EQ(banner, 1);
    EXPECT_EQ(interstitial, 1);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(Logged("Banner ads are not ready! False"));
    EXPECT_TRUE(Logged("Interstitial ads are not ready! False"));
    EXPECT_TRUE(Logged("Rewarded ads are not ready! "));
}

}  // namespace
}  // namespace Zorvik::Analytics::Testing
