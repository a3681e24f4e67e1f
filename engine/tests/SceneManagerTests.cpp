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

TEST_F(SceneManagerTest, AdditiveAsyncLoadClimbsToNinetyPercentThenCompletes) {
    engine.Scenes().LoadScene("Init");
    auto op = engine.Scenes().LoadSceneAsync("MainMenu");
    ASSERT_TRUE(op);
    bool completed = false;
    op->completed.Add([&] { completed = true; });
    std::vector<float> progress;
    while (!op->isDone) {
        EXPECT_EQ(engine.Scenes().GetSceneByName("MainMenu"), nullptr);
        Step();
        progress.push_back(op->progress);
    }
    EXPECT_TRUE(completed);
    EXPECT_EQ(progress.size(), static_cast<std::size_t>(SceneManager::AsyncFrames));
    EXPECT_FLOAT_EQ(progress[progress.size() - 2],
                    0.9f * (SceneManager::AsyncFrames - 1) / SceneManager::AsyncFrames);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(engine.Scenes().SceneCount(), 2);
    EXPECT_EQ(engine.Scenes().GetSceneAt(1)->Name(), "MainMenu");
    EXPECT_EQ(log,
              (std::vector<std::string>{"Init.Awake", "Init.loaded", "MainMenu.Awake", "MainMenu.loaded"}));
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
