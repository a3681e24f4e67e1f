/*
 * Checks the button's press animation, its pivot change and its click sound on a single root
 * object. Pointer events go either through the input queue, which needs a frame to deliver them,
 * or straight to the handlers where hit testing does not matter. Time moves only by frames, so a
 * tween is judged by sampling the scale after each one. The sound test puts a recording device in
 * the engine and must take it out again before that device goes out of scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "audio/AudioManager.h"
#include "backends/RecordingAudio.h"
#include "engine/Image.h"
#include "engine/Lifecycle.h"
#include "ui/CustomButton.h"

namespace Zorvik::UI {
namespace {

using Engine::Vec2;

class CustomButtonTest : public Testing::UiFixture {
protected:
    // The size is uneven and the position off centre, so a pivot change that failed to correct the
    // position would show as a shift of the screen rectangle.
    CustomButton* MakeButton(Vec2 pivot = {0.5f, 0.5f}) {
        const Engine::BuildScope scope;
        Engine::GameObject* object = scene_->CreateRoot("PlayButton");
        object->Rect().Anchor({0.5f, 0.5f}, {240, 90}, {40, -60});
        object->Rect().pivot = pivot;
        object->AddComponent<Engine::Image>();
        return object->AddComponent<CustomButton>();
    }

    void Down(const CustomButton* button) { Pointer(button, Engine::PointerEvent::Type::Down); }
    void Up(const CustomButton* button) { Pointer(button, Engine::PointerEvent::Type::Up); }
    // The centre is read afresh for each event, so the pointer still hits the button while its
    // scale is changing. The frame delivers the queued event.
    void Pointer(const CustomButton* button, Engine::PointerEvent::Type type) {
        engine_.GetInput().QueuePointer({type, button->gameObject()->ScreenRect().Center(), {}});
        Frame();
    }

    // The smallest and largest x scale over the given time.
    std::pair<float, float> ScaleRange(const CustomButton* button, double seconds) {
        // The range starts from the scale before the first frame, so a tween's starting point
        // counts too.
        float low = button->gameObject()->Rect().localScale.x;
        float high = low;
        // Adding 0.5 rounds to the nearest frame count: a quotient of 5.9999 gives 6 frames, where
        // plain truncation would give 5 and stop short of the tween's end.
        for (int i = 0; i < static_cast<int>(seconds / Dt + 0.5); ++i) {
            Frame();
            low = std::min(low, button->gameObject()->Rect().localScale.x);
            high = std::max(high, button->gameObject()->Rect().localScale.x);
        }
        return {low, high};
    }
};

constexpr float Tolerance = 1e-4f;

TEST_F(CustomButtonTest, PressingShrinksItWithAnOvershootAndReleasingSpringsItBack) {
    CustomButton* button = MakeButton();
    Down(button);
    EXPECT_TRUE(button->isPressed);
    const float pressLow = ScaleRange(button, CustomButton::PressSeconds).first;
    // The tween ends at 0.92 and must dip below 0.915 on the way. A curve without overshoot would
    // never go under 0.92.
    EXPECT_LT(pressLow, 0.92f - 0.005f) << "the out-back curve swings past the target";
    EXPECT_NEAR(button->gameObject()->Rect().localScale.x, 0.92f, Tolerance);
    EXPECT_NEAR(button->gameObject()->Rect().localScale.y, 0.92f, Tolerance);
    Frame(5);
    EXPECT_NEAR(button->gameObject()->Rect().localScale.x, 0.92f, Tolerance) << "held, it stays small";

    Up(button);
    EXPECT_FALSE(button->isPressed);
    const float releaseHigh = ScaleRange(button, CustomButton::ReleaseSeconds).second;
    // The release swings the other way, above 1.005, before it settles at 1.
    EXPECT_GT(releaseHigh, 1.005f);
    EXPECT_NEAR(button->gameObject()->Rect().localScale.x, 1, Tolerance);
    EXPECT_NEAR(button->gameObject()->Rect().localScale.y, 1, Tolerance);
}

TEST_F(CustomButtonTest, AReleaseDuringThePressTweenTakesOverFromIt) {
    CustomButton* button = MakeButton();
    Down(button);
    // Just one frame separates the two events, so the press tween is still running when the
    // release tween starts on the same scale.
    Up(button);
    // The extra 0.1 s gives a leftover press tween time to pull the scale back towards 0.92, which
    // the check would catch.
    RunFor(CustomButton::ReleaseSeconds + 0.1);
    EXPECT_NEAR(button->gameObject()->Rect().localScale.x, 1, Tolerance)
        << "the press tween must not finish after the release one";
}

// Moving the pivot alone would shift the rectangle, so the position has to move with it. For pivot
// 0,0 the centre of the 240 by 90 button is 120,45 away; scaled by 1.5 that is 180,67.5, which
// must then be turned by the rotation. Testing with both rotation and scale catches a correction
// that leaves either out. The last pivot is already centred and must cause no change.
TEST_F(CustomButtonTest, TheFirstPressCentresThePivotWithoutMovingTheButton) {
    const Vec2 pivots[] = {{0, 0}, {1, 1}, {0.2f, 0.8f}, {0.5f, 0.5f}};
    for (const Vec2 pivot : pivots) {
        CustomButton* button = MakeButton(pivot);
        Engine::GameObject* object = button->gameObject();
        object->Rect().rotation = 20;
        object->Rect().localScale = {1.5f, 1.5f};
        const Engine::Rect before = object->ScreenRect();
        // Calling the handler directly leaves out hit testing and frames, so the rectangles differ
        // by the pivot change alone and not by a tween step.
        button->OnPointerDown({});
        const std::string label = std::to_string(pivot.x) + "," + std::to_string(pivot.y);

        EXPECT_EQ(object->Rect().pivot, (Vec2{0.5f, 0.5f})) << label;
        const Engine::Rect after = object->ScreenRect();
        EXPECT_NEAR(after.x, before.x, 1e-3f) << label;
        EXPECT_NEAR(after.y, before.y, 1e-3f) << label;
        EXPECT_NEAR(after.width, before.width, 1e-3f) << label;
        EXPECT_NEAR(after.height, before.height, 1e-3f) << label;
        button->OnPointerUp({});
        // The frame lets the destruction finish before the next case creates another root with the
        // same name.
        Engine::Destroy(object);
        Frame();
    }
}

TEST_F(CustomButtonTest, ItStaysStillWhenItMayNotAnimateOrIsNotInteractable) {
    const struct {
        const char* name;
        bool canAnimate;
        bool interactable;
    } cases[] = {{"animation off", false, true}, {"not interactable", true, false}};
    for (const auto& c : cases) {
        CustomButton* button = MakeButton({0, 0});
        button->canAnimate = c.canAnimate;
        button->interactable = c.interactable;
        button->OnPointerDown({});
        // Exact equality is intended: a scale that is never written stays at precisely 1. Twice
        // the press time leaves room for a late tween to show itself.
        EXPECT_EQ(ScaleRange(button, CustomButton::PressSeconds * 2), std::make_pair(1.0f, 1.0f)) << c.name;
        // The pivot stays in the corner, so a press that does not animate skips the centring as
        // well.
        EXPECT_EQ(button->gameObject()->Rect().pivot, (Vec2{0, 0})) << c.name;
        Engine::Destroy(button->gameObject());
        Frame();
    }
}

TEST_F(CustomButtonTest, AClickPlaysTheTapSoundOnlyWhenInteractable) {
    std::vector<std::string> played;
    // The device reports each call by name; just the play calls are kept, so other calls cannot
    // upset the comparison.
    Backends::RecordingAudio device([&](const std::string& call, const std::string& clip) {
        if (call == "play") played.push_back(clip);
    });
    engine_.SetAudio(&device);
    auto data = std::make_shared<Audio::AudioDataObject>();
    Audio::AudioData tap;
    tap.clipType = Audio::AudioClipsType::UITap;
    tap.audioAssetReference = "UITap";
    tap.audioClip = Engine::AudioClip{"UITap", "/clips/UITap.wav", 0.1};
    data->audiosDataList.push_back(tap);
    {
        const Engine::BuildScope scope;
        Audio::AttachAudioManager(scene_->CreateRoot("AudioManager"), settings_, data);
    }
    CustomButton* button = MakeButton();
    int clicks = 0;
    // The counter is separate from the sound list, so the test tells a silent click from no click
    // at all.
    button->OnClick.Add([&] { ++clicks; });

    Tap(button->gameObject());
    EXPECT_EQ(played, std::vector<std::string>{"UITap"});
    EXPECT_EQ(clicks, 1);

    button->interactable = false;
    Tap(button->gameObject());
    EXPECT_EQ(played.size(), 1u);
    EXPECT_EQ(clicks, 1);
    // The device is a local that dies before the fixture's engine. The scenes go first, while the
    // audio manager still has its device, and then the engine drops its pointer to it.
    engine_.Scenes().UnloadAll();
    engine_.SetAudio(nullptr);
}

}  // namespace
}  // namespace Zorvik::UI
