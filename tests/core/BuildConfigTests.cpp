/*
 * Checks that a BuildConfig sets the engine log from the production switch while its scene loads,
 * and announces the opening on the first frame and not again. Every test builds its own engine and
 * calls Start, which registers the fixture's settings before the scene is loaded.
 */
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
    // The current settings and the log outlive a test, so both are reset here, before settings_ is
    // destroyed with the fixture.
    void TearDown() override {
        DeploymentSettings::SetCurrent(nullptr);
        Engine::Log::Current().SetEnabled(true);
    }

    // Loads an Init scene holding a BuildConfig under the given log switches.
    BuildConfig* Start(Engine::Engine& engine, bool productionLogs, bool testLogs) {
        settings_.logsSettings.productionEndpoint.nonEditorLogs = productionLogs;
        settings_.logsSettings.testEndpoint.nonEditorLogs = testLogs;
        DeploymentSettings::SetCurrent(&settings_);
        BuildConfig* made = nullptr;
        engine.Scenes().RegisterScene("Init", [&made](Engine::Scene& scene) {
            made = scene.CreateRoot("BuildConfig")->AddComponent<BuildConfig>();
        });
        engine.Scenes().LoadScene("Init");
        return made;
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
        // The log starts at the opposite of the expected state, so a BuildConfig that left it
        // alone would fail in every row.
        Engine::Log::Current().SetEnabled(!c.enabled);
        Engine::Engine engine;
        Start(engine, c.production, c.test);
        EXPECT_EQ(Engine::Log::Current().Enabled(), c.enabled)
            << "production " << c.production << ", test " << c.test;
    }
}

TEST_F(BuildConfigTest, TheOpeningIsAnnouncedAtTheFirstUpdateOnly) {
    int opened = 0;
    Engine::Engine engine;
    // The handler is added after loading; an opening announced during the load would be missed and
    // leave the count at 0.
    Start(engine, true, true)->OnGameOpened.Add([&] { ++opened; });
    EXPECT_EQ(opened, 0);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(opened, 1);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace Zorvik::Core
