/*
 * Checks how a ModuleManager makes its modules from a GameConfig and how modules are then found,
 * replaced and removed by type. Load builds a manager in an Init scene, and the configured modules
 * exist by the time it returns, without a frame being run. The modules report to the shared
 * initOrder list, which is cleared before each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ModuleManager.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace Zorvik::Core {
namespace {

std::vector<std::string> initOrder;

// Keeps the config that set it up and counts the set-ups, so tests can tell a repeated Initialize
// from a second module.
class AdsModule : public IModule {
public:
    void Initialize(ModuleConfig& config) override {
        initOrder.push_back("ads");
        setUpBy = &config;
        ++initializations;
    }
    ModuleConfig* setUpBy = nullptr;
    int initializations = 0;
};

class StoreModule : public IModule {
public:
    void Initialize(ModuleConfig&) override { initOrder.push_back("store"); }
};

// Adds nothing but a type of its own, which tells a lookup by the object's type from one by its
// base.
class SpecialStore : public StoreModule {};

class ModuleManagerTest : public testing::Test {
protected:
    void SetUp() override { initOrder.clear(); }

    // A manager of its own, in a fresh "Init".
    ModuleManager& Load(std::shared_ptr<GameConfig> config = nullptr) {
        engine_.Scenes().RegisterScene("Init", [this, config](Engine::Scene& scene) {
            manager_ = scene.CreateRoot("Modules")->AddComponent<ModuleManager>();
            // Set after AddComponent has returned, so the modules can be made only later in the
            // load, when the manager sees its config.
            manager_->config = config;
        });
        engine_.Scenes().LoadScene("Init");
        return *manager_;
    }

    Engine::Engine engine_;
    ModuleManager* manager_ = nullptr;
};

TEST_F(ModuleManagerTest, CreationMakesEveryConfiguredModuleInOrder) {
    auto ads = std::make_shared<ModuleConfigOf<AdsModule>>();
    auto store = std::make_shared<ModuleConfigOf<StoreModule>>();
    auto config = std::make_shared<GameConfig>();
    // The order differs from the one the configs were created in, so ["store", "ads"] must come
    // from this list. The null entry has to be skipped without stopping the ads module after it.
    config->allConfigs = {store, nullptr, ads};

    const ModuleManager& modules = Load(config);

    EXPECT_EQ(initOrder, (std::vector<std::string>{"store", "ads"}));
    AdsModule* made = modules.GetModule<AdsModule>();
    ASSERT_NE(made, nullptr);
    // The manager and the config share one module, and the module was given that very config, not
    // a copy.
    EXPECT_EQ(made, ads->module.get());
    EXPECT_EQ(made->setUpBy, ads.get());
    EXPECT_NE(modules.GetModule<StoreModule>(), nullptr);
}

TEST_F(ModuleManagerTest, AConfigMakesItsModuleOnceAndSetsItUpEachTime) {
    ModuleConfigOf<AdsModule> config;
    const auto first = config.InitModule();
    const auto second = config.InitModule();
    EXPECT_EQ(first, second);
    EXPECT_EQ(config.module->initializations, 2);
}

TEST_F(ModuleManagerTest, ModulesAreFoundByTheNameTheyWereAddedUnder) {
    ModuleManager& modules = Load();
    auto special = std::make_shared<SpecialStore>();
    // The cast hides the static type, so the name must come from the object itself. The base name
    // StoreModule then finds nothing.
    modules.AddModule(std::static_pointer_cast<IModule>(special));
    EXPECT_EQ(modules.GetModule<SpecialStore>(), special.get()) << "its own type's name";
    EXPECT_EQ(modules.GetModule<StoreModule>(), nullptr);

    // The same object is now held under two names, so replacing the StoreModule entry must leave
    // the SpecialStore one alone.
    modules.AddModule<StoreModule>(special);
    EXPECT_EQ(modules.GetModule<StoreModule>(), special.get()) << "the name it was added under";
    auto replacement = std::make_shared<StoreModule>();
    modules.AddModule<StoreModule>(replacement);
    EXPECT_EQ(modules.GetModule<StoreModule>(), replacement.get()) << "replaced";

    // Removing by object drops the entry under the object's own type; StoreModule keeps the
    // replacement.
    modules.RemoveModule(*special);
    EXPECT_EQ(modules.GetModule<SpecialStore>(), nullptr);
    EXPECT_EQ(modules.GetModule<StoreModule>(), replacement.get());
    modules.RemoveModule<StoreModule>();
    EXPECT_EQ(modules.GetModule<StoreModule>(), nullptr) << "a missing module is null, not a crash";
}

}  // namespace
}  // namespace Zorvik::Core
