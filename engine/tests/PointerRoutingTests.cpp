/*
 * Feeds queued pointer events through whole frames and checks which object gets them and as what:
 * press, click, drag or scroll. Ui bundles an engine with a list of clicked button names, and its
 * helpers build centred panels whose Image is what a pointer can hit. An event waits in the input
 * queue until the next Step delivers it, so tests choose whether a gesture falls in one frame or
 * is spread over several. Cases get a fresh Ui, so no press or drag leaks from one to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/ScrollRect.h"

using namespace Zorvik::Engine;

namespace {

// The middle of the 720 x 1280 screen, where Panel puts an object without an offset when its
// parent fills the screen.
constexpr Vec2 Centre{360, 640};

// Logs every pointer callback it receives, by name.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IScrollHandler {
public:
    std::vector<std::string> log;
    void OnPointerDown(const PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(const PointerEventData&) override { log.push_back("click"); }
    void OnBeginDrag(const PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(const PointerEventData&) override { log.push_back("drag"); }
    void OnEndDrag(const PointerEventData&) override { log.push_back("end"); }
    void OnScroll(const PointerEventData&) override { log.push_back("scroll"); }
};

struct Ui {
    GameObject* Root(const std::string& name) {
        GameObject* root = engine.Scenes().PersistentScene().CreateRoot(name);
        root->Rect().Stretch();
        return root;
    }
    static GameObject* Panel(const std::string& name, GameObject* parent, Vec2 size, Vec2 offset = {}) {
        GameObject* object = GameObject::Create(name, parent);
        object->Rect().Center(size, offset);
        object->AddComponent<Image>();
        return object;
    }
    // The callback holds a pointer to this Ui, so the Ui must stay where it is while its buttons
    // can fire.
    Button* ClickButton(const std::string& name, GameObject* parent, Vec2 size = {200, 100},
                        Vec2 offset = {}) {
        auto* button = Panel(name, parent, size, offset)->AddComponent<Button>();
        button->OnClick.Add([this, name] { clicks.push_back(name); });
        return button;
    }
    void Pointer(PointerEvent::Type type, Vec2 at) { engine.GetInput().QueuePointer({type, at, {}}); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
    }
    // Press and release are queued together and handled in order within one frame.
    void Tap(Vec2 at) {
        Pointer(PointerEvent::Type::Down, at);
        Pointer(PointerEvent::Type::Up, at);
        Step();
    }

    Engine engine;
    std::vector<std::string> clicks;
};

struct Stack {
    GameObject* lowerRoot;
    GameObject* upperRoot;
    Button* below;
    Button* above;
};

// An empty clicked list means the tap has to be swallowed: something on top caught it without
// producing a click.
struct CoverCase {
    const char* name;
    std::function<void(Ui&, Stack&)> arrange;
    std::vector<std::string> clicked;
};

TEST(PointerRoutingTest, TapReachesTheTopMostTargetThatCatchesIt) {
    const std::vector<CoverCase> cases = {
        {"later sibling covers earlier", [](Ui&, Stack&) {}, {"Above"}},
        {"later root covers earlier root",
         [](Ui&, Stack& s) { s.below->gameObject()->SetParent(s.upperRoot); },
         {"Below"}},
        {"inactive object is skipped",
         [](Ui&, Stack& s) { s.above->gameObject()->SetActive(false); },
         {"Below"}},
        {"disabled graphic is skipped",
         [](Ui&, Stack& s) { s.above->GetComponent<Image>()->SetEnabled(false); },
         {"Below"}},
        {"graphic that is no raycast target is skipped",
         [](Ui&, Stack& s) { s.above->GetComponent<Image>()->raycastTarget = false; },
         {"Below"}},
        {"group that lets raycasts through",
         [](Ui&, Stack& s) { s.above->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         {"Below"}},
        {"non-interactable group still covers",
         [](Ui&, Stack& s) { s.above->gameObject()->AddComponent<CanvasGroup>()->interactable = false; },
         {}},
        {"backdrop without handlers covers the buttons",
         [](Ui& ui, Stack& s) {
             // Its Image covers the whole screen and takes the hit although it has no handler, so
             // the buttons underneath get nothing.
             ui.Panel("Backdrop", s.upperRoot, {720, 1280});
         },
         {}},
        {"backdrop letting raycasts through",
         [](Ui& ui, Stack& s) {
             ui.Panel("Backdrop", s.upperRoot, {720, 1280})->AddComponent<CanvasGroup>()->blocksRaycasts =
                 false;
         },
         {"Above"}},
        {"mask clips a descendant outside it",
         [](Ui& ui, Stack& s) {
             // The mask reaches from y 315 to 365. The button is pushed 300 down from the mask's
             // centre, back to 640, right under the tap but outside the clip, so the tap falls
             // through to Above.
             GameObject* mask = ui.Panel("Mask", s.upperRoot, {50, 50}, {0, -300});
             mask->AddComponent<RectMask>();
             s.below->gameObject()->SetParent(mask);
             s.below->gameObject()->Rect().Center({200, 100}, {0, 300});
         },
         {"Above"}},
        {"mask keeps hits inside it",
         [](Ui& ui, Stack& s) {
             GameObject* mask = ui.Panel("Mask", s.upperRoot, {300, 300});
             // Leaves the button as the one thing in this branch that can be hit; the 300 x 300
             // clip contains the tap.
             mask->GetComponent<Image>()->raycastTarget = false;
             mask->AddComponent<RectMask>();
             s.below->gameObject()->SetParent(mask);
         },
         {"Below"}},
        {"canvas sorting order beats scene order",
         [](Ui&, Stack& s) {
             // In the upper root Above would win by scene order. The sorting order of 5 then lifts
             // the lower root, and Below with it, over that.
             s.above->gameObject()->SetParent(s.upperRoot);
             s.lowerRoot->AddComponent<Canvas>()->sortingOrder = 5;
         },
         {"Below"}},
        {"graphic on a child routes to the button above it",
         [](Ui& ui, Stack& s) {
             // The icon catches the tap but has no handler, so the click has to travel up to the
             // button that is its parent.
             ui.Panel("Icon", s.above->gameObject(), {40, 40});
         },
         {"Above"}},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ui ui;
        GameObject* lower = ui.Root("Lower");
        GameObject* upper = ui.Root("Upper");
        // Braced lists are evaluated left to right: Below is created first, so Above is the later
        // sibling and covers it.
        Stack stack{lower, upper, ui.ClickButton("Below", lower), ui.ClickButton("Above", lower)};
        c.arrange(ui, stack);
        ui.Tap(Centre);
        EXPECT_EQ(ui.clicks, c.clicked);
    }
}

using Gesture = std::vector<PointerEvent>;

PointerEvent Down(Vec2 at) { return {PointerEvent::Type::Down, at, {}}; }
PointerEvent Move(Vec2 at) { return {PointerEvent::Type::Move, at, {}}; }
PointerEvent Up(Vec2 at) { return {PointerEvent::Type::Up, at, {}}; }

struct GestureCase {
    const char* name;
    Gesture gesture;
    std::vector<std::string> log;
};

// The target spans y 540 to 740. A wobble of (6, 6), about 8.5 long, stays a click, while a move
// of 30 starts a drag, and a press that became a drag gives no click. A release 400 away with no
// move before it still produces begin and drag first. A second press without a release closes the
// first with up, but no click.
TEST(PointerRoutingTest, GesturesBecomeHandlerCallsInOrder) {
    const Vec2 below = Centre + Vec2{0, 400};
    const std::vector<GestureCase> cases = {
        {"tap", {Down(Centre), Up(Centre)}, {"down", "up", "click"}},
        {"wobble within the drag threshold",
         {Down(Centre), Move(Centre + Vec2{6, 6}), Up(Centre + Vec2{6, 6})},
         {"down", "up", "click"}},
        {"drag",
         {Down(Centre), Move(Centre + Vec2{0, 30}), Move(Centre + Vec2{0, 60}), Up(Centre + Vec2{0, 60})},
         {"down", "begin", "drag", "drag", "up", "end"}},
        {"release elsewhere drags there", {Down(Centre), Up(below)}, {"down", "begin", "drag", "up", "end"}},
        {"press elsewhere, release on it", {Down(below), Up(Centre)}, {}},
        {"press without release ends at the next press",
         {Down(Centre), Down(Centre), Up(Centre)},
         {"down", "up", "down", "up", "click"}},
        {"hover only", {Move(Centre)}, {}},
        {"wheel", {{PointerEvent::Type::Wheel, Centre, {0, 1}}}, {"scroll"}},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ui ui;
        auto* recorder = ui.Panel("Target", ui.Root("Root"), {200, 200})->AddComponent<Recorder>();
        for (const PointerEvent& event : c.gesture) ui.engine.GetInput().QueuePointer(event);
        ui.Step();
        EXPECT_EQ(recorder->log, c.log);
        EXPECT_FALSE(ui.engine.Events().PointerPressed());
    }
}

// Left covers x 110 to 310 and Right 410 to 610. Nothing here takes drags, so wandering 300 away
// does not cost the click; what counts is that press and release hit the same button.
TEST(PointerRoutingTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    const Vec2 left = Centre - Vec2{150, 0};
    const Vec2 right = Centre + Vec2{150, 0};
    const Vec2 empty = Centre + Vec2{0, 400};
    const std::vector<GestureCase> cases = {
        {"same button", {Down(left), Up(left)}, {"Left"}},
        {"released on another button", {Down(left), Up(right)}, {}},
        {"pressed on nothing", {Down(empty), Up(left)}, {}},
        {"wandered off and came back", {Down(left), Move(right), Move(left), Up(left)}, {"Left"}},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ui ui;
        GameObject* root = ui.Root("Root");
        ui.ClickButton("Left", root, {200, 100}, {-150, 0});
        ui.ClickButton("Right", root, {200, 100}, {150, 0});
        for (const PointerEvent& event : c.gesture) ui.engine.GetInput().QueuePointer(event);
        ui.Step();
        EXPECT_EQ(ui.clicks, c.log);
    }
}

// A full-screen scroll view whose tall content holds one button at the screen centre.
struct ScrollScene {
    explicit ScrollScene(Ui& ui, bool clickOnRelease) {
        GameObject* viewport = ui.Root("Scroll");
        scroll = viewport->AddComponent<ScrollRect>();
        GameObject* content = GameObject::Create("Content", viewport);
        content->Rect().Anchor({0, 0}, {720, 3000});
        scroll->content = content;
        button = ui.ClickButton("Pawn", content, {200, 100});
        // ClickButton centred it within the tall content; this places its corner at (260, 590), so
        // its middle is at the screen centre while the content is unscrolled.
        button->gameObject()->Rect().Anchor({0, 0}, {200, 100}, Centre - Vec2{100, 50});
        button->clickOnRelease = clickOnRelease;
    }
    ScrollRect* scroll;
    Button* button;
};

TEST(PointerRoutingTest, DraggingTheContentDoesNotClickItsButton) {
    Ui ui;
    ScrollScene scene(ui, false);
    ui.Pointer(PointerEvent::Type::Down, Centre);
    ui.Step();
    for (int i = 1; i <= 5; ++i) {
        // One move per frame, up by 20 each time to 100 in total. The scroll view takes over the
        // gesture, so the press on the button must not end in a click.
        ui.Pointer(PointerEvent::Type::Move, Centre - Vec2{0, 20.0f * static_cast<float>(i)});
        ui.Step();
    }
    ui.Pointer(PointerEvent::Type::Up, Centre - Vec2{0, 100});
    ui.Step();
    EXPECT_TRUE(ui.clicks.empty());
    EXPECT_LT(scene.scroll->content->Rect().anchoredPosition.y, -90);

    // Ends the movement left over from the release, so the button is still at the measured place
    // when the tap is handled. That tap must click again, at the scrolled position.
    scene.scroll->StopMovement();
    ui.Tap(scene.button->gameObject()->ScreenRect().Center());
    EXPECT_EQ(ui.clicks, std::vector<std::string>{"Pawn"});
}

// A lobby-like list: a backdrop that catches taps, and over it a scroll view with no graphic of its own
// whose cards let the pointer through; only their buttons catch it.
TEST(PointerRoutingTest, ScrollViewScrollsFromAnywhereInItsViewport) {
    // The list spans y 340 to 940; cards are 250 high, 300 apart.
    const Vec2 onCard = Centre + Vec2{0, 100};
    // From the list's top at 340, card 0 ends at 590 and card 1 starts at 640, so 615 lies in the
    // gap; 740 is on card 1.
    const Vec2 inGap = Centre - Vec2{0, 25};
    const struct {
        const char* name;
        Gesture gesture;
    } cases[] = {
        {"drag on a card", {Down(onCard), Move(onCard - Vec2{0, 50}), Up(onCard - Vec2{0, 100})}},
        {"drag in the gap between cards", {Down(inGap), Move(inGap - Vec2{0, 50}), Up(inGap - Vec2{0, 100})}},
        {"wheel over a card", {{PointerEvent::Type::Wheel, onCard, {0, -3}}}},
        {"wheel over the gap", {{PointerEvent::Type::Wheel, inGap, {0, -3}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ui ui;
        GameObject* root = ui.Root("Lobby");
        // Lies under the list and catches whatever the scroll view lets through; a click on it
        // would show up in the last check.
        ui.ClickButton("Backdrop", root, {720, 1280});
        GameObject* list = GameObject::Create("List", root);
        list->Rect().Center({720, 600});
        auto* scroll = list->AddComponent<ScrollRect>();
        // Without coasting the final position comes from the gesture itself.
        scroll->inertia = false;
        GameObject* content = GameObject::Create("Content", list);
        content->Rect().Anchor({0, 0}, {720, 3000});
        scroll->content = content;
        for (int i = 0; i < 10; ++i) {
            GameObject* card = Ui::Panel("Card" + std::to_string(i), content, {660, 250});
            card->Rect().Anchor({0, 0}, {660, 250}, {30, 300.0f * static_cast<float>(i)});
            // The card is no target, so the scroll view has to answer for its own area though it
            // has no graphic.
            card->GetComponent<Image>()->raycastTarget = false;
        }
        ui.Step();
        for (const PointerEvent& event : c.gesture) {
            ui.engine.GetInput().QueuePointer(event);
            ui.Step();
        }
        EXPECT_LT(content->Rect().anchoredPosition.y, -90);
        EXPECT_TRUE(ui.clicks.empty());
    }
}

struct ReleaseCase {
    const char* name;
    Gesture gesture;
    bool disableBeforeRelease;
    int clicks;
};

// A button that clicks on release goes by where the pointer comes up, even when the scroll view
// took the gesture as a drag in between: moving 40 down and back to 3 gives one click. Released
// 300 to the side, beyond the half width of 100, it gives none.
TEST(PointerRoutingTest, ReleaseOnlyButtonFiresOnEveryReleaseOverIt) {
    const Vec2 away = Centre + Vec2{0, 300};
    const std::vector<ReleaseCase> cases = {
        {"tap fires once", {Down(Centre), Up(Centre)}, false, 1},
        {"released elsewhere", {Down(Centre), Move(away + Vec2{300, 0}), Up(away + Vec2{300, 0})}, false, 0},
        {"after a drag that ends over it",
         {Down(Centre), Move(Centre + Vec2{0, 40}), Move(Centre + Vec2{0, 3}), Up(Centre + Vec2{0, 3})},
         false,
         1},
        {"not interactable at release", {Down(Centre), Up(Centre)}, true, 0},
    };
    for (const ReleaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ui ui;
        ScrollScene scene(ui, true);
        for (const PointerEvent& event : c.gesture) {
            // Switched off after the press was handled in an earlier frame, so the state at
            // release is what decides.
            if (event.type == PointerEvent::Type::Up && c.disableBeforeRelease)
                scene.button->interactable = false;
            ui.engine.GetInput().QueuePointer(event);
            ui.Step();
        }
        EXPECT_EQ(static_cast<int>(ui.clicks.size()), c.clicks);
    }
}

TEST(PointerRoutingTest, ObjectsDestroyedMidGestureAreLetGo) {
    for (const bool destroyViewport : {false, true}) {
        SCOPED_TRACE(destroyViewport ? "drag target destroyed" : "pressed button destroyed");
        Ui ui;
        ScrollScene scene(ui, false);
        ui.Pointer(PointerEvent::Type::Down, Centre);
        ui.Pointer(PointerEvent::Type::Move, Centre + Vec2{0, 40});
        ui.Step();
        // The rest of the test needs a running drag, or there would be no drag target to destroy.
        ASSERT_TRUE(scene.scroll->Dragging());
        // Destroying the viewport takes the button with it. The removal happens at the end of the
        // next frame, with the press still held, and from then on the scene's pointers to
        // destroyed objects dangle.
        Destroy(destroyViewport ? scene.scroll->gameObject() : scene.button->gameObject());
        ui.Step();
        ui.Pointer(PointerEvent::Type::Move, Centre + Vec2{0, 80});
        // Released where the button was: nothing may be clicked, and the press must still end.
        ui.Pointer(PointerEvent::Type::Up, Centre);
        ui.Step();
        EXPECT_TRUE(ui.clicks.empty());
        EXPECT_FALSE(ui.engine.Events().PointerPressed());
    }
}

TEST(PointerRoutingTest, InteractableOnlyWithATapHandlerThatNothingSwitchesOff) {
    struct Case {
        const char* name;
        std::function<void(GameObject* parent, GameObject* child)> arrange;
        bool interactable;
    };
    const std::vector<Case> cases = {
        {"image without a handler", [](GameObject*, GameObject*) {}, false},
        {"interactable button", [](GameObject*, GameObject* c) { c->AddComponent<Button>(); }, true},
        {"button switched off",
         [](GameObject*, GameObject* c) { c->AddComponent<Button>()->interactable = false; }, false},
        {"group above forbids",
         [](GameObject* p, GameObject* c) {
             c->AddComponent<Button>();
             p->AddComponent<CanvasGroup>()->interactable = false;
         },
         false},
        {"disabled group above does not count",
         [](GameObject* p, GameObject* c) {
             c->AddComponent<Button>();
             auto* group = p->AddComponent<CanvasGroup>();
             group->interactable = false;
             // The flag alone does not decide: a disabled group still says not interactable, yet
             // the button below it counts as usable.
             group->SetEnabled(false);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ui ui;
        GameObject* parent = ui.Root("Parent");
        GameObject* child = ui.Panel("Child", parent, {100, 100});
        c.arrange(parent, child);
        // Asked without running a frame, so the answer has to come from the components as they
        // stand.
        EXPECT_EQ(ui.engine.Events().IsInteractable(child), c.interactable);
    }
    Ui ui;
    EXPECT_FALSE(ui.engine.Events().IsInteractable(nullptr));
}

}  // namespace
