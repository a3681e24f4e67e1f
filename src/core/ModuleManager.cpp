/*
 * Fills the module registry from the config on Awake and looks modules up by type name.
 */
#include "core/ModuleManager.h"

#include "engine/Log.h"

namespace Zorvik::Core {

void ModuleManager::AddModule(const std::shared_ptr<IModule>& module) {
    if (!module) return;
    // typeid through a reference gives the module's runtime type, which becomes its key.
    const IModule& runtime = *module;
    allModules_[QualifiedTypeName(typeid(runtime))] = module;
}

void ModuleManager::RemoveModule(const IModule& module) {
    allModules_.erase(QualifiedTypeName(typeid(module)));
}

IModule* ModuleManager::GetModule(const std::string& name) const {
    const auto it = allModules_.find(name);
    if (it == allModules_.end()) {
        Engine::Log::Error("no module registered as ", name);
        return nullptr;
    }
    return it->second.get();
}

void ModuleManager::Awake() {
    if (!config) return;
    // Null configs are skipped; of two modules with the same type, the later one stays registered.
    for (const auto& moduleConfig : config->allConfigs)
        if (moduleConfig) AddModule(moduleConfig->InitModule());
}

}  // namespace Zorvik::Core
