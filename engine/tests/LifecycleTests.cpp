/*
 * Pins down the order in which components get their calls, and how that order follows edits to the
 * object tree. Probe components append their tag and the call's name to one list shared by the
 * file, which the fixture empties before a test starts. Tests build objects in the persistent
 * scene, step whole frames and compare that list exactly, so an extra call fails as surely as a
 * missing or misplaced one. The last tests leave the probes aside and check paths, sibling order
 * and screen rectangles.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Lifecycle.h"

using namespace Zorvik::Engine;

namespace {

std::vector<std::string> calls;

class Probe : public Component {
public:
    explicit Probe(std::string tag) : tag(std::move(tag)) {}
    std::string tag;

protected:
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override { calls.push_back(tag + ".Update"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
    void OnApplicationPause(bool paused) override { calls.push_back(tag + (paused ? ".Pause" : ".Resume")); }
};

// Looks up its sibling in Awake: works only when the whole tree is built before anything wakes.
class SiblingFinder : public Component {
public:
    bool foundSibling = false;

protected:
    // Parent() is null for a root, so this component belongs on a child.
    void Awake() override { foundSibling = gameObject()->Parent()->Find("Late") != nullptr; }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_.Frame(1.0 / 60);
    }
    GameObject* Root(const std::string& name) { return engine_.Scenes().PersistentScene().CreateRoot(name); }
    Engine engine_;
};

// Awake and OnEnable run inside AddComponent. Start waits for the first frame, where it comes
// ahead of Update, and is not repeated in the second.
TEST_F(LifecycleTest, CallsArriveInOrderAcrossAFrame) {
    Root("A")->AddComponent<Probe>("a");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Step(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
}

// The child is active itself, but an inactive parent keeps it asleep, and stepping a frame does
// not change that. Activating the parent wakes it within SetActive. The second round shows that
// Awake is not repeated: it yields OnDisable and OnEnable alone.
TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* parent = Root("Parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("Child", parent);
    child->AddComponent<Probe>("c");
    Step();
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    calls.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButKeepsItsObject) {
    auto* probe = Root("A")->AddComponent<Probe>("a");
    // Gets Awake, OnEnable and Start out of the way, so the list below shows that enabling again
    // brings OnEnable and Update but no second Start.
    Step();
    calls.clear();
    probe->SetEnabled(false);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable"}));
    probe->SetEnabled(true);
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update"}));
}

TEST_F(LifecycleTest, BuildScopeWakesTheWholeTreeAfterItIsWired) {
    GameObject* root = Root("Root");
    SiblingFinder* finder = nullptr;
    {
        // While the scope is open AddComponent holds back Awake and OnEnable; they run at the
        // closing brace. Without it the finder would wake on the next line, before Late exists,
        // and find nothing.
        BuildScope scope;
        finder = GameObject::Create("Early", root)->AddComponent<SiblingFinder>();
        GameObject::Create("Late", root)->AddComponent<Probe>("late");
        EXPECT_TRUE(calls.empty());
    }
    EXPECT_TRUE(finder->foundSibling);
    EXPECT_EQ(calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndRefsReadNullAfterwards) {
    GameObject* parent = Root("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    parent->AddComponent<Probe>("p");
    auto* childProbe = child->AddComponent<Probe>("c");
    Step();
    calls.clear();
    Ref<GameObject> parentRef(parent);
    Ref<Component> childRef(childProbe);
    // The object lives on until the end of the next frame: it still gets that frame's Update, then
    // the child is taken down before its parent, OnDisable before OnDestroy. After the step the
    // raw pointers dangle, so the checks read the refs.
    Destroy(parent);
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(parent->IsDestroyPending());
    Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Update", "c.Update", "c.OnDisable", "c.OnDestroy",
                                               "p.OnDisable", "p.OnDestroy"}));
    EXPECT_EQ(engine_.Scenes().PersistentScene().RootCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject* object = Root("A");
    auto* probe = object->AddComponent<Probe>("a");
    // GetComponent stops returning the component at once, while the list of components is checked
    // after the frame that carries out the removal.
    Destroy(probe);
    EXPECT_EQ(object->GetComponent<Probe>(), nullptr);
    Step();
    EXPECT_EQ(object->Components().size(), 0u);
    EXPECT_EQ(engine_.Scenes().FindByPath("Init/A"), object);
}

TEST_F(LifecycleTest, PauseReachesEveryEnabledComponentOnce) {
    Root("A")->AddComponent<Probe>("a");
    calls.clear();
    // A repeated call with the same state is swallowed, so three calls give two entries. They
    // arrive at once, with no frame in between.
    engine_.SetApplicationPaused(true);
    engine_.SetApplicationPaused(true);
    engine_.SetApplicationPaused(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Pause", "a.Resume"}));
}

// Updates run in tree order: an edit between frames reorders, removes or adds them in the very next one.
TEST_F(LifecycleTest, UpdatesFollowTheTreeAsItIsEdited) {
    struct Tree {
        GameObject* a;
        GameObject* b;
        GameObject* x;
        GameObject* y;
        GameObject* z;
    };
    // A holds X and Y, B holds Z. Moving X to B appends it after Z; a component added to A itself
    // updates before those on A's children, so w comes first.
    const struct {
        const char* edit;
        std::function<void(Tree&)> apply;
        std::vector<std::string> updates;
    } cases[] = {
        {"nothing", [](Tree&) {}, {"x.Update", "y.Update", "z.Update"}},
        {"last sibling", [](Tree& t) { t.x->SetAsLastSibling(); }, {"y.Update", "x.Update", "z.Update"}},
        {"first sibling", [](Tree& t) { t.y->SetAsFirstSibling(); }, {"y.Update", "x.Update", "z.Update"}},
        {"other parent", [](Tree& t) { t.x->SetParent(t.b); }, {"y.Update", "z.Update", "x.Update"}},
        {"root moved first", [](Tree& t) { t.b->SetSiblingIndex(0); }, {"z.Update", "x.Update", "y.Update"}},
        {"deactivated", [](Tree& t) { t.y->SetActive(false); }, {"x.Update", "z.Update"}},
        {"disabled",
         [](Tree& t) { t.z->GetComponent<Probe>()->SetEnabled(false); },
         {"x.Update", "y.Update"}},
        {"destroyed", [](Tree& t) { Destroy(t.x); }, {"y.Update", "z.Update"}},
        {"added",
         [](Tree& t) { t.a->AddComponent<Probe>("w"); },
         {"w.Update", "x.Update", "y.Update", "z.Update"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        // The cases share one engine; without this the probes of earlier cases would go on logging
        // updates.
        engine_.Scenes().UnloadAll();
        Tree tree{Root("A"), Root("B"), nullptr, nullptr, nullptr};
        tree.x = GameObject::Create("X", tree.a);
        tree.y = GameObject::Create("Y", tree.a);
        tree.z = GameObject::Create("Z", tree.b);
        for (const auto& [object, tag] : {std::pair{tree.x, "x"}, {tree.y, "y"}, {tree.z, "z"}})
            object->AddComponent<Probe>(tag);
        Step(2);
        c.apply(tree);
        Step();
        calls.clear();
        Step();
        std::erase_if(calls, [](const std::string& call) { return !call.ends_with(".Update"); });
        EXPECT_EQ(calls, c.updates);
    }
}

TEST_F(LifecycleTest, HierarchyEditsKeepPathsAndDrawOrder) {
    GameObject* a = Root("A");
    GameObject* b = Root("B");
    GameObject* x = GameObject::Create("X", a);
    GameObject::Create("Y", a);
    EXPECT_EQ(x->Path(), "Init/A/X");
    x->SetAsLastSibling();
    EXPECT_EQ(a->Child(1), x);
    x->SetParent(b);
    EXPECT_EQ(engine_.Scenes().FindByPath("Init/B/X"), x);
    EXPECT_EQ(engine_.Scenes().FindByPath("Init/A/X"), nullptr);
    b->SetParent(x);  // a parent cannot move under its own child
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(a->Find("Y/Nothing"), nullptr);
}

TEST(RectTransformTest, AnchorsPivotScaleAndRotationPlaceTheRect) {
    Engine engine;
    GameObject* root = engine.Scenes().PersistentScene().CreateRoot("Root");
    root->Rect().Stretch(10, 20, 30, 40);
    EXPECT_EQ(root->ScreenRect(), (Rect{10, 20, 720 - 40, 1280 - 60}));
    GameObject* child = GameObject::Create("Child", root);
    child->Rect().Anchor({1, 1}, {100, 50}, {-5, -5});
    // The parent's bottom right corner is at (690, 1240). Going 5 further in and subtracting the
    // size of 100 x 50 gives 585, 1185.
    EXPECT_EQ(child->ScreenRect(), (Rect{720 - 30 - 105, 1280 - 40 - 55, 100, 50}));
    child->Rect().Center({100, 50});
    child->Rect().localScale = {2, 2};
    const Rect scaled = child->ScreenRect();
    EXPECT_FLOAT_EQ(scaled.width, 200);
    // Scaling works about the centred pivot, so the middle stays at 10 + 340 = 350 while the width
    // doubles.
    EXPECT_FLOAT_EQ(scaled.Center().x, 10 + 680 / 2.0f);
    child->Rect().localScale = {1, 1};
    child->Rect().rotation = 90;
    const Rect turned = child->ScreenRect();
    EXPECT_NEAR(turned.width, 50, 1e-3);
    EXPECT_NEAR(turned.height, 100, 1e-3);
    // After the turn the rectangle reaches 50 up and down but 25 to the sides, so 45 below the
    // centre is inside and 45 to the right is outside.
    EXPECT_TRUE(child->ContainsScreenPoint(turned.Center() + Vec2{0, 45}));
    EXPECT_FALSE(child->ContainsScreenPoint(turned.Center() + Vec2{45, 0}));
}

}  // namespace
