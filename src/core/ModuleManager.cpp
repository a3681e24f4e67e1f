#include "core/ModuleManager.h"

#include "engine/Log.h"

namespace Zorvik::Framework::Managers {

std::map<std::string, std::shared_ptr<Core::IModule>>& ModuleManager::AllModules() {
    static std::map<std::string, std::shared_ptr<Core::IModule>> allModules;
    return allModules;
}

void ModuleManager::AddModule(const std::shared_ptr<Core::IModule>& module) {
    if (!module) return;
    const Core::IModule& runtime = *module;
    AllModules()[Common::QualifiedTypeName(typeid(runtime))] = module;
}

void ModuleManager::RemoveModule(const Core::IModule& module) {
    AllModules().erase(Common::QualifiedTypeName(typeid(module)));
}

Core::IModule* ModuleManager::GetModule(const std::string& name) {
    const auto it = AllModules().find(name);
    if (it == AllModules().end()) {
        Engine::Log::Error("no module registered as ", name);
        return nullptr;
    }
    return it->second.get();
}

void ModuleManager::Awake() {
    if (!config) return;
    for (const auto& moduleConfig : config->allConfigs)
        if (moduleConfig) AddModule(moduleConfig->InitModule());
}

}  // namespace Zorvik::Framework::Managers
