/*
 * Checks buttons, toggles and toggle groups by driving a whole engine. The tests build boxes under
 * a stretched root, queue pointer events at a box's centre on screen and run a frame so that the
 * engine handles them. Results are then read from callbacks, component state and Describe.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Toggle.h"

using namespace Zorvik::Engine;

namespace {

// Extends the press handling the way an animated button would.
class PressLogger : public Button {
public:
    std::vector<std::string> log;
    void OnPointerDown(const PointerEventData& data) override {
        log.push_back("down");
        Button::OnPointerDown(data);
    }
    void OnPointerUp(const PointerEventData& data) override {
        // IsPressed is read before the base handler runs, so the log records the state a subclass
        // sees on entry to the release.
        log.push_back(IsPressed() ? "up while pressed" : "up");
        Button::OnPointerUp(data);
    }
};

class ButtonToggleTest : public ::testing::Test {
protected:
    GameObject* Root() {
        GameObject* root = engine_.Scenes().PersistentScene().CreateRoot("Root");
        root->Rect().Stretch();
        return root;
    }
    static GameObject* Box(const std::string& name, GameObject* parent, Vec2 offset) {
        GameObject* object = GameObject::Create(name, parent);
        object->Rect().Center({100, 100}, offset);
        object->AddComponent<Image>();
        return object;
    }
    void Step() { engine_.Frame(1.0 / 60); }
    // Leaves the pointer down after its one frame, so a test can look at the pressed state before
    // it calls Release.
    void Press(GameObject* object) {
        engine_.GetInput().QueuePointer({PointerEvent::Type::Down, object->ScreenRect().Center(), {}});
        Step();
    }
    void Release(GameObject* object) {
        engine_.GetInput().QueuePointer({PointerEvent::Type::Up, object->ScreenRect().Center(), {}});
        Step();
    }
    // Takes two frames, one for the press and one for the release.
    void Tap(GameObject* object) {
        Press(object);
        Release(object);
    }

    Engine engine_;
};

TEST_F(ButtonToggleTest, SubclassSeesPressAndReleaseAndStillClicks) {
    auto* button = Box("Custom", Root(), {})->AddComponent<PressLogger>();
    int clicks = 0;
    button->OnClick.Add([&] { ++clicks; });
    Tap(button->gameObject());
    EXPECT_EQ(button->log, (std::vector<std::string>{"down", "up while pressed"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonToggleTest, TargetGraphicShowsPressedAndDisabledStates) {
    GameObject* object = Box("Button", Root(), {});
    auto* button = object->AddComponent<Button>();
    auto* image = object->GetComponent<Image>();
    button->targetGraphic = image;
    button->normalColor = Color::Rgb(0x00ff00);
    button->pressedColor = Color::Rgb(0x008000);
    Step();
    EXPECT_EQ(image->color, button->normalColor);
    Press(object);
    EXPECT_EQ(image->color, button->pressedColor);
    Release(object);
    EXPECT_EQ(image->color, button->normalColor);
    // The button's own interactable flag is left alone, so both the disabled colour and the state
    // given by Describe must come from the group.
    object->AddComponent<CanvasGroup>()->interactable = false;
    Step();
    EXPECT_EQ(image->color, button->disabledColor);
    EXPECT_EQ(button->disabledColor.a, 0.5f);

    WidgetInfo info;
    button->Describe(info);
    EXPECT_EQ(info.type, "Button");
    EXPECT_FALSE(info.interactable);
}

TEST_F(ButtonToggleTest, ToggleFlipsOnClickAndShowsItsCheckmark) {
    GameObject* object = Box("Toggle", Root(), {});
    GameObject* check = Box("Checkmark", object, {});
    auto* toggle = object->AddComponent<Toggle>();
    toggle->graphic = check;
    std::vector<bool> changes;
    toggle->OnValueChanged.Add([&](bool on) { changes.push_back(on); });
    Step();
    EXPECT_FALSE(check->ActiveSelf());

    Tap(object);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->ActiveSelf());
    // The checkmark now covers the whole toggle with an Image of its own, so this tap has to work
    // with the child on top.
    Tap(object);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    // Passing false as the second argument suppresses the callback: the checkmark still follows
    // the value, but the count of changes stays at 2.
    toggle->SetIsOn(true, false);
    EXPECT_TRUE(check->ActiveSelf());
    EXPECT_EQ(changes.size(), 2u);
    WidgetInfo info;
    toggle->Describe(info);
    EXPECT_EQ(info.type, "Toggle");
    EXPECT_EQ(info.text, "true");

    toggle->interactable = false;
    Tap(object);
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(ButtonToggleTest, ToggleGroupKeepsOneOn) {
    for (const bool allowSwitchOff : {false, true}) {
        SCOPED_TRACE(allowSwitchOff ? "switch-off allowed" : "switch-off refused");
        GameObject* root = Root();
        auto* group = root->AddComponent<ToggleGroup>();
        group->allowSwitchOff = allowSwitchOff;
        std::vector<Toggle*> toggles;
        std::vector<std::string> events;
        for (int i = 0; i < 3; ++i) {
            // The boxes are 100 wide and 150 apart, so a tap at one centre cannot land on a
            // neighbour.
            auto* toggle =
                Box("T" + std::to_string(i), root, {-150.0f + 150.0f * i, 0})->AddComponent<Toggle>();
            toggle->SetGroup(group);
            toggle->OnValueChanged.Add(
                [&events, i](bool on) { events.push_back(std::to_string(i) + (on ? "+" : "-")); });
            toggles.push_back(toggle);
        }
        toggles[0]->SetIsOn(true);
        Tap(toggles[2]->gameObject());
        // Order matters here: the toggle being replaced reports off before the new one reports on.
        EXPECT_EQ(events, (std::vector<std::string>{"0+", "0-", "2+"}));
        EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[2]});

        Tap(toggles[2]->gameObject());
        // Tapping the toggle that is already on clears it only if the group may be left with none
        // on.
        EXPECT_EQ(toggles[2]->IsOn(), !allowSwitchOff);
        EXPECT_EQ(group->AnyTogglesOn(), !allowSwitchOff);

        Destroy(toggles[1]->gameObject());
        Step();
        // The group must still work after losing a member. With switch-off refused, toggle 2 is
        // still on at this point and has to give way; otherwise the group starts out empty.
        toggles[0]->SetIsOn(true);
        EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[0]});
        // The callbacks hold a reference to events, so the toggles are destroyed and a frame is
        // run before that vector goes out of scope.
        Destroy(root);
        Step();
    }
}

}  // namespace
