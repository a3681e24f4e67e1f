/*
 * Checks how coroutines started on a component are resumed by the engine's frames, and when they
 * end. The fixture owns an engine, an object and a host component; a test starts a routine, steps
 * whole frames of 1/60 s and reads what the routine wrote through references. Those references
 * point to locals or fixture members that must stay alive while the routine can still run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/RoutineRunner.h"

using namespace Zorvik::Engine;

namespace {

class Host : public Component {};

class RoutineTest : public ::testing::Test {
protected:
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_.Frame(1.0 / 60);
    }
    Engine engine_;
    // Uses engine_ in its initialiser, so engine_ has to be declared first; host_ depends on
    // object_ in the same way.
    GameObject* object_ = engine_.Scenes().PersistentScene().CreateRoot("Host");
    Host* host_ = object_->AddComponent<Host>();
    std::vector<std::string> log_;
};

Routine Logger(std::vector<std::string>& log, double seconds) {
    log.push_back("begin");
    co_await NextFrame{};
    log.push_back("frame");
    co_await Seconds{seconds};
    log.push_back("seconds");
}

TEST_F(RoutineTest, RunsAtOnceThenWaitsFramesAndSeconds) {
    host_->StartRoutine(Logger(log_, 0.5));
    EXPECT_EQ(log_, (std::vector<std::string>{"begin"}));
    Step();
    EXPECT_EQ(log_.size(), 2u);
    // The first step ended the one-frame wait and began the 0.5 s wait, so 29 more frames fall
    // just short and the 30th completes it.
    Step(29);  // 0.4833 s after the wait began
    EXPECT_EQ(log_.size(), 2u);
    Step();
    EXPECT_EQ(log_.back(), "seconds");
    EXPECT_EQ(engine_.Routines().RunningCount(), 0u);
}

Routine RealWait(bool& done) {
    co_await RealSeconds{0.1};
    done = true;
}

TEST_F(RoutineTest, RealSecondsIgnoreTimeScale) {
    bool done = false;
    Time::SetTimeScale(0);
    host_->StartRoutine(RealWait(done));
    // Seven frames are 0.1167 s of real time, past the 0.1 s wait, while scaled time stands still.
    Step(7);
    EXPECT_TRUE(done);
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child");
    co_await NextFrame{};
    log.push_back("child done");
}

// Awaiting a routine runs it at once to its first suspension, so "child" is logged before
// StartRoutine returns.
Routine Parent(std::vector<std::string>& log, bool& flag) {
    co_await Child(log);
    log.push_back("parent");
    co_await Until{[&flag] { return flag; }};
    log.push_back("until");
    co_await EndOfFrame{};
    log.push_back("end of frame");
}

TEST_F(RoutineTest, NestedRoutineAndConditionsRunInOrder) {
    bool flag = false;
    host_->StartRoutine(Parent(log_, flag));
    EXPECT_EQ(log_, (std::vector<std::string>{"child"}));
    // The first of these frames finishes the child and logs "parent"; the others find the flag
    // still false. Once it is true, a single frame passes both Until and EndOfFrame.
    Step(3);
    EXPECT_EQ(log_, (std::vector<std::string>{"child", "child done", "parent"}));
    flag = true;
    Step();
    EXPECT_EQ(log_, (std::vector<std::string>{"child", "child done", "parent", "until", "end of frame"}));
}

Routine Forever(int& ticks) {
    std::vector<int> heapLocal(16, 1);  // ASan flags a leak if the frame is not destroyed
    while (true) {
        ticks += heapLocal[0];
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, RoutineEndsWithItsOwner) {
    struct Case {
        const char* what;
        void (*end)(GameObject*, Host*);
    };
    const Case cases[] = {
        {"deactivated", [](GameObject* o, Host*) { o->SetActive(false); }},
        {"disabled", [](GameObject*, Host* h) { h->SetEnabled(false); }},
        {"destroyed", [](GameObject* o, Host*) { Destroy(o); }},
    };
    for (const Case& c : cases) {
        GameObject* owner = engine_.Scenes().PersistentScene().CreateRoot(c.what);
        Host* owned = owner->AddComponent<Host>();
        int ticks = 0;
        owned->StartRoutine(Forever(ticks));
        Step(2);
        c.end(owner, owned);
        // The ending gets one frame to take effect before the ticks are recorded; from then on the
        // count must stay the same.
        Step();
        const int after = ticks;
        Step(3);
        EXPECT_EQ(ticks, after) << c.what;
        EXPECT_EQ(engine_.Routines().RunningCount(), 0u) << c.what;
    }
}

// Takes the id by reference because StartRoutine returns it only after the body has run to its
// first wait. A copy would still hold 0.
Routine StopsItself(Host* host, RoutineId& self, int& after) {
    co_await NextFrame{};
    host->StopRoutine(self);
    co_await NextFrame{};
    ++after;
}

TEST_F(RoutineTest, RoutineMayStopItself) {
    RoutineId id = 0;
    int after = 0;
    id = host_->StartRoutine(StopsItself(host_, id, after));
    Step(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(engine_.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, InactiveComponentCannotStartRoutines) {
    object_->SetActive(false);
    int ticks = 0;
    // Id 0 means that nothing started, and ticks at 0 shows that not even the part before the
    // first wait ran.
    EXPECT_EQ(host_->StartRoutine(Forever(ticks)), 0u);
    EXPECT_EQ(ticks, 0);
}

}  // namespace
