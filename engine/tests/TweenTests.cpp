/*
 * Drives tweens through an engine with fixed frame steps and checks the values they write, when
 * they end and which callbacks they fire. The easing curves are tested alone first; tables then
 * cover the kinds of tween, clocks and delays, loops, kills and destroyed targets. The usual path
 * is to start a tween on the fixture's object, step a known number of frames and read the object
 * back. Most durations are whole numbers of frames at 60 per second, so expected values follow
 * from counting frames. The last tests change tweens from inside their own callbacks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace Zorvik::Engine {
namespace {

constexpr double Step = 1.0 / 60;
// Allowed error for values read on the way. End values are mostly compared exactly, because a
// finished tween must land on its target without rounding error.
constexpr float Near = 1e-3f;

// The smallest concrete Graphic: it supplies the colour that tweens change and draws nothing.
class Swatch final : public Graphic {
public:
    void Draw(DrawContext& /*context*/) override {}
};

// Holds what value tweens write, and serves as their target.
class Probe final : public Component {
public:
    float value = 0;
    Vec2 vector{};
};

// Shows a table case by its name when a check fails.
template <class Case>
requires requires(const Case& c) { std::string(c.name); }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Each test gets a new engine, so frame numbers and the number of active tweens start from zero.
// object_ is created through engine_, which therefore has to be declared first.
class TweenTest : public ::testing::Test {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_.Frame(Step);
    }
    float X() const { return object_->Rect().anchoredPosition.x; }
    float Y() const { return object_->Rect().anchoredPosition.y; }

    Engine engine_;
    GameObject* object_ = engine_.Scenes().PersistentScene().CreateRoot("Tweened");
};

TEST(TweenEasing, EveryCurveRunsFromZeroToOneAndClampsItsInput) {
    // Walks the enum by number and relies on InOutBounce being its last value; a curve added after
    // it would not be covered.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(i);
        EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-6);
        EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-6);
        EXPECT_EQ(Evaluate(ease, -0.5f), Evaluate(ease, 0));
        EXPECT_EQ(Evaluate(ease, 1.5f), Evaluate(ease, 1));
    }
}

TEST(TweenEasing, KnownPoints) {
    struct Point {
        Ease ease;
        float t;
        float expected;
    };
    // Values worked out by hand from the curves: InQuart at 0.5 is 0.5 to the fourth power,
    // 0.0625, and InExpo at 0.5 is 2 to the power -5, 0.03125. InBack goes below 0 and OutBack
    // above 1, so results are not confined to that range.
    const Point points[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.25f, (1 - std::sqrt(0.5f)) / 2},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.75f, 0.984375f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutBounce, 1 / 2.75f, 1},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(static_cast<int>(p.ease));
        EXPECT_NEAR(Evaluate(p.ease, p.t), p.expected, 1e-5);
    }
}

TEST(TweenEasing, OutCurvesMirrorInCurvesAndInOutIsSymmetric) {
    struct Family {
        Ease in, out, inOut;
    };
    // An out curve is its in curve turned by half a circle: InQuad at 0.75 is 0.5625, so OutQuad
    // at 0.25 must be 0.4375. A curve listed in the wrong column would fail here.
    const Family families[] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(static_cast<int>(f.in));
        // Takes ten points from 0.05 to 0.95 and so stays clear of the ends, which the first test
        // covers.
        for (float t = 0.05f; t < 1; t += 0.1f) {
            EXPECT_NEAR(Evaluate(f.out, t), 1 - Evaluate(f.in, 1 - t), 1e-5) << t;
            EXPECT_NEAR(Evaluate(f.inOut, t), 1 - Evaluate(f.inOut, 1 - t), 1e-5) << t;
        }
    }
}

TEST(TweenEasing, OutBackOvershootsByAboutTenPercent) {
    float peak = 0;
    // Looks for the peak in 1001 samples, as it lies inside the range and not at a round value of
    // t.
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, i / 1000.0f));
    EXPECT_NEAR(peak, 1.1f, 0.002f);
}

struct KindCase {
    const char* name;
    // Sets a start state that differs from every default, then starts a 0.5 s linear tween.
    std::function<TweenHandle(GameObject&)> start;
    // Reads back the values the tween writes, in the same order as half and end, so the three
    // lists have equal length.
    std::function<std::vector<float>(GameObject&)> read;
    std::vector<float> half;
    std::vector<float> end;
};

std::vector<float> Position(GameObject& o) {
    return {o.Rect().anchoredPosition.x, o.Rect().anchoredPosition.y};
}
std::vector<float> ScaleOf(GameObject& o) { return {o.Rect().localScale.x, o.Rect().localScale.y}; }
std::vector<float> RotationOf(GameObject& o) { return {o.Rect().rotation}; }
std::vector<float> ColorOf(GameObject& o) {
    const Color c = o.GetComponent<Swatch>()->color;
    return {c.r, c.g, c.b, c.a};
}

const KindCase kindCases[] = {
    {"Move",
     [](GameObject& o) {
         // Halfway from (10, 20) to (110, -20) is (60, 0). The start is not zero, so a tween that
         // ignored the current position would give a different midpoint.
         o.Rect().anchoredPosition = {10, 20};
         return Tween::Move(&o, {110, -20}, 0.5f);
     },
     Position,
     {60, 0},
     {110, -20}},
    {"MoveX",
     [](GameObject& o) {
         // The y of 20 must come through unchanged: a tween of one axis leaves the other alone.
         o.Rect().anchoredPosition = {10, 20};
         return Tween::MoveX(&o, 110, 0.5f);
     },
     Position,
     {60, 20},
     {110, 20}},
    {"MoveY",
     [](GameObject& o) {
         o.Rect().anchoredPosition = {10, 20};
         return Tween::MoveY(&o, -20, 0.5f);
     },
     Position,
     {10, 0},
     {10, -20}},
    {"ScaleVector",
     [](GameObject& o) {
         // Starts from the object's own scale of (1, 1), so half the way to (2, 0) is (1.5, 0.5).
         return Tween::Scale(&o, Vec2{2, 0}, 0.5f);
     },
     ScaleOf,
     {1.5f, 0.5f},
     {2, 0}},
    {"ScaleUniform",
     [](GameObject& o) {
         // One number is the target for both axes, but each starts from its own value: 1 to 3
         // passes 2, while 2 to 3 passes 2.5.
         o.Rect().localScale = {1, 2};
         return Tween::Scale(&o, 3.0f, 0.5f);
     },
     ScaleOf,
     {2, 2.5f},
     {3, 3}},
    {"Rotate",
     [](GameObject& o) {
         o.Rect().rotation = 30;
         return Tween::Rotate(&o, 90, 0.5f);
     },
     RotationOf,
     {60},
     {90}},
    {"RotateBy",
     [](GameObject& o) {
         // The amount is added to the start: 30 - 360 = -330, with -150 halfway. The angle isn't
         // wrapped into one turn, or a full turn would have no distance to cover.
         o.Rect().rotation = 30;
         return Tween::RotateBy(&o, -360, 0.5f);
     },
     RotationOf,
     {-150},
     {-330}},
    {"Colour",
     [](GameObject& o) {
         return Tween::Colour(o.AddComponent<Swatch>(), {0, 0.5f, 1, 0}, 0.5f);
     },
     ColorOf,
     {0.5f, 0.75f, 1, 0.5f},
     {0, 0.5f, 1, 0}},
    {"FadeGraphicKeepsItsColour",
     [](GameObject& o) {
         auto* swatch = o.AddComponent<Swatch>();
         // Red, green and blue differ from each other and from 1, so a fade that wrote more than
         // alpha would show.
         swatch->color = {0.2f, 0.4f, 0.6f, 1};
         return Tween::Fade(swatch, 0, 0.5f);
     },
     ColorOf,
     {0.2f, 0.4f, 0.6f, 0.5f},
     {0.2f, 0.4f, 0.6f, 0}},
    {"FadeCanvasGroup",
     [](GameObject& o) { return Tween::Fade(o.AddComponent<CanvasGroup>(), 0.2f, 0.5f); },
     [](GameObject& o) { return std::vector<float>{o.GetComponent<CanvasGroup>()->alpha}; },
     {0.6f},
     {0.2f}},
    {"FillImage",
     [](GameObject& o) {
         auto* image = o.AddComponent<Image>();
         image->fillAmount = 0.25f;
         return Tween::Fill(image, 0.75f, 0.5f);
     },
     [](GameObject& o) { return std::vector<float>{o.GetComponent<Image>()->fillAmount}; },
     {0.5f},
     {0.75f}},
    {"Value",
     [](GameObject& o) {
         // The probe receives the value through the setter and is also passed as the target, which
         // ties the tween to its life.
         auto* probe = o.AddComponent<Probe>();
         return Tween::Value(
             4, 8, 0.5f, [probe](float v) { probe->value = v; }, probe);
     },
     [](GameObject& o) { return std::vector<float>{o.GetComponent<Probe>()->value}; },
     {6},
     {8}},
    {"Vector",
     [](GameObject& o) {
         auto* probe = o.AddComponent<Probe>();
         return Tween::Vector({0, 4}, {10, -4}, 0.5f, [probe](Vec2 v) { probe->vector = v; });
     },
     [](GameObject& o) {
         const Vec2 v = o.GetComponent<Probe>()->vector;
         return std::vector<float>{v.x, v.y};
     },
     {5, 0},
     {10, -4}},
};

class TweenKinds : public TweenTest, public ::testing::WithParamInterface<KindCase> {};

// The tween lasts 0.5 s, 30 frames. It is read after 15, must still be active after 29 and must be
// over after the 30th, with the end value met exactly.
TEST_P(TweenKinds, ReachHalfwayAtHalfTimeAndTheTargetOnTheLastFrame) {
    const KindCase& c = GetParam();
    const TweenHandle tween = c.start(*object_);
    Frames(15);
    const std::vector<float> half = c.read(*object_);
    ASSERT_EQ(half.size(), c.half.size());
    for (std::size_t i = 0; i < half.size(); ++i) EXPECT_NEAR(half[i], c.half[i], Near) << i;
    Frames(14);
    EXPECT_TRUE(tween.IsActive());
    Frames(1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(c.read(*object_), c.end);
}

INSTANTIATE_TEST_SUITE_P(Tween, TweenKinds, ::testing::ValuesIn(kindCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ClockCase {
    const char* name;
    float duration;
    float delay;
    float timeScale;
    bool ignoreTimeScale;
    // Frames are counted from 1, and the tween is started before the first one.
    int completionFrame;  // -1: still running after 300 frames
    double step = Step;
};

class TweenClock : public TweenTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TweenClock, CompletesOnTheFrameItsTimeRunsOut) {
    const ClockCase& c = GetParam();
    // Set before the tween starts, so the scale holds for the delay as well as for the duration.
    Time::SetTimeScale(c.timeScale);
    int completions = 0;
    int completedOn = -1;
    const TweenHandle tween = Tween::MoveX(object_, 100, c.duration)
                                  .SetDelay(c.delay)
                                  .SetIgnoreTimeScale(c.ignoreTimeScale)
                                  .OnComplete([&] {
                                      ++completions;
                                      // Reads the engine's frame number inside the callback, so
                                      // the test knows the exact frame of completion although it
                                      // runs 300 frames in one go.
                                      completedOn = static_cast<int>(Time::frameCount());
                                  });
    for (int i = 0; i < 300; ++i) engine_.Frame(c.step);
    EXPECT_EQ(completedOn, c.completionFrame);
    EXPECT_EQ(completions, c.completionFrame < 0 ? 0 : 1);
    EXPECT_EQ(tween.IsActive(), c.completionFrame < 0);
    // An unfinished case must not have moved at all: the paused tween is still in its delay, as
    // scaled time never advances.
    EXPECT_EQ(X(), c.completionFrame < 0 ? 0 : 100);
}

// Delay and duration add up, and the scale divides the time: 0.25 s at half speed takes 0.5 s, 30
// frames. At double speed it takes 0.125 s, or 7.5 frames, so it ends on the 8th. With
// ignoreTimeScale the same 0.25 s takes 15 frames whatever the scale is.
const ClockCase clockCases[] = {
    {"HalfSecond", 0.5f, 0, 1, false, 30},
    {"AfterDelay", 0.25f, 0.25f, 1, false, 30},
    {"ZeroDurationOnFirstUpdate", 0, 0, 1, false, 1},
    {"ZeroDurationAfterDelay", 0, 0.5f, 1, false, 30},
    {"HalfSpeed", 0.25f, 0, 0.5f, false, 30},
    {"DoubleSpeed", 0.25f, 0, 2, false, 8},
    {"PausedGameTimeStops", 0.25f, 0.1f, 0, false, -1},
    {"PausedRealTimeRuns", 0.25f, 0.25f, 0, true, 30},
    {"RealTimeIgnoresSpeed", 0.25f, 0, 0.5f, true, 15},
    // Three float tenths sum to a hair less than 0.3f.
    {"StepsThatJustFillTheDuration", 0.3f, 0, 1, false, 3, 0.1},
    {"StepsThatJustFillTheDelay", 0, 0.3f, 1, false, 3, 0.1},
};

INSTANTIATE_TEST_SUITE_P(Tween, TweenClock, ::testing::ValuesIn(clockCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LoopCase {
    const char* name;
    LoopType type;
    // Negative runs forever and 0 counts as one loop.
    int count;
    int frames;
    float x;
    bool active;
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

// 0 to 100 over 15 frames per loop.
TEST_P(TweenLoops, PositionAfterFrames) {
    const LoopCase& c = GetParam();
    int completions = 0;
    const TweenHandle tween =
        Tween::MoveX(object_, 100, 0.25f).SetLoops(c.count, c.type).OnComplete([&] { ++completions; });
    Frames(c.frames);
    EXPECT_NEAR(X(), c.x, Near);
    EXPECT_EQ(tween.IsActive(), c.active);
    EXPECT_EQ(completions, c.active ? 0 : 1);
    // A further second of frames shows that completion doesn't fire again, and that an endless
    // tween never completes.
    Frames(60);
    EXPECT_EQ(completions, c.count < 0 ? 0 : 1);
}

// After 22 frames the second loop is 7 of 15 frames old: Restart stands at 700 / 15, about 46.7,
// and Yoyo at 100 minus that, about 53.3. Counting loops from 0, Yoyo runs back in odd ones, so 15
// * 41 + 7 frames are on the way back and 15 * 40 + 7 on the way out. An even count ends where it
// began.
const LoopCase loopCases[] = {
    {"RestartSecondLoopStartsOver", LoopType::Restart, 2, 22, 700 / 15.0f, true},
    {"RestartEndsAtTheEnd", LoopType::Restart, 2, 30, 100, false},
    {"YoyoSecondLoopRunsBack", LoopType::Yoyo, 2, 22, 100 - 700 / 15.0f, true},
    {"YoyoEvenCountEndsAtTheStart", LoopType::Yoyo, 2, 30, 0, false},
    {"YoyoThirdLoopRunsForward", LoopType::Yoyo, 3, 44, 1400 / 15.0f, true},
    {"YoyoOddCountEndsAtTheEnd", LoopType::Yoyo, 3, 45, 100, false},
    {"ZeroCountRunsOnce", LoopType::Restart, 0, 15, 100, false},
    {"RestartForever", LoopType::Restart, -1, 15 * 40 + 7, 700 / 15.0f, true},
    {"YoyoForeverBackwardLoop", LoopType::Yoyo, -1, 15 * 41 + 7, 100 - 700 / 15.0f, true},
    {"YoyoForeverForwardLoop", LoopType::Yoyo, -1, 15 * 40 + 7, 700 / 15.0f, true},
};

INSTANTIATE_TEST_SUITE_P(Tween, TweenLoops, ::testing::ValuesIn(loopCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, CallbacksFireInOrderAndCompletionOnceAfterTheFinalValue) {
    std::vector<std::string> events;
    std::vector<float> progress;
    Tween::MoveX(object_, 100, 0.1f)
        .SetLoops(2, LoopType::Restart)
        .SetDelay(0.05f)
        .OnStart([&] { events.push_back("start"); })
        .OnUpdate([&](float p) { progress.push_back(p); })
        .OnComplete([&] { events.push_back("complete at " + std::to_string(static_cast<int>(X()))); });
    // Three frames are the 0.05 s delay, so the tween starts on the third. "start" must appear
    // once although two loops follow.
    Frames(3);
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    Frames(120);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "complete at 100"}));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1);
    // Progress stays within 0 and 1 across both loops, and its last value is exactly 1.
    EXPECT_TRUE(std::all_of(progress.begin(), progress.end(), [](float p) { return p >= 0 && p <= 1; }));
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsSoQueuedTweensCompose) {
    Tween::MoveX(object_, 100, 0.25f);
    // Starts when the first tween ends and must read x then, at 100. Had it read x when it was
    // created, it would run from 0 again and stand near 46.7 after 22 frames.
    Tween::Move(object_, {100, 100}, 0.25f).SetDelay(0.25f);
    Frames(22);
    EXPECT_NEAR(X(), 100, Near);
    EXPECT_NEAR(Y(), 700 / 15.0f, Near);
    Frames(8);
    EXPECT_EQ(object_->Rect().anchoredPosition, (Vec2{100, 100}));
}

TEST_F(TweenTest, TweenChainedFromCompletionLosesNoTime) {
    // The second tween is created in the middle of frame 15. It doesn't advance in that frame, so
    // y is still 0 there, and it ends 15 frames later, on frame 30, with no idle frame between the
    // two.
    Tween::MoveX(object_, 100, 0.25f).OnComplete([this] { Tween::MoveY(object_, 100, 0.25f); });
    Frames(15);
    EXPECT_EQ(object_->Rect().anchoredPosition, (Vec2{100, 0}));
    Frames(14);
    EXPECT_LT(Y(), 100);
    Frames(1);
    EXPECT_EQ(Y(), 100);
    EXPECT_EQ(engine_.Tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, SetFromShowsTheStartValueAtOnceEvenDuringTheDelay) {
    object_->Rect().localScale = {1, 1};
    // SetFrom writes the start value immediately, so the object doesn't show at full scale during
    // the 15 frames of delay. Eight frames after the delay the scale is 8/15.
    Tween::Scale(object_, 1.0f, 0.25f).SetFrom(0.0f).SetDelay(0.25f);
    EXPECT_EQ(object_->Rect().localScale, (Vec2{0, 0}));
    Frames(15);
    EXPECT_NEAR(object_->Rect().localScale.x, 0, Near);
    Frames(8);
    EXPECT_NEAR(object_->Rect().localScale.x, 8 / 15.0f, Near);
}

TEST_F(TweenTest, OutBackPressOvershootsThenSettlesExactly) {
    Tween::Scale(object_, 1.0f, 0.15f).SetFrom(0.92f).SetEase(Ease::OutBack);
    float peak = 0;
    for (int i = 0; i < 9; ++i) {
        Frames(1);
        peak = std::max(peak, object_->Rect().localScale.x);
    }
    // The overshoot is about a tenth of the distance, 0.08, so the peak is near 1.008. The limit
    // of 1.005 leaves room for the peak falling between two of the nine frames.
    EXPECT_GT(peak, 1.005f);
    EXPECT_EQ(object_->Rect().localScale, (Vec2{1, 1}));
    EXPECT_FALSE(engine_.Tweens().IsTweening(object_));
}

struct KillCase {
    const char* name;
    bool complete;
    LoopType type;
    int loops;
    float delay;
    // Expected x right after the kill, and again 60 frames later.
    float x;
    int completions;
};

class TweenKill : public TweenTest, public ::testing::WithParamInterface<KillCase> {};

// Killed after 5 frames of a 0 to 100 tween over 15 frames.
TEST_P(TweenKill, ByHandle) {
    const KillCase& c = GetParam();
    int completions = 0;
    const TweenHandle tween =
        Tween::MoveX(object_, 100, 0.25f).SetLoops(c.loops, c.type).SetDelay(c.delay).OnComplete([&] {
            ++completions;
        });
    Frames(5);
    tween.Kill(c.complete);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_NEAR(X(), c.x, Near);
    EXPECT_EQ(completions, c.completions);
    // The handle is dead by now, so a completing kill must neither move the object nor call
    // OnComplete again.
    tween.Kill(true);
    Frames(60);
    EXPECT_NEAR(X(), c.x, Near);
    EXPECT_EQ(completions, c.completions);
}

// Five of 15 frames bring x to 100 / 3. Completing jumps to where the last loop would end: back at
// 0 for two Yoyo loops, and at the end of the current loop when there is no last one. The cases
// with a delay of 1 s are killed before the tween has started.
const KillCase killCases[] = {
    {"LeavesTheValue", false, LoopType::Restart, 1, 0, 100 / 3.0f, 0},
    {"CompleteJumpsToTheEnd", true, LoopType::Restart, 1, 0, 100, 1},
    {"CompleteEndsWhereTheLastLoopEnds", true, LoopType::Yoyo, 2, 0, 0, 1},
    {"CompleteForeverEndsThisLoop", true, LoopType::Restart, -1, 0, 100, 1},
    {"DuringDelayLeavesTheStart", false, LoopType::Restart, 1, 1, 0, 0},
    {"CompleteDuringDelayJumpsToTheEnd", true, LoopType::Restart, 1, 1, 100, 1},
};

INSTANTIATE_TEST_SUITE_P(Tween, TweenKill, ::testing::ValuesIn(killCases),
                         [](const auto& info) { return std::string(info.param.name); });

class TweenKillTarget : public TweenTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TweenKillTarget, KillsOnlyTheTweensOnThatObject) {
    const bool complete = GetParam();
    GameObject* other = engine_.Scenes().PersistentScene().CreateRoot("Other");
    auto* probe = object_->AddComponent<Probe>();
    int completions = 0;
    Tween::MoveX(object_, 100, 0.25f).OnComplete([&] { ++completions; });
    Tween::Scale(object_, 2.0f, 0.25f).OnComplete([&] { ++completions; });
    // The target is the component and not its object, so killing the tweens of object_ must leave
    // this one running.
    Tween::Value(
        0, 1, 0.25f, [probe](float v) { probe->value = v; }, probe);
    Tween::MoveX(other, 100, 0.25f);
    Frames(5);

    // Returns how many tweens it ended: the move and the scale. The same call further down finds
    // nothing and returns 0.
    EXPECT_EQ(engine_.Tweens().KillTarget(object_, complete), 2);
    EXPECT_FALSE(engine_.Tweens().IsTweening(object_));
    EXPECT_TRUE(engine_.Tweens().IsTweening(probe));
    EXPECT_TRUE(engine_.Tweens().IsTweening(other));
    EXPECT_EQ(completions, complete ? 2 : 0);
    EXPECT_NEAR(X(), complete ? 100 : 100 / 3.0f, Near);
    EXPECT_EQ(engine_.Tweens().KillTarget(object_, complete), 0);

    // Five frames and these ten make up the 0.25 s, so the two spared tweens reach their ends
    // while x stays where the kill left it.
    Frames(10);
    EXPECT_NEAR(X(), complete ? 100 : 100 / 3.0f, Near);
    EXPECT_EQ(other->Rect().anchoredPosition.x, 100);
    EXPECT_EQ(probe->value, 1);
}

INSTANTIATE_TEST_SUITE_P(Tween, TweenKillTarget, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Complete" : "Stop"; });

TEST_F(TweenTest, KillAllCompletesEveryTweenButSparesThoseItsCompletionsStart) {
    std::vector<std::string> completed;
    Tween::MoveX(object_, 100, 1).OnComplete([&] {
        completed.push_back("move");
        Tween::MoveY(object_, 50, 0.25f);
    });
    Tween::DelayedCall(3, [&] { completed.push_back("call"); });
    Tween::RotateBy(object_, -360, 1.5f).SetLoops(-1);
    Frames(2);

    // Completions run inside this call, and the first one starts a new tween. That tween is not
    // completed along with the rest, which is why one is still active afterwards. The endless
    // rotation ends its current loop at -360.
    Tween::KillAll(true);
    EXPECT_EQ(completed, (std::vector<std::string>{"move", "call"}));
    EXPECT_EQ(object_->Rect().rotation, -360);
    EXPECT_EQ(engine_.Tweens().ActiveCount(), 1);
    Frames(15);
    EXPECT_EQ(Y(), 50);
    EXPECT_EQ(engine_.Tweens().ActiveCount(), 0);
}

struct DestroyCase {
    const char* name;
    // Starts a tween counting its updates and completions; returns what to destroy.
    std::function<Object*(GameObject&, TweenHandle&, int& updates, int& completions)> start;
};

const DestroyCase destroyCases[] = {
    {"GameObject",
     [](GameObject& o, TweenHandle& tween, int& updates, int& completions) -> Object* {
         tween = Tween::Move(&o, {100, 100}, 0.5f).OnUpdate([&](float) { ++updates; }).OnComplete([&] {
             ++completions;
         });
         return &o;
     }},
    {"Graphic",
     [](GameObject& o, TweenHandle& tween, int& updates, int& completions) -> Object* {
         auto* swatch = o.AddComponent<Swatch>();
         tween = Tween::Fade(swatch, 0, 0.5f).OnUpdate([&](float) { ++updates; }).OnComplete([&] {
             ++completions;
         });
         return swatch;
     }},
    {"ValueTarget",
     [](GameObject& o, TweenHandle& tween, int& updates, int& completions) -> Object* {
         auto* probe = o.AddComponent<Probe>();
         tween = Tween::Value(
                     0, 1, 0.5f, [probe](float v) { probe->value = v; }, probe)
                     .OnUpdate([&](float) { ++updates; })
                     .OnComplete([&] { ++completions; });
         return probe;
     }},
    {"DelayedCallTarget",
     [](GameObject& o, TweenHandle& tween, int& updates, int& completions) -> Object* {
         auto* probe = o.AddComponent<Probe>();
         // A delayed call has its function run at the end of the delay, so that function does the
         // counting here in place of OnComplete.
         tween = Tween::DelayedCall(
                     0.5f, [&] { ++completions; }, probe)
                     .OnUpdate([&](float) { ++updates; });
         return probe;
     }},
};

class TweenDestroyedTarget : public TweenTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(TweenDestroyedTarget, EndsSilently) {
    TweenHandle tween;
    int updates = 0;
    int completions = 0;
    Object* target = GetParam().start(*object_, tween, updates, completions);
    Frames(10);
    // Removes just the component where the tween hangs on one, and the whole object otherwise, so
    // both ways of losing a target are covered.
    if (auto* component = dynamic_cast<Component*>(target))
        Destroy(component);
    else
        Destroy(object_);
    // One frame lets the destruction take effect; the update count is taken after it and must not
    // change again.
    Frames(1);
    const int updatesBefore = updates;
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(engine_.Tweens().ActiveCount(), 0);

    Frames(60);
    // Even a kill that asks for completion must not call OnComplete once the target is gone.
    tween.Kill(true);
    EXPECT_EQ(updates, updatesBefore);
    EXPECT_EQ(completions, 0);
}

INSTANTIATE_TEST_SUITE_P(Tween, TweenDestroyedTarget, ::testing::ValuesIn(destroyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, UpdateCallbackKillingItsOwnTween) {
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        // The first pass leaves the object moved, and the tween reads its start from there, so the
        // position is reset for the second pass.
        object_->Rect().anchoredPosition = {};
        int completions = 0;
        TweenHandle tween;
        tween = Tween::MoveX(object_, 100, 0.25f)
                    .OnUpdate([&](float progress) {
                        // Progress first reaches a half on frame 8, at 8/15, so a plain kill
                        // leaves x at 800 / 15, about 53.3. The handle is captured by reference
                        // and has been assigned by the time the callback first runs.
                        if (progress >= 0.5f) tween.Kill(complete);
                    })
                    .OnComplete([&] { ++completions; });
        Frames(30);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(completions, complete ? 1 : 0);
        EXPECT_NEAR(X(), complete ? 100 : 800 / 15.0f, Near);
    }
}

TEST_F(TweenTest, CompletionKillingATweenLaterInTheSameFrame) {
    // Created first and so updated first: on frame 15 it kills the move before that tween has had
    // its turn. The move has then made 14 of its 60 steps, which gives 1400 / 60.
    Tween::DelayedCall(0.25f, [] { Tween::KillAll(); });
    const TweenHandle later = Tween::MoveY(object_, 100, 1);
    Frames(15);
    EXPECT_FALSE(later.IsActive());
    EXPECT_NEAR(Y(), 1400 / 60.0f, Near);
    Frames(5);
    EXPECT_NEAR(Y(), 1400 / 60.0f, Near);
}

TEST_F(TweenTest, CallbacksMayReplaceThemselvesAndStartManyTweens) {
    std::vector<std::string> seen;
    std::vector<GameObject*> children;
    for (int i = 0; i < 64; ++i) children.push_back(GameObject::Create("Child" + std::to_string(i), object_));
    TweenHandle tween;
    tween = Tween::MoveX(object_, 100, 0.25f).OnUpdate([&](float) {
        const std::string label(40, 'x');
        // Replaces the callback that is running. The 40-character label is meant to need heap
        // storage, so a callback copied or freed wrongly is more likely to show.
        tween.OnUpdate([&seen, label](float) { seen.push_back(label); });
        for (GameObject* child : children)
            Tween::MoveX(child, 10, 0.1f).OnComplete([child] { Tween::MoveY(child, 10, 0.1f); });
        // Uses a capture of the old callback after its replacement was installed, so the old one
        // has to stay alive until it returns.
        seen.push_back("first");
    });
    Frames(1);
    EXPECT_EQ(seen, std::vector<std::string>{"first"});
    // The 64 child tweens were added while the tweens were being updated, and they join the moving
    // parent.
    EXPECT_EQ(engine_.Tweens().ActiveCount(), 65);
    Frames(14);
    // One "first" from frame 1, then a label from the new callback on each of the 14 frames after
    // it.
    EXPECT_EQ(seen.size(), 15u);
    EXPECT_EQ(seen.back(), std::string(40, 'x'));
    // That makes 27 frames. The children need 6 for x and 6 more for y after the first, so both
    // legs are done.
    Frames(12);
    EXPECT_EQ(children.back()->Rect().anchoredPosition, (Vec2{10, 10}));
    EXPECT_EQ(engine_.Tweens().ActiveCount(), 0);
}

TEST_F(TweenTest, DelayedCallRunsOnceAtItsTimeUnlessKilled) {
    int calls = 0;
    Tween::DelayedCall(0.5f, [&] { ++calls; });
    // Adds 100 instead of 1, so a killed call that ran anyway could not be mistaken for the other
    // one.
    const TweenHandle killed = Tween::DelayedCall(0.5f, [&] { calls += 100; });
    Frames(10);
    killed.Kill();
    Frames(19);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(60);
    EXPECT_EQ(calls, 1);

    // Completing a delayed call runs it at once, long before its 10 s are over.
    Tween::DelayedCall(10, [&] { ++calls; }).Kill(true);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, NullTargetsAndStaleHandlesDoNothing) {
    // With a null target the tween is never registered. The handle still accepts the chained
    // setters, which do nothing, so callers needn't test it first.
    const TweenHandle none =
        Tween::Move(nullptr, {1, 1}, 1).SetEase(Ease::OutBack).OnComplete([] { FAIL(); });
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(engine_.Tweens().ActiveCount(), 0);
    EXPECT_EQ(Tween::KillTarget(nullptr), 0);

    const TweenHandle done = Tween::MoveX(object_, 5, 0);
    Frames(1);
    // A duration of 0 ends on the first frame, so this handle is stale. SetFrom would put x at 50
    // on a live tween; here x stays 5 and the new callback is never called.
    done.SetFrom(50.0f).OnComplete([] { FAIL(); }).Kill(true);
    EXPECT_EQ(X(), 5);
}

}  // namespace
}  // namespace Zorvik::Engine
