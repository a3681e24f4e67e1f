/*
 * Checks the dropdown and the scroll view through simulated pointer input. A shared fixture owns
 * the engine and a stretched root, and its helpers queue events and then run frames, so assertions
 * see the state after the input was handled. Positions are screen units with y growing downwards
 * and the middle of the screen at (360, 640), which the fixed coordinates in the tests rely on.
 * The derived fixtures each add one widget and record its callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Dropdown.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/ScrollRect.h"

using namespace Zorvik::Engine;

namespace {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = engine_.Scenes().PersistentScene().CreateRoot("Root");
        root_->Rect().Stretch();
    }
    GameObject* Box(const std::string& name, GameObject* parent, Vec2 size, Vec2 offset = {}) {
        GameObject* object = GameObject::Create(name, parent);
        object->Rect().Center(size, offset);
        object->AddComponent<Image>();
        return object;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_.Frame(1.0 / 60);
    }
    void Pointer(PointerEvent::Type type, Vec2 at, Vec2 wheel = {}) {
        engine_.GetInput().QueuePointer({type, at, wheel});
        Step();
    }
    // Press and release are queued together and handled in a single frame, unlike two Pointer
    // calls, which take a frame each.
    void TapAt(Vec2 at) {
        engine_.GetInput().QueuePointer({PointerEvent::Type::Down, at, {}});
        engine_.GetInput().QueuePointer({PointerEvent::Type::Up, at, {}});
        Step();
    }
    void Tap(const std::string& path) {
        GameObject* object = root_->Find(path);
        // A fatal assertion leaves only this helper, not the calling test. It prevents the null
        // dereference below, but the test goes on.
        ASSERT_NE(object, nullptr) << path;
        TapAt(object->ScreenRect().Center());
    }

    Engine engine_;
    GameObject* root_ = nullptr;
};

class DropdownTest : public UiTest {
protected:
    void SetUp() override {
        // Must run first, because everything below hangs from the root it creates.
        UiTest::SetUp();
        GameObject* object = Box("Dropdown", root_, {300, 80}, {0, -300});
        dropdown_ = object->AddComponent<Dropdown>();
        GameObject* caption = GameObject::Create("Caption", object);
        caption->Rect().Stretch();
        dropdown_->captionText = caption->AddComponent<Label>();
        dropdown_->options = {"Red", "Green", "Blue"};
        dropdown_->OnValueChanged.Add([this](int value) { changes_.push_back(value); });
        // Lies in the area below the dropdown, from y 390 to 690 against the dropdown's 300 to
        // 380. Its click count shows whether a tap meant for the open list or its surroundings
        // falls through to what is beneath.
        Box("Under", root_, {300, 300}, {0, -100})->AddComponent<Button>()->OnClick.Add([this] {
            ++underClicks_;
        });
        Step();
    }
    std::string Caption() const {
        WidgetInfo info;
        dropdown_->Describe(info);
        // The "?" keeps a missing text distinct from an empty one in a failure message.
        return info.text.value_or("?");
    }

    Dropdown* dropdown_ = nullptr;
    std::vector<int> changes_;
    int underClicks_ = 0;
};

TEST_F(DropdownTest, PickingARowSetsTheValueAndCloses) {
    EXPECT_EQ(Caption(), "Red");
    Tap("Dropdown");
    ASSERT_TRUE(dropdown_->IsExpanded());
    EXPECT_NE(root_->Find("DropdownList/Content/Item 1"), nullptr);

    // Rows are numbered from 0, so Item 2 is the third option, "Blue".
    Tap("DropdownList/Content/Item 2");
    EXPECT_EQ(dropdown_->Value(), 2);
    EXPECT_EQ(changes_, std::vector<int>{2});
    EXPECT_EQ(Caption(), "Blue");
    EXPECT_FALSE(dropdown_->IsExpanded());
    // The list and its blocker are children of the root rather than of the dropdown, so closing
    // has to remove both.
    EXPECT_EQ(root_->Find("DropdownList"), nullptr);
    EXPECT_EQ(root_->Find("DropdownBlocker"), nullptr);
    EXPECT_EQ(underClicks_, 0);

    Tap("Dropdown");
    Tap("DropdownList/Content/Item 2");
    // Picking the row that is already chosen closes the list but reports no change.
    EXPECT_EQ(changes_, std::vector<int>{2});
    EXPECT_FALSE(dropdown_->IsExpanded());
}

TEST_F(DropdownTest, TapOutsideClosesWithoutChoosing) {
    Tap("Dropdown");
    ASSERT_TRUE(dropdown_->IsExpanded());
    // This point is inside the button underneath, so the first tap must be swallowed while it
    // closes the list, and the same tap repeated must reach the button.
    const Vec2 belowTheList{360, 650};
    TapAt(belowTheList);
    EXPECT_FALSE(dropdown_->IsExpanded());
    EXPECT_EQ(underClicks_, 0);
    EXPECT_TRUE(changes_.empty());
    TapAt(belowTheList);
    EXPECT_EQ(underClicks_, 1);
}

TEST_F(DropdownTest, ValueIsClampedAndQuietSettingDoesNotNotify) {
    dropdown_->SetValueWithoutNotify(1);
    EXPECT_EQ(Caption(), "Green");
    dropdown_->SetValue(10);
    EXPECT_EQ(dropdown_->Value(), 2);
    dropdown_->SetValue(-4);
    EXPECT_EQ(dropdown_->Value(), 0);
    // Holds the clamped values, 2 for 10 and 0 for -4. The earlier quiet change to 1 is absent.
    EXPECT_EQ(changes_, (std::vector<int>{2, 0}));
    dropdown_->SetOptions({"Only"});
    EXPECT_EQ(Caption(), "Only");

    dropdown_->interactable = false;
    Tap("Dropdown");
    EXPECT_FALSE(dropdown_->IsExpanded());
}

TEST_F(DropdownTest, HidingTheDropdownClosesItsList) {
    Tap("Dropdown");
    // Hiding the dropdown would not by itself hide the list or the blocker, which are not its
    // children. A blocker left behind would also get in the way of the tap that reopens the list.
    dropdown_->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(root_->Find("DropdownList"), nullptr);
    EXPECT_EQ(root_->Find("DropdownBlocker"), nullptr);
    dropdown_->gameObject()->SetActive(true);
    Tap("Dropdown");
    EXPECT_TRUE(dropdown_->IsExpanded());
}

TEST_F(DropdownTest, LongListNearTheBottomOpensUpwardsAtTheChosenRow) {
    std::vector<std::string> years;
    // Gives 100 rows from 2025 down to 1926, so row n shows 2025 - n: row 57 is 1968 and row 58 is
    // 1967.
    for (int year = 2025; year > 1925; --year) years.push_back(std::to_string(year));
    // Puts the dropdown at y 1160 to 1240, which leaves little room below it on a screen 1280
    // high.
    dropdown_->gameObject()->Rect().Center({300, 80}, {0, 560});
    dropdown_->SetOptions(years);
    dropdown_->SetValueWithoutNotify(57);
    Tap("Dropdown");
    GameObject* list = root_->Find("DropdownList");
    ASSERT_NE(list, nullptr);
    // The list's bottom edge may not pass the dropdown's top edge; the half unit allows for
    // rounding.
    EXPECT_LE(list->ScreenRect().Max().y, dropdown_->gameObject()->ScreenRect().y + 0.5f);
    EXPECT_LE(list->ScreenRect().height, dropdown_->maxListHeight + 0.5f);

    GameObject* chosen = list->Find("Content/Item 57");
    ASSERT_NE(chosen, nullptr);
    // Row 57 can be in view only if the list opens already scrolled to it.
    EXPECT_TRUE(list->ScreenRect().Contains(chosen->ScreenRect().Center()));
    GameObject* next = list->Find("Content/Item 58");
    TapAt(next->ScreenRect().Center());
    EXPECT_EQ(dropdown_->Value(), 58);
    EXPECT_EQ(Caption(), "1967");
}

class ScrollRectTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* viewport = Box("Viewport", root_, {400, 600});
        scroll_ = viewport->AddComponent<ScrollRect>();
        content_ = GameObject::Create("Content", viewport);
        // The content is 2000 high in a viewport of 600, so it can travel 1400: y is 0 at the top
        // and -1400 at the end. Its width equals the viewport's, leaving no horizontal travel.
        content_->Rect().Anchor({0, 0}, {400, 2000});
        scroll_->content = content_;
        scroll_->OnValueChanged.Add([this](Vec2 position) { positions_.push_back(position); });
        Step();
    }
    float ContentY() const { return content_->Rect().anchoredPosition.y; }
    // Presses at the viewport's centre and moves by travel in even steps, one per frame.
    void DragBy(Vec2 travel, int steps = 10, bool release = true) {
        const Vec2 start{360, 640};
        Pointer(PointerEvent::Type::Down, start);
        for (int i = 1; i <= steps; ++i)
            Pointer(PointerEvent::Type::Move,
                    start + travel * (static_cast<float>(i) / static_cast<float>(steps)));
        // The release happens where the last move ended, so it adds no travel of its own.
        if (release) Pointer(PointerEvent::Type::Up, start + travel);
    }

    ScrollRect* scroll_ = nullptr;
    GameObject* content_ = nullptr;
    std::vector<Vec2> positions_;
};

TEST_F(ScrollRectTest, DragMovesTheContentWithinItsBounds) {
    // The fixture adds no mask itself, so the ScrollRect has to bring one.
    EXPECT_NE(scroll_->GetComponent<RectMask>(), nullptr);
    // Without this the content would glide on after the release and miss the exact positions
    // below.
    scroll_->inertia = false;
    struct Case {
        Vec2 travel;
        float contentY;
    };
    // In order: a plain drag, a pull past the top, a drag far beyond the end, and a diagonal one
    // whose sideways part must be ignored.
    for (const Case& c :
         std::vector<Case>{{{0, -300}, -300}, {{0, 200}, 0}, {{0, -3000}, -1400}, {{150, -100}, -100}}) {
        SCOPED_TRACE(c.travel.y);
        scroll_->SetNormalizedPosition({0, 1});
        DragBy(c.travel, 10, false);
        EXPECT_FLOAT_EQ(ContentY(), c.contentY);
        Pointer(PointerEvent::Type::Up, Vec2{360, 640} + c.travel);
        EXPECT_FLOAT_EQ(ContentY(), c.contentY);
        EXPECT_FLOAT_EQ(content_->Rect().anchoredPosition.x, 0);
        // Normalized position runs from 1 at the top to 0 at the end, so y -1400 gives 0.
        EXPECT_FLOAT_EQ(scroll_->VerticalNormalizedPosition(), 1 + c.contentY / 1400);
    }
}

TEST_F(ScrollRectTest, ContentKeepsGlidingAfterReleaseUntilItStops) {
    DragBy({0, -300}, 10, false);
    const float atRelease = ContentY();
    Pointer(PointerEvent::Type::Up, {360, 340});
    Step();
    const float shortlyAfter = ContentY();
    EXPECT_LT(shortlyAfter, atRelease);
    const float speed = scroll_->Velocity().y;
    EXPECT_LT(speed, 0);
    Step();
    // Velocity is negative, so a greater value means the glide is slowing down.
    EXPECT_GT(scroll_->Velocity().y, speed);
    Step(600);
    // Ten seconds of frames must bring the speed to exactly 0, not just close to it. The next
    // check shows that the content came to rest before reaching its end, so slowing down stopped
    // it and not the limit.
    EXPECT_EQ(scroll_->Velocity().y, 0);
    EXPECT_GT(ContentY(), -1400);
    EXPECT_LT(ContentY(), shortlyAfter);

    scroll_->SetNormalizedPosition({0, 1});
    DragBy({0, -300});
    scroll_->StopMovement();
    const float stopped = ContentY();
    Step(5);
    EXPECT_EQ(ContentY(), stopped);
}

TEST_F(ScrollRectTest, WheelAndNormalizedPositionMoveTheContent) {
    Pointer(PointerEvent::Type::Wheel, {360, 640}, {0, -2});
    EXPECT_FLOAT_EQ(ContentY(), -2 * scroll_->scrollSensitivity);
    // Five notches back against two forward would overshoot the top, so the result is held at 0.
    Pointer(PointerEvent::Type::Wheel, {360, 640}, {0, 5});
    EXPECT_FLOAT_EQ(ContentY(), 0);
    // The pointer is above the viewport, whose top edge is at y 340, so the wheel has no effect.
    Pointer(PointerEvent::Type::Wheel, {360, 100}, {0, -2});
    EXPECT_FLOAT_EQ(ContentY(), 0);

    positions_.clear();
    scroll_->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(ContentY(), -1400);
    scroll_->SetVerticalNormalizedPosition(0.5f);
    Step();
    // Two moves within one frame produce a single callback, carrying the final position.
    ASSERT_EQ(positions_.size(), 1u);
    EXPECT_FLOAT_EQ(positions_[0].y, 0.5f);
    Step();
    EXPECT_EQ(positions_.size(), 1u);
}

TEST_F(ScrollRectTest, ShortContentStaysAtTheTop) {
    // Content shorter than the 600 high viewport has nothing to scroll and counts as being at the
    // top.
    content_->Rect().sizeDelta = {400, 300};
    DragBy({0, -200});
    Step(10);
    EXPECT_FLOAT_EQ(ContentY(), 0);
    EXPECT_FLOAT_EQ(scroll_->VerticalNormalizedPosition(), 1);

    content_->Rect().sizeDelta = {400, 2000};
    scroll_->SetVerticalNormalizedPosition(0);
    // Shrinking the content cuts the travel from 1400 to 400, so the old offset of -1400 must be
    // pulled back to -400 in the next frame.
    content_->Rect().sizeDelta = {400, 1000};
    Step();
    EXPECT_FLOAT_EQ(ContentY(), -400);
}

}  // namespace
