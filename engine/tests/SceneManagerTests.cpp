#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

using namespace Zorvik::Engine;

namespace {

class Marker : public Component {
public:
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
    void SetUp() override {
        Marker::log = &log;
        for (const char* name : {"Init", "MainMenu", "Gameplay"})
            engine.Scenes().RegisterScene(
                name, [](Scene& scene) { scene.CreateRoot("Root")->AddComponent<Marker>(); });
        engine.Scenes().sceneLoaded.Add(
            [this](Scene& s, LoadSceneMode) { log.push_back(s.Name() + ".loaded"); });
        engine.Scenes().sceneUnloaded.Add([this](Scene& s) { log.push_back(s.Name() + ".unloaded"); });
    }
    void Step() { engine.Frame(1.0 / 60); }
    std::vector<std::string> log;
    Engine engine;
};

TEST_F(SceneManagerTest, AdditiveAsyncLoadCompletesInTheNextFrameBeforeItsStartsAndUpdates) {
    engine.Scenes().RegisterScene("Lobby", [](Scene& scene) {
        GameObject* root = scene.CreateRoot("Root");
        root->AddComponent<Marker>();
        root->AddComponent<FirstFrame>();
    });
    engine.Scenes().LoadScene("Init");
    auto op = engine.Scenes().LoadSceneAsync("Lobby");
    ASSERT_TRUE(op);
    bool completed = false;
    op->completed.Add([&] { completed = true; });
    EXPECT_EQ(engine.Scenes().GetSceneByName("Lobby"), nullptr);
    EXPECT_FLOAT_EQ(op->progress, 0.0f);
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    ASSERT_EQ(engine.Scenes().SceneCount(), 2);
    EXPECT_EQ(engine.Scenes().GetSceneAt(1)->Name(), "Lobby");
    EXPECT_EQ(log, (std::vector<std::string>{"Init.Awake", "Init.loaded", "Lobby.Awake", "Lobby.loaded",
                                             "Lobby.Start", "Lobby.Update"}));
}

TEST_F(SceneManagerTest, UnloadTearsDownButKeepsInitAndItsPersistentObjects) {
    engine.Scenes().LoadScene("Init");
    Scene* menu = engine.Scenes().LoadScene("MainMenu");
    GameObject* keeper = menu->CreateRoot("Keeper");
    engine.Scenes().DontDestroyOnLoad(keeper);
    log.clear();
    auto op = engine.Scenes().UnloadSceneAsync("MainMenu");
    ASSERT_TRUE(op);
    while (!op->isDone) Step();
    EXPECT_EQ(log, (std::vector<std::string>{"MainMenu.OnDestroy", "MainMenu.unloaded"}));
    EXPECT_EQ(engine.Scenes().FindByPath("Init/Keeper"), keeper);
    EXPECT_EQ(engine.Scenes().UnloadSceneAsync("Init"), nullptr);
}

TEST_F(SceneManagerTest, SingleModeReplacesContentScenes) {
    engine.Scenes().LoadScene("Init");
    engine.Scenes().LoadScene("MainMenu");
    engine.Scenes().LoadScene("Gameplay", LoadSceneMode::Single);
    EXPECT_EQ(engine.Scenes().SceneCount(), 2);
    EXPECT_EQ(engine.Scenes().GetSceneByName("MainMenu"), nullptr);
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Gameplay");
    EXPECT_EQ(engine.Scenes().FindObjectsOfType<Marker>().size(), 2u);
}

TEST_F(SceneManagerTest, RefusesUnknownAndDuplicateLoads) {
    EXPECT_EQ(engine.Scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(engine.Scenes().LoadSceneAsync("MainMenu"));
    EXPECT_EQ(engine.Scenes().LoadSceneAsync("MainMenu"), nullptr);
    EXPECT_EQ(engine.Scenes().UnloadSceneAsync("Gameplay"), nullptr);
}

}  // namespace
