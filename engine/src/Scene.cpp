/*
 * Holds the root objects of a scene, which it owns, and finds objects by a slash-separated path of
 * names.
 */
#include "engine/Scene.h"

namespace Zorvik::Engine {

Scene::~Scene() = default;

GameObject* Scene::CreateRoot(std::string name) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name), this));
    GameObject* raw = object.get();
    roots_.push_back(std::move(object));
    return raw;
}

GameObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->Name() != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        // Several roots can share a name, so a miss below one moves on to the next.
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace Zorvik::Engine
