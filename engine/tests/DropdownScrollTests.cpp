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
        root = engine.Scenes().PersistentScene().CreateRoot("Root");
        root->Rect().Stretch();
    }
    GameObject* Box(const std::string& name, GameObject* parent, Vec2 size, Vec2 offset = {}) {
        GameObject* object = GameObject::Create(name, parent);
        object->Rect().Center(size, offset);
        object->AddComponent<Image>();
        return object;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
    }
    void Pointer(PointerEvent::Type type, Vec2 at, Vec2 wheel = {}) {
        engine.GetInput().QueuePointer({type, at, wheel});
        Step();
    }
    void TapAt(Vec2 at) {
        engine.GetInput().QueuePointer({PointerEvent::Type::Down, at, {}});
        engine.GetInput().QueuePointer({PointerEvent::Type::Up, at, {}});
        Step();
    }
    void Tap(const std::string& path) {
        GameObject* object = root->Find(path);
        ASSERT_NE(object, nullptr) << path;
        TapAt(object->ScreenRect().Center());
    }

    Engine engine;
    GameObject* root = nullptr;
};

class DropdownTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* object = Box("Dropdown", root, {300, 80}, {0, -300});
        dropdown = object->AddComponent<Dropdown>();
        GameObject* caption = GameObject::Create("Caption", object);
        caption->Rect().Stretch();
        dropdown->captionText = caption->AddComponent<Label>();
        dropdown->options = {"Red", "Green", "Blue"};
        dropdown->onValueChanged.Add([this](int value) { changes.push_back(value); });
        Box("Under", root, {300, 300}, {0, -100})->AddComponent<Button>()->onClick.Add([this] {
            ++underClicks;
        });
        Step();
    }
    std::string Caption() const {
        WidgetInfo info;
        dropdown->Describe(info);
        return info.text.value_or("?");
    }

    Dropdown* dropdown = nullptr;
    std::vector<int> changes;
    int underClicks = 0;
};

TEST_F(DropdownTest, PickingARowSetsTheValueAndCloses) {
    EXPECT_EQ(Caption(), "Red");
    Tap("Dropdown");
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_NE(root->Find("DropdownList/Content/Item 1"), nullptr);

    Tap("DropdownList/Content/Item 2");
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_EQ(Caption(), "Blue");
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(root->Find("DropdownList"), nullptr);
    EXPECT_EQ(root->Find("DropdownBlocker"), nullptr);
    EXPECT_EQ(underClicks, 0);

    Tap("Dropdown");
    Tap("DropdownList/Content/Item 2");
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_FALSE(dropdown->IsExpanded());
}

TEST_F(DropdownTest, TapOutsideClosesWithoutChoosing) {
    Tap("Dropdown");
    ASSERT_TRUE(dropdown->IsExpanded());
    const Vec2 belowTheList{360, 650};
    TapAt(belowTheList);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(underClicks, 0);
    EXPECT_TRUE(changes.empty());
    TapAt(belowTheList);
    EXPECT_EQ(underClicks, 1);
}

TEST_F(DropdownTest, ValueIsClampedAndQuietSettingDoesNotNotify) {
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(Caption(), "Green");
    dropdown->SetValue(10);
    EXPECT_EQ(dropdown->Value(), 2);
    dropdown->SetValue(-4);
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
    dropdown->SetOptions({"Only"});
    EXPECT_EQ(Caption(), "Only");

    dropdown->interactable = false;
    Tap("Dropdown");
    EXPECT_FALSE(dropdown->IsExpanded());
}

TEST_F(DropdownTest, HidingTheDropdownClosesItsList) {
    Tap("Dropdown");
    dropdown->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(root->Find("DropdownList"), nullptr);
    EXPECT_EQ(root->Find("DropdownBlocker"), nullptr);
    dropdown->gameObject()->SetActive(true);
    Tap("Dropdown");
    EXPECT_TRUE(dropdown->IsExpanded());
}

TEST_F(DropdownTest, LongListNearTheBottomOpensUpwardsAtTheChosenRow) {
    std::vector<std::string> years;
    for (int year = 2025; year > 1925; --year) years.push_back(std::to_string(year));
    dropdown->gameObject()->Rect().Center({300, 80}, {0, 560});
    dropdown->SetOptions(years);
    dropdown->SetValueWithoutNotify(57);
    Tap("Dropdown");
    GameObject* list = root->Find("DropdownList");
    ASSERT_NE(list, nullptr);
    EXPECT_LE(list->ScreenRect().Max().y, dropdown->gameObject()->ScreenRect().y + 0.5f);
    EXPECT_LE(list->ScreenRect().height, dropdown->maxListHeight + 0.5f);

    GameObject* chosen = list->Find("Content/Item 57");
    ASSERT_NE(chosen, nullptr);
    EXPECT_TRUE(list->ScreenRect().Contains(chosen->ScreenRect().Center()));
    GameObject* next = list->Find("Content/Item 58");
    TapAt(next->ScreenRect().Center());
    EXPECT_EQ(dropdown->Value(), 58);
    EXPECT_EQ(Caption(), "1967");
}

class ScrollRectTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* viewport = Box("Viewport", root, {400, 600});
        scroll = viewport->AddComponent<ScrollRect>();
        content = GameObject::Create("Content", viewport);
        content->Rect().Anchor({0, 0}, {400, 2000});
        scroll->content = content;
        scroll->onValueChanged.Add([this](Vec2 position) { positions.push_back(position); });
        Step();
    }
    float ContentY() const { return content->Rect().anchoredPosition.y; }
    // Presses at the viewport's centre and moves by travel in even steps, one per frame.
    void DragBy(Vec2 travel, int steps = 10, bool release = true) {
        const Vec2 start{360, 640};
        Pointer(PointerEvent::Type::Down, start);
        for (int i = 1; i <= steps; ++i)
            Pointer(PointerEvent::Type::Move,
                    start + travel * (static_cast<float>(i) / static_cast<float>(steps)));
        if (release) Pointer(PointerEvent::Type::Up, start + travel);
    }

    ScrollRect* scroll = nullptr;
    GameObject* content = nullptr;
    std::vector<Vec2> positions;
};

TEST_F(ScrollRectTest, DragMovesTheContentWithinItsBounds) {
    EXPECT_NE(scroll->GetComponent<RectMask>(), nullptr);
    scroll->inertia = false;
    struct Case {
        Vec2 travel;
        float contentY;
    };
    for (const Case& c :
         std::vector<Case>{{{0, -300}, -300}, {{0, 200}, 0}, {{0, -3000}, -1400}, {{150, -100}, -100}}) {
        SCOPED_TRACE(c.travel.y);
        scroll->SetNormalizedPosition({0, 1});
        DragBy(c.travel, 10, false);
        EXPECT_FLOAT_EQ(ContentY(), c.contentY);
        Pointer(PointerEvent::Type::Up, Vec2{360, 640} + c.travel);
        EXPECT_FLOAT_EQ(ContentY(), c.contentY);
        EXPECT_FLOAT_EQ(content->Rect().anchoredPosition.x, 0);
        EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1 + c.contentY / 1400);
    }
}

TEST_F(ScrollRectTest, ContentKeepsGlidingAfterReleaseUntilItStops) {
    DragBy({0, -300}, 10, false);
    const float atRelease = ContentY();
    Pointer(PointerEvent::Type::Up, {360, 340});
    Step();
    const float shortlyAfter = ContentY();
    EXPECT_LT(shortlyAfter, atRelease);
    const float speed = scroll->Velocity().y;
    EXPECT_LT(speed, 0);
    Step();
    EXPECT_GT(scroll->Velocity().y, speed);
    Step(600);
    EXPECT_EQ(scroll->Velocity().y, 0);
    EXPECT_GT(ContentY(), -1400);
    EXPECT_LT(ContentY(), shortlyAfter);

    scroll->SetNormalizedPosition({0, 1});
    DragBy({0, -300});
    scroll->StopMovement();
    const float stopped = ContentY();
    Step(5);
    EXPECT_EQ(ContentY(), stopped);
}

TEST_F(ScrollRectTest, WheelAndNormalizedPositionMoveTheContent) {
    Pointer(PointerEvent::Type::Wheel, {360, 640}, {0, -2});
    EXPECT_FLOAT_EQ(ContentY(), -2 * scroll->scrollSensitivity);
    Pointer(PointerEvent::Type::Wheel, {360, 640}, {0, 5});
    EXPECT_FLOAT_EQ(ContentY(), 0);
    Pointer(PointerEvent::Type::Wheel, {360, 100}, {0, -2});
    EXPECT_FLOAT_EQ(ContentY(), 0);

    positions.clear();
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(ContentY(), -1400);
    scroll->SetVerticalNormalizedPosition(0.5f);
    Step();
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_FLOAT_EQ(positions[0].y, 0.5f);
    Step();
    EXPECT_EQ(positions.size(), 1u);
}

TEST_F(ScrollRectTest, ShortContentStaysAtTheTop) {
    content->Rect().sizeDelta = {400, 300};
    DragBy({0, -200});
    Step(10);
    EXPECT_FLOAT_EQ(ContentY(), 0);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);

    content->Rect().sizeDelta = {400, 2000};
    scroll->SetVerticalNormalizedPosition(0);
    content->Rect().sizeDelta = {400, 1000};
    Step();
    EXPECT_FLOAT_EQ(ContentY(), -400);
}

}  // namespace
