#include "core/ModuleManager.h"

#include "engine/Log.h"

namespace Zorvik::Core {

std::map<std::string, std::shared_ptr<IModule>>& ModuleManager::AllModules() {
    static std::map<std::string, std::shared_ptr<IModule>> allModules;
    return allModules;
}

void ModuleManager::AddModule(const std::shared_ptr<IModule>& module) {
    if (!module) return;
    const IModule& runtime = *module;
    AllModules()[QualifiedTypeName(typeid(runtime))] = module;
}

void ModuleManager::RemoveModule(const IModule& module) {
    AllModules().erase(QualifiedTypeName(typeid(module)));
}

IModule* ModuleManager::GetModule(const std::string& name) {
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

}  // namespace Zorvik::Core
