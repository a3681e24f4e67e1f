/*
 * Checks loading and unloading of scenes by the order of events they cause. The fixture registers
 * three scenes whose builders create one marked object each; the markers and the manager's loaded
 * and unloaded events write to one shared log. Tests load scenes at once or asynchronously, step
 * frames where an operation has to complete, and compare the log, the scene list and the returned
 * operations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

using namespace Zorvik::Engine;

namespace {

class Marker : public Component {
public:
    // Static because the scene builders create the components with no access to the fixture. It
    // must be set before a scene is built, since Awake writes through it without a null check.
    static inline std::vector<std::string>* log = nullptr;

protected:
    void Awake() override { log->push_back(gameObject()->GetScene()->Name() + ".Awake"); }
    void OnDestroy() override { log->push_back(gameObject()->GetScene()->Name() + ".OnDestroy"); }
};

// Logs its first Start and Update.
class FirstFrame : public Component {
protected:
    void Start() override { Marker::log->push_back(gameObject()->GetScene()->Name() + ".Start"); }
    void Update() override {
        if (updated_) return;
        updated_ = true;
        Marker::log->push_back(gameObject()->GetScene()->Name() + ".Update");
    }

private:
    bool updated_ = false;
};

class SceneManagerTest : public ::testing::Test {
protected:
    // The builders are only stored here and run when their scene is loaded, so a test's log starts
    // empty.
    void SetUp() override {
        Marker::log = &log_;
        for (const char* name : {"Init", "MainMenu", "Gameplay"})
            engine_.Scenes().RegisterScene(
                name, [](Scene& scene) { scene.CreateRoot("Root")->AddComponent<Marker>(); });
        engine_.Scenes().OnSceneLoaded.Add(
            [this](Scene& s, LoadSceneMode) { log_.push_back(s.Name() + ".loaded"); });
        engine_.Scenes().OnSceneUnloaded.Add([this](Scene& s) { log_.push_back(s.Name() + ".unloaded"); });
    }
    void Step() { engine_.Frame(1.0 / 60); }
    // Declared before engine_ and so destroyed after it: markers torn down together with the
    // engine can still write to the log.
    std::vector<std::string> log_;
    Engine engine_;
};

TEST_F(SceneManagerTest, AdditiveAsyncLoadCompletesInTheNextFrameBeforeItsStartsAndUpdates) {
    engine_.Scenes().RegisterScene("Lobby", [](Scene& scene) {
        GameObject* root = scene.CreateRoot("Root");
        root->AddComponent<Marker>();
        root->AddComponent<FirstFrame>();
    });
    engine_.Scenes().LoadScene("Init");
    auto op = engine_.Scenes().LoadSceneAsync("Lobby");
    ASSERT_TRUE(op);
    bool completed = false;
    op->OnCompleted.Add([&] { completed = true; });
    EXPECT_EQ(engine_.Scenes().GetSceneByName("Lobby"), nullptr);
    EXPECT_FLOAT_EQ(op->progress, 0.0f);
    // Before this frame the scene can't be found and progress is 0. Within it the scene is built,
    // announced and given its first Start and Update, in that order.
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    ASSERT_EQ(engine_.Scenes().SceneCount(), 2);
    EXPECT_EQ(engine_.Scenes().GetSceneAt(1)->Name(), "Lobby");
    EXPECT_EQ(log_, (std::vector<std::string>{"Init.Awake", "Init.loaded", "Lobby.Awake", "Lobby.loaded",
                                              "Lobby.Start", "Lobby.Update"}));
}

TEST_F(SceneManagerTest, UnloadTearsDownButKeepsInitAndItsPersistentObjects) {
    engine_.Scenes().LoadScene("Init");
    Scene* menu = engine_.Scenes().LoadScene("MainMenu");
    GameObject* keeper = menu->CreateRoot("Keeper");
    // Moves the object out of MainMenu, so the unload spares it and it is found below Init
    // afterwards. It has no marker and leaves the log alone.
    engine_.Scenes().DontDestroyOnLoad(keeper);
    log_.clear();
    auto op = engine_.Scenes().UnloadSceneAsync("MainMenu");
    ASSERT_TRUE(op);
    while (!op->isDone) Step();
    // The log was cleared after the loads, so it holds just the teardown: objects go first, then
    // the scene is reported as unloaded.
    EXPECT_EQ(log_, (std::vector<std::string>{"MainMenu.OnDestroy", "MainMenu.unloaded"}));
    EXPECT_EQ(engine_.Scenes().FindByPath("Init/Keeper"), keeper);
    EXPECT_EQ(engine_.Scenes().UnloadSceneAsync("Init"), nullptr);
}

TEST_F(SceneManagerTest, SingleModeReplacesContentScenes) {
    engine_.Scenes().LoadScene("Init");
    engine_.Scenes().LoadScene("MainMenu");
    engine_.Scenes().LoadScene("Gameplay", LoadSceneMode::Single);
    // Init survives a Single load, so the two scenes are Init and Gameplay, with one marker each;
    // the marker of MainMenu is gone.
    EXPECT_EQ(engine_.Scenes().SceneCount(), 2);
    EXPECT_EQ(engine_.Scenes().GetSceneByName("MainMenu"), nullptr);
    EXPECT_EQ(engine_.Scenes().ActiveScene()->Name(), "Gameplay");
    EXPECT_EQ(engine_.Scenes().FindObjectsOfType<Marker>().size(), 2u);
}

TEST_F(SceneManagerTest, RefusesUnknownAndDuplicateLoads) {
    EXPECT_EQ(engine_.Scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(engine_.Scenes().LoadSceneAsync("MainMenu"));
    // No frame has run, so the first load is still pending, and a pending load already blocks a
    // second one. Unloading Gameplay is refused because it was never loaded.
    EXPECT_EQ(engine_.Scenes().LoadSceneAsync("MainMenu"), nullptr);
    EXPECT_EQ(engine_.Scenes().UnloadSceneAsync("Gameplay"), nullptr);
}

}  // namespace
