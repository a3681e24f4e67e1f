#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/TypeName.h"
#include "engine/Component.h"

namespace Zorvik::Core {

class ModuleConfig;

// A service registered with the ModuleManager; the config that made it sets it up.
class IModule {
public:
    virtual ~IModule() = default;
    virtual void Initialize(ModuleConfig& config) = 0;
};

// Settings that make one module.
class ModuleConfig {
public:
    virtual ~ModuleConfig() = default;
    virtual std::shared_ptr<IModule> InitModule() = 0;
};

// Makes one T with its default constructor the first time and hands out that same T after; every
// call sets it up again from this config.
template <class T>
class ModuleConfigOf : public ModuleConfig {
public:
    static_assert(std::is_base_of_v<IModule, T>);

    std::shared_ptr<IModule> InitModule() override {
        if (!module) module = std::make_shared<T>();
        module->Initialize(*this);
        return module;
    }

    std::shared_ptr<T> module;
};

// The module configs of a build, made in this order.
struct GameConfig {
    std::vector<std::shared_ptr<ModuleConfig>> allConfigs;
};

// Registry of modules by type name. When created it makes every module of its config.
class ModuleManager : public Engine::Component {
public:
    std::shared_ptr<GameConfig> config;

    // Registers under the name of T, replacing any module of that name.
    template <class T>
    void AddModule(std::shared_ptr<T> module) {
        static_assert(std::is_base_of_v<IModule, T>);
        if (module) allModules_[QualifiedTypeName<T>()] = std::move(module);
    }
    // Registers under the name of the module's own type.
    void AddModule(const std::shared_ptr<IModule>& module);

    // The module registered under the name of T; null (logged: the caller asked for a module that
    // was never added) when there is none or it is not a T.
    template <class T>
    T* GetModule() const {
        return dynamic_cast<T*>(GetModule(QualifiedTypeName<T>()));
    }

    template <class T>
    void RemoveModule() {
        allModules_.erase(QualifiedTypeName<T>());
    }
    void RemoveModule(const IModule& module);

protected:
    void Awake() override;

private:
    IModule* GetModule(const std::string& name) const;

    std::map<std::string, std::shared_ptr<IModule>> allModules_;
};

}  // namespace Zorvik::Core
