/*
 * Holds a named set of root objects and answers lookups by path or component type across them. The
 * scene owns its roots, so the raw pointers it hands out are borrowed.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"

namespace Zorvik::Engine {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    bool IsLoaded() const { return loaded_; }

    GameObject* CreateRoot(std::string name);
    std::size_t RootCount() const { return roots_.size(); }
    // Throws std::out_of_range when index is not below RootCount().
    GameObject* Root(std::size_t index) const { return roots_.at(index).get(); }
    // "Root/Child/..." inside this scene, active or not.
    GameObject* Find(std::string_view path) const;

    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> found;
        // All roots append to the same vector, so results are grouped by root in list order.
        for (const auto& root : roots_) root->CollectComponentsInChildren<T>(found, includeInactive);
        return found;
    }

private:
    friend class GameObject;
    friend class SceneManager;

    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace Zorvik::Engine
