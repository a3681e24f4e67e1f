#include <gtest/gtest.h>

#include "core/BuildConfig.h"
#include "core/DeploymentSettings.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace Zorvik::Core {
namespace {

class BuildConfigTest : public testing::Test {
protected:
    void TearDown() override {
        DeploymentSettings::SetCurrent(nullptr);
        Engine::Log::Current().SetEnabled(true);
    }

    // Loads an Init scene holding a BuildConfig under the given log switches.
    void Start(Engine::Engine& engine, bool productionLogs, bool testLogs) {
        settings_.logsSettings.productionEndpoint.nonEditorLogs = productionLogs;
        settings_.logsSettings.testEndpoint.nonEditorLogs = testLogs;
        DeploymentSettings::SetCurrent(&settings_);
        engine.Scenes().RegisterScene("Init", [](Engine::Scene& scene) {
            scene.CreateRoot("BuildConfig")->AddComponent<BuildConfig>();
        });
        engine.Scenes().LoadScene("Init");
    }

    DeploymentSettings settings_;
};

TEST_F(BuildConfigTest, TheProductionSwitchDecidesWhetherTheLogWrites) {
    const struct {
        bool production;
        bool test;
        bool enabled;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, true}, {false, false, false}};
    for (const auto& c : cases) {
        Engine::Log::Current().SetEnabled(!c.enabled);
        Engine::Engine engine;
        Start(engine, c.production, c.test);
        EXPECT_EQ(Engine::Log::Current().Enabled(), c.enabled)
            << "production " << c.production << ", test " << c.test;
    }
}

TEST_F(BuildConfigTest, TheOpeningIsAnnouncedAtTheFirstUpdateOnly) {
    int opened = 0;
    const auto token = BuildConfig::gameOpened.Add([&] { ++opened; });
    Engine::Engine engine;
    Start(engine, true, true);
    EXPECT_EQ(opened, 0);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(opened, 1);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(opened, 1);
    BuildConfig::gameOpened.Remove(token);
}

}  // namespace
}  // namespace Zorvik::Core
