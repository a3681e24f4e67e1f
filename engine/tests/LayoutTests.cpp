/*
 * Checks where stacks, grids and content-size fitting put rectangles. The fixture holds one
 * engine; a test builds a parent of known size with a few children, sets the layout fields, then
 * rebuilds at once or runs a frame, and compares the resulting rectangles or sizes. Text sizes
 * come from a test renderer handed to the engine before the test body, so label results do not
 * depend on a real font. Tables of cases reuse the engine, with a fresh root group per case.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RecordingRenderer.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Layout.h"

using namespace Zorvik::Engine;

namespace {

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override { engine_.SetTextMetrics(&metrics_); }

    // Anchored at the top left corner with a fixed size, so the numbers in a test do not depend on
    // the screen. Case loops call this again without removing the earlier roots.
    GameObject* Root(Vec2 size) {
        GameObject* root = engine_.Scenes().PersistentScene().CreateRoot("Root");
        root->Rect().Anchor({0, 0}, size);
        return root;
    }
    // Sets the size alone and leaves the default anchors, which centre the child until a layout
    // moves it. A 10 x 10 child in a 300 x 200 group starts at (300 - 10) / 2 = 145, (200 - 10) /
    // 2 = 95.
    static GameObject* Child(GameObject* parent, Vec2 size, std::string name = "Child") {
        GameObject* child = GameObject::Create(std::move(name), parent);
        child->Rect().sizeDelta = size;
        return child;
    }
    static LayoutElement* Element(GameObject* object, float min, float preferred, float flexible) {
        auto* element = object->AddComponent<LayoutElement>();
        element->minWidth = min;
        element->preferredWidth = preferred;
        element->flexibleWidth = flexible;
        return element;
    }
    static Rect Placed(const GameObject* child) { return child->Rect().LocalRect(child->ParentSize()); }
    void Step() { engine_.Frame(1.0 / 60); }

    Engine engine_;
    Testing::RecordingRenderer metrics_;
};

void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3) << what;
}

struct StackCase {
    const char* name;
    bool vertical;
    TextAlign alignment;
    Rect first;
    Rect second;
};

// VerticalCentre by hand: the padding leaves 260 x 140 and the stack takes 30 + 5 + 40 = 75, so A
// starts at 20 + (140 - 75) / 2 = 52.5 and C at 52.5 + 30 + 5 = 87.5. Across, a child is centred
// by its own width: 10 + (260 - 50) / 2 = 115 for A.
TEST_F(LayoutTest, StacksActiveChildrenInsideThePadding) {
    // Group 300 x 200, padding left 10 top 20 right 30 bottom 40, spacing 5. Children keep their
    // sizes: A 50 x 30, an inactive one, C 60 x 40, and one that ignores layout.
    const StackCase cases[] = {
        {"VerticalTopLeft", true, TextAlign::TopLeft, {10, 20, 50, 30}, {10, 55, 60, 40}},
        {"VerticalCentre", true, TextAlign::Center, {115, 52.5f, 50, 30}, {110, 87.5f, 60, 40}},
        {"HorizontalTopLeft", false, TextAlign::TopLeft, {10, 20, 50, 30}, {65, 20, 60, 40}},
        {"HorizontalBottomRight", false, TextAlign::BottomRight, {155, 130, 50, 30}, {210, 120, 60, 40}},
    };
    for (const StackCase& c : cases) {
        GameObject* group = Root({300, 200});
        LayoutGroup* layout = c.vertical
                                  ? static_cast<LayoutGroup*>(group->AddComponent<VerticalLayoutGroup>())
                                  : group->AddComponent<HorizontalLayoutGroup>();
        auto* stack = static_cast<HorizontalOrVerticalLayoutGroup*>(layout);
        stack->padding = {10, 20, 30, 40};
        stack->spacing = 5;
        stack->childAlignment = c.alignment;
        GameObject* a = Child(group, {50, 30});
        // Sits between A and C: if it took part, C would move by its 70 plus another spacing of 5.
        Child(group, {70, 70})->SetActive(false);
        GameObject* cChild = Child(group, {60, 40});
        GameObject* ignored = Child(group, {10, 10});
        ignored->AddComponent<LayoutElement>()->ignoreLayout = true;
        layout->ForceRebuild();
        ExpectRect(Placed(a), c.first, std::string(c.name) + " first");
        ExpectRect(Placed(cChild), c.second, std::string(c.name) + " second");
        ExpectRect(Placed(ignored), {145, 95, 10, 10}, std::string(c.name) + " ignored stays centred");
    }
}

struct ShareCase {
    const char* name;
    float groupWidth;
    LayoutSizes a;
    LayoutSizes b;
    float widthA;
    float widthB;
};

// With room to spare, the rest goes out by flexible weight: 300 - 50 - 50 = 200 split 1 : 3 gives
// widths of 100 and 200. When short, both children go the same fraction of the way from minimum to
// preferred: (100 - 60) / (140 - 60) = 0.5, so 20 + 30 = 50 and 40 + 10 = 50. At 40 wide even the
// minimums, 60 together, do not fit, and the row overflows its group.
TEST_F(LayoutTest, ControlledWidthsShareTheRoom) {
    const ShareCase cases[] = {
        {"FlexibleSharesTheRest", 300, {0, 50, 1}, {0, 50, 3}, 100, 200},
        {"NoFlexibleKeepsPreferred", 300, {0, 50, 0}, {0, 50, 0}, 50, 50},
        {"ShortOfRoomShrinksTowardsMinimum", 100, {20, 80, 0}, {40, 60, 0}, 50, 50},
        {"NeverBelowMinimum", 40, {20, 80, 0}, {40, 60, 0}, 20, 40},
    };
    for (const ShareCase& c : cases) {
        GameObject* group = Root({c.groupWidth, 100});
        auto* row = group->AddComponent<HorizontalLayoutGroup>();
        row->controlChildWidth = true;
        // The width of 999 must vanish, as the row controls widths, while the uncontrolled height
        // of 10 must survive.
        GameObject* a = Child(group, {999, 10});
        GameObject* b = Child(group, {999, 10});
        Element(a, c.a.min, c.a.preferred, c.a.flexible);
        Element(b, c.b.min, c.b.preferred, c.b.flexible);
        row->ForceRebuild();
        ExpectRect(Placed(a), {0, 0, c.widthA, 10}, std::string(c.name) + " a");
        ExpectRect(Placed(b), {c.widthA, 0, c.widthB, 10}, std::string(c.name) + " b");
    }
}

// The children have no layout element asking for more, so the growth comes from force expand: two
// gaps of 10 leave 280, a third each, and the full height of 100.
TEST_F(LayoutTest, ForceExpandFillsBothAxes) {
    GameObject* group = Root({300, 100});
    auto* row = group->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 10;
    row->controlChildWidth = row->controlChildHeight = true;
    row->childForceExpandWidth = row->childForceExpandHeight = true;
    std::vector<GameObject*> children;
    for (int i = 0; i < 3; ++i) children.push_back(Child(group, {5, 5}));
    row->ForceRebuild();
    const float width = 280.0f / 3;
    for (int i = 0; i < 3; ++i)
        ExpectRect(Placed(children[static_cast<std::size_t>(i)]),
                   {static_cast<float>(i) * (width + 10), 0, width, 100}, "child " + std::to_string(i));
}

// Height depends on width here, so the column has to settle widths before it asks for heights. The
// test metrics give 5 per character and 12 per line at size 10: "aaa bbb" needs 35, wraps at 30
// and takes 2 x 12 = 24, which pushes the second label down to 24.
TEST_F(LayoutTest, WrappedLabelsGetTheHeightOfTheirWidth) {
    GameObject* group = Root({30, 300});
    auto* column = group->AddComponent<VerticalLayoutGroup>();
    column->controlChildWidth = column->controlChildHeight = true;
    column->childForceExpandWidth = true;
    GameObject* first = Child(group, {1, 1});
    auto* wrapped = first->AddComponent<Label>();
    wrapped->fontSize = 10;
    wrapped->SetText("aaa bbb");
    GameObject* second = Child(group, {1, 1});
    auto* single = second->AddComponent<Label>();
    single->fontSize = 10;
    single->SetText("ab");
    column->ForceRebuild();
    ExpectRect(Placed(first), {0, 0, 30, 24}, "two lines at 30 wide");
    ExpectRect(Placed(second), {0, 24, 30, 12}, "one line below");
}

struct GridCase {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    GridLayoutGroup::Corner corner;
    TextAlign alignment;
    float width;
    std::vector<Vec2> positions;  // of the first children
};

// Cells repeat every 60 across and 45 down. At 250 wide four columns need 230 and five would need
// 290, so four fit. Three fixed rows put seven cells in ceil(7 / 3) = 3 columns. Other start
// corners mirror the order inside the block of 170 x 130, not inside the group: from the right the
// first cell is at 170 - 50 = 120. Centring moves the block by (300 - 170) / 2 = 65 and (200 -
// 130) / 2 = 35.
TEST_F(LayoutTest, GridFillsRowsFromTheStartCorner) {
    using Constraint = GridLayoutGroup::Constraint;
    using Corner = GridLayoutGroup::Corner;
    // Seven 50 x 40 cells, spacing 10 x 5, in a group 200 high.
    const GridCase cases[] = {
        {"ThreeColumns",
         Constraint::FixedColumnCount,
         Corner::UpperLeft,
         TextAlign::TopLeft,
         300,
         {{0, 0}, {60, 0}, {120, 0}, {0, 45}, {60, 45}, {120, 45}, {0, 90}}},
        {"AsManyColumnsAsFit",
         Constraint::Flexible,
         Corner::UpperLeft,
         TextAlign::TopLeft,
         250,
         {{0, 0}, {60, 0}, {120, 0}, {180, 0}, {0, 45}}},
        {"ThreeRows",
         Constraint::FixedRowCount,
         Corner::UpperLeft,
         TextAlign::TopLeft,
         300,
         {{0, 0}, {60, 0}, {120, 0}, {0, 45}}},
        {"FromUpperRight",
         Constraint::FixedColumnCount,
         Corner::UpperRight,
         TextAlign::TopLeft,
         300,
         {{120, 0}, {60, 0}, {0, 0}, {120, 45}}},
        {"FromLowerLeft",
         Constraint::FixedColumnCount,
         Corner::LowerLeft,
         TextAlign::TopLeft,
         300,
         {{0, 90}, {60, 90}, {120, 90}, {0, 45}}},
        {"Centred",
         Constraint::FixedColumnCount,
         Corner::UpperLeft,
         TextAlign::Center,
         300,
         {{65, 35}, {125, 35}, {185, 35}, {65, 80}}},
    };
    for (const GridCase& c : cases) {
        GameObject* group = Root({c.width, 200});
        auto* grid = group->AddComponent<GridLayoutGroup>();
        grid->cellSize = {50, 40};
        grid->spacing = {10, 5};
        grid->constraint = c.constraint;
        // Set for the flexible case too, where it must have no effect: that case expects four
        // columns.
        grid->constraintCount = 3;
        grid->startCorner = c.corner;
        grid->childAlignment = c.alignment;
        std::vector<GameObject*> cells;
        for (int i = 0; i < 7; ++i) cells.push_back(Child(group, {1, 1}));
        grid->ForceRebuild();
        for (std::size_t i = 0; i < c.positions.size(); ++i)
            ExpectRect(Placed(cells[i]), {c.positions[i].x, c.positions[i].y, 50, 40},
                       std::string(c.name) + " cell " + std::to_string(i));
    }
}

TEST_F(LayoutTest, LateUpdateRelaysOnlyWhatChanged) {
    GameObject* group = Root({300, 300});
    group->AddComponent<VerticalLayoutGroup>();
    GameObject* a = Child(group, {100, 30});
    GameObject* b = Child(group, {100, 30});
    Step();
    ExpectRect(Placed(b), {0, 30, 100, 30}, "laid out in the frame");
    // Neither the set of children nor their sizes change here, so the frame must not write
    // positions again; a layout that reran each frame would wipe out the animation.
    b->Rect().anchoredPosition.x += 7;
    Step();
    EXPECT_NEAR(Placed(b).x, 7, 1e-3) << "an animated child keeps its place while the layout is unchanged";
    // Deactivating changes the set, so the stack is laid out anew: b moves up to 0 and also loses
    // its offset of 7.
    a->SetActive(false);
    Step();
    ExpectRect(Placed(b), {0, 0, 100, 30}, "an inactive child leaves its place");
    GameObject* c = Child(group, {100, 20});
    Step();
    ExpectRect(Placed(c), {0, 30, 100, 20}, "a new child joins at the end");
    b->Rect().anchoredPosition.x += 7;
    group->GetComponent<VerticalLayoutGroup>()->ForceRebuild();
    EXPECT_NEAR(Placed(b).x, 0, 1e-3) << "a forced rebuild puts everything back";
}

TEST_F(LayoutTest, ForceRebuildReachesNestedGroupsAtOnce) {
    GameObject* outer = Root({300, 300});
    auto* column = outer->AddComponent<VerticalLayoutGroup>();
    column->controlChildWidth = true;
    column->childForceExpandWidth = true;
    GameObject* row = Child(outer, {10, 50});
    auto* rowLayout = row->AddComponent<HorizontalLayoutGroup>();
    rowLayout->controlChildWidth = true;
    rowLayout->childForceExpandWidth = true;
    Child(row, {1, 50});
    GameObject* right = Child(row, {1, 50});
    // One call on the outer group has to work from the top down: the column first widens the row
    // to 300, then the row splits that into 150 and 150. The other way round the halves would come
    // from the old width of 10.
    column->ForceRebuild();
    ExpectRect(Placed(row), {0, 0, 300, 50}, "row");
    ExpectRect(Placed(right), {150, 0, 150, 50}, "grandchild");
}

TEST_F(LayoutTest, ContentGrowsWithItsRows) {
    GameObject* viewport = Root({300, 400});
    GameObject* content = Child(viewport, {0, 0});
    content->Rect().anchorMin = {0, 0};
    content->Rect().anchorMax = {1, 0};
    content->Rect().pivot = {0.5f, 0};
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->padding = {0, 5, 0, 5};
    column->spacing = 10;
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) Child(content, {100, 40});
    column->ForceRebuild();
    // Padding, rows and gaps add up: 5 + 3 x 40 + 2 x 10 + 5 = 150. The fourth row adds 40 + 10
    // and gives 200 after an ordinary frame, without a forced rebuild.
    EXPECT_EQ(content->Size(), (Vec2{300, 150}));
    Child(content, {100, 40});
    Step();
    EXPECT_EQ(content->Size(), (Vec2{300, 200}));
    EXPECT_EQ(content->Rect().sizeDelta.x, 0) << "the stretched width is left alone";
}

TEST_F(LayoutTest, FitterSizesLabelsAndGrids) {
    using FitMode = ContentSizeFitter::FitMode;
    GameObject* root = Root({720, 1280});
    GameObject* text = Child(root, {10, 10});
    auto* label = text->AddComponent<Label>();
    label->fontSize = 10;
    label->SetText("abcd");
    auto* textFitter = text->AddComponent<ContentSizeFitter>();
    textFitter->horizontalFit = textFitter->verticalFit = FitMode::PreferredSize;
    Step();
    EXPECT_EQ(text->Size(), (Vec2{20, 12}));
    // Both lines are needed: with the horizontal fit on, the width would be overwritten. At 10
    // wide two characters fit, so "abcd" breaks into two lines of 12.
    textFitter->horizontalFit = FitMode::Unconstrained;
    text->Rect().sizeDelta.x = 10;
    Step();
    EXPECT_EQ(text->Size(), (Vec2{10, 24})) << "height follows the wrapped lines";

    GameObject* board = Child(root, {10, 10});
    auto* grid = board->AddComponent<GridLayoutGroup>();
    grid->cellSize = {50, 50};
    grid->spacing = {0, 10};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    auto* gridFitter = board->AddComponent<ContentSizeFitter>();
    gridFitter->horizontalFit = gridFitter->verticalFit = FitMode::PreferredSize;
    // Five cells in two columns make three rows: 2 x 50 = 100 wide and 3 x 50 + 2 x 10 = 170 high.
    for (int i = 0; i < 5; ++i) Child(board, {1, 1});
    gridFitter->ForceRebuild();
    EXPECT_EQ(board->Size(), (Vec2{100, 170}));

    GameObject* box = Child(root, {10, 10});
    auto* element = box->AddComponent<LayoutElement>();
    element->minWidth = 30;
    element->preferredWidth = 80;
    auto* boxFitter = box->AddComponent<ContentSizeFitter>();
    // The minimum of 30 wins over the preferred 80, and the vertical fit keeps its default, so the
    // height stays 10.
    boxFitter->horizontalFit = FitMode::MinSize;
    boxFitter->Apply();
    EXPECT_EQ(box->Size(), (Vec2{30, 10}));
}

}  // namespace
