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
        for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
    }
    Engine engine;
    GameObject* object = engine.Scenes().PersistentScene().CreateRoot("Host");
    Host* host = object->AddComponent<Host>();
    std::vector<std::string> log;
};

Routine Logger(std::vector<std::string>& log, double seconds) {
    log.push_back("begin");
    co_await NextFrame{};
    log.push_back("frame");
    co_await Seconds{seconds};
    log.push_back("seconds");
}

TEST_F(RoutineTest, RunsAtOnceThenWaitsFramesAndSeconds) {
    host->StartRoutine(Logger(log, 0.5));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    Step();
    EXPECT_EQ(log.size(), 2u);
    Step(29);  // 0.4833 s after the wait began
    EXPECT_EQ(log.size(), 2u);
    Step();
    EXPECT_EQ(log.back(), "seconds");
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

Routine RealWait(bool& done) {
    co_await RealSeconds{0.1};
    done = true;
}

TEST_F(RoutineTest, RealSecondsIgnoreTimeScale) {
    bool done = false;
    Time::SetTimeScale(0);
    host->StartRoutine(RealWait(done));
    Step(7);
    EXPECT_TRUE(done);
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child");
    co_await NextFrame{};
    log.push_back("child done");
}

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
    host->StartRoutine(Parent(log, flag));
    EXPECT_EQ(log, (std::vector<std::string>{"child"}));
    Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"child", "child done", "parent"}));
    flag = true;
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"child", "child done", "parent", "until", "end of frame"}));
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
        GameObject* owner = engine.Scenes().PersistentScene().CreateRoot(c.what);
        Host* owned = owner->AddComponent<Host>();
        int ticks = 0;
        owned->StartRoutine(Forever(ticks));
        Step(2);
        c.end(owner, owned);
        Step();
        const int after = ticks;
        Step(3);
        EXPECT_EQ(ticks, after) << c.what;
        EXPECT_EQ(engine.Routines().RunningCount(), 0u) << c.what;
    }
}

Routine StopsItself(Host* host, RoutineId& self, int& after) {
    co_await NextFrame{};
    host->StopRoutine(self);
    co_await NextFrame{};
    ++after;
}

TEST_F(RoutineTest, RoutineMayStopItself) {
    RoutineId id = 0;
    int after = 0;
    id = host->StartRoutine(StopsItself(host, id, after));
    Step(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(engine.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, InactiveComponentCannotStartRoutines) {
    object->SetActive(false);
    int ticks = 0;
    EXPECT_EQ(host->StartRoutine(Forever(ticks)), 0u);
    EXPECT_EQ(ticks, 0);
}

}  // namespace
