/*
 * Tests the monitor that repeatedly fetches an address, times the answer and turns the result into
 * a verdict and into popups. The fixture builds the real popups and loading screen and wires them
 * to the handler, but replaces the fetch and the reachability check with scripted ones, so a test
 * decides when a fetch ends and whether it was answered. One test feeds measurements straight to
 * Evaluate. The others run the timed routine: start delay, fetch, settle pause, verdict, next
 * fetch.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "../ui/LoadingScreenFixture.h"
#include "../ui/UiFixture.h"
#include "engine/Lifecycle.h"
#include "net/PingHandler.h"
#include "scenes/NetworkPopupWiring.h"
#include "support/ScriptedReachability.h"
#include "ui/LoadingScreen.h"
#include "ui/PopupBuilders.h"
#include "ui/ServerErrorScreen.h"

namespace Zorvik::Networking {
namespace {

// A fetch the test finishes by hand.
struct ScriptedFetch {
    std::vector<std::string> urls;
    // Holds the callback of the fetch in flight and is empty when there is none, which is how the
    // tests tell whether the monitor is waiting.
    std::function<void(bool)> pending;

    PingHandler::Fetcher Fetcher() {
        // The returned function keeps a pointer to this object, so the ScriptedFetch has to stay
        // in place for as long as the handler may fetch.
        return [this](const std::string& url, std::function<void(bool)> done) {
            urls.push_back(url);
            pending = std::move(done);
        };
    }
    void Finish(bool answered) {
        ASSERT_TRUE(pending) << "no fetch in flight";
        // The callback is taken out and pending cleared before the call. Were it cleared
        // afterwards, a fetch started from inside the callback would be wiped out.
        auto done = std::move(pending);
        pending = nullptr;
        done(answered);
    }
};

class PingHandlerTest : public UI::Testing::UiFixture {
protected:
    void SetUp() override {
        overlays_ = UI::BuildPersistentPopups(*scene_);
        loading_ = Zorvik::Testing::BuildLoadingScreen(*scene_);
        // The loading screen and the popup set refer to each other, so both links are made before
        // the handler is connected to the popups.
        loading_->serverErrorScreen = overlays_.serverError;
        overlays_.loading = loading_;
        const Engine::BuildScope scope;
        ping_ = scene_->CreateRoot("PingHandler")->AddComponent<PingHandler>();
        ping_->pingAddress = "http://127.0.0.1:9/ping";
        ping_->fetch = fetch_.Fetcher();
        ping_->reachability = &reachability_;
        Scenes::ReportConnectionWithPopups(*ping_, overlays_);
    }

    bool SlowShown() const { return loading_->slowInternetScreen->ActiveSelf(); }
    bool NoInternetShown() const { return overlays_.serverError->IsInternetPopupShowing(); }

    // One whole measurement through the routine: the fetch takes `seconds`, then the settle pause.
    void Measure(double seconds, bool answered) {
        ASSERT_TRUE(fetch_.pending) << "the monitor is not waiting for a fetch";
        RunFor(seconds);
        fetch_.Finish(answered);
        // The additional frame carries the clock past the end of the pause, so the verdict is in
        // on return and the next fetch is pending. That lets tests call Measure in a loop.
        RunFor(PingHandler::SettleSeconds + Dt);
    }

    Zorvik::Testing::ScriptedReachability reachability_;
    ScriptedFetch fetch_;
    UI::Overlays overlays_;
    UI::LoadingScreen* loading_ = nullptr;
    PingHandler* ping_ = nullptr;
};

struct Step {
    bool reachable;
    bool answered;
    int milliseconds;
    PingVerdict verdict;
    bool slowShown;
    bool noInternetShown;
};

struct JudgeCase {
    const char* name;
    std::vector<Step> steps;
};

constexpr bool On = true;
constexpr bool Off = false;

TEST_F(PingHandlerTest, JudgesSequencesOfMeasurements) {
    using enum PingVerdict;
    // Each step lists reachable, answered, milliseconds, then the expected verdict and the two
    // popups. 1000 ms is still fast and 1001 is slow; the slow popup needs four slow results
    // without a fast one between them. In the last case a slow answer after a lost connection
    // leaves the no-connection popup up, and the fast one after it takes it down.
    const std::vector<JudgeCase> cases = {
        {"a fast answer hides both popups", {{On, On, 200, Fast, Off, Off}}},
        {"exactly the threshold is fast", {{On, On, 1000, Fast, Off, Off}}},
        {"the fourth slow measurement in a row shows the slow popup",
         {{On, On, 1001, Slow, Off, Off},
          {On, On, 1500, Slow, Off, Off},
          {On, On, 3000, Slow, Off, Off},
          {On, On, 1200, Slow, On, Off},
          {On, On, 1200, Slow, On, Off}}},
        {"a fast measurement restarts the count",
         {{On, On, 1500, Slow, Off, Off},
          {On, On, 1500, Slow, Off, Off},
          {On, On, 1500, Slow, Off, Off},
          {On, On, 100, Fast, Off, Off},
          {On, On, 1500, Slow, Off, Off}}},
        {"a fetch that is not answered is a lost connection, however quickly it failed, never a slow one",
         {{On, On, 1500, Slow, Off, Off},
          {On, On, 1500, Slow, Off, Off},
          {On, On, 1500, Slow, Off, Off},
          {On, On, 1500, Slow, On, Off},
          {On, Off, 3, Offline, Off, On},
          {On, Off, 3, Offline, Off, On},
          {On, Off, 3, Offline, Off, On},
          {On, Off, 3, Offline, Off, On},
          {On, Off, 10000, Offline, Off, On},
          {On, On, 100, Fast, Off, Off}}},
        {"no network hides the slow popup and shows the no-connection popup",
         {{On, On, 2000, Slow, Off, Off},
          {On, On, 2000, Slow, Off, Off},
          {On, On, 2000, Slow, Off, Off},
          {On, On, 2000, Slow, On, Off},
          {Off, On, 2000, Offline, Off, On},
          {On, On, 2000, Slow, Off, On},
          {On, On, 50, Fast, Off, Off}}},
    };
    for (const JudgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ping_->slowInternetCounter = 0;
        // The cases share one handler, so a fast result first hides whatever popup the previous
        // case left showing.
        ping_->Evaluate(true, true, 0);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1));
            EXPECT_EQ(ping_->Evaluate(step.reachable, step.answered, step.milliseconds), step.verdict);
            EXPECT_EQ(SlowShown(), step.slowShown);
            EXPECT_EQ(NoInternetShown(), step.noInternetShown);
        }
    }
}

TEST_F(PingHandlerTest, MeasuresTheFetchAndJudgesAfterTheSettlePause) {
    RunFor(PingHandler::StartDelaySeconds - 0.1);
    EXPECT_TRUE(fetch_.urls.empty()) << "nothing is fetched in the first seconds";
    RunFor(0.2);
    ASSERT_EQ(fetch_.urls, std::vector<std::string>{"http://127.0.0.1:9/ping"});

    // The fetch began about 0.1 s ago.
    RunFor(1.4);
    fetch_.Finish(true);
    Frame();
    // The fetch began about 0.1 s before the 1.4 s wait, which makes about 1500 ms. The tolerance
    // covers the rounding to whole frames.
    EXPECT_NEAR(ping_->pingTime, 1500, 40);
    EXPECT_EQ(ping_->slowInternetCounter, 0) << "judged only after the settle pause";
    RunFor(PingHandler::SettleSeconds);
    EXPECT_EQ(ping_->slowInternetCounter, 1);
    EXPECT_EQ(fetch_.urls.size(), 2u) << "the next fetch follows the verdict";

    // One slow measurement is already counted, so three more of 1.2 s make the four that bring up
    // the popup.
    for (int i = 0; i < 3; ++i) Measure(1.2, true);
    EXPECT_TRUE(SlowShown());
    Measure(0.1, true);
    EXPECT_FALSE(SlowShown());
    EXPECT_EQ(ping_->slowInternetCounter, 0);
}

TEST_F(PingHandlerTest, AServerThatStopsAnsweringShowsTheLostConnectionUntilItAnswersAgain) {
    RunFor(PingHandler::StartDelaySeconds + Dt);
    reachability_.reachable = false;
    Measure(0.05, false);
    EXPECT_TRUE(NoInternetShown());
    EXPECT_TRUE(Logged("Internet Not Available"));

    reachability_.reachable = true;
    // Six rounds are more than the four that would show the slow popup, so counting refused
    // fetches as slow ones would be noticed.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("refused fetch " + std::to_string(i + 1));
        Measure(0.01, false);
        EXPECT_TRUE(NoInternetShown()) << "a quick failure must not pass for a restored connection";
        EXPECT_FALSE(SlowShown()) << "the server is gone, not slow";
    }
    EXPECT_TRUE(Logged("Ping Not Answered"));
    Measure(0.05, true);
    EXPECT_FALSE(NoInternetShown()) << "the server answers again";
    EXPECT_FALSE(SlowShown());
}

TEST_F(PingHandlerTest, RestoredNetworkHidesThePopupAndRetriesAPendingStartupCheck) {
    int checks = 0;
    const auto token = overlays_.serverError->OnStartupCheckRequested.Add([&] { ++checks; });
    RunFor(PingHandler::StartDelaySeconds + Dt);
    reachability_.reachable = false;
    // The fetch is answered here, yet the unreachable network alone is enough to count as offline.
    Measure(0.2, true);
    EXPECT_TRUE(NoInternetShown());
    // Checks requested before the network came back are set aside, so only a request made on the
    // restoration can satisfy the comparison below.
    const int checksWhileOffline = checks;

    reachability_.reachable = true;
    Measure(0.2, true);
    EXPECT_FALSE(NoInternetShown());
    EXPECT_GT(checks, checksWhileOffline);
    // The listener refers to the local counter, so it must be gone before the test body ends.
    overlays_.serverError->OnStartupCheckRequested.Remove(token);
}

}  // namespace
}  // namespace Zorvik::Networking
