/*
 * Builds scenes from registered builder functions, keeps the loaded ones in a list and tracks
 * which is active. LoadScene works at once, while the async calls only queue a request that
 * StepAsync later carries out through the same LoadScene and Unload. The persistent scene is
 * created on first need, survives loads in Single mode and takes the objects passed to
 * DontDestroyOnLoad.
 */
#include "engine/SceneManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Lifecycle.h"

namespace Zorvik::Engine {

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() = default;

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    // A loaded scene is refused, in Single mode too. The persistent scene is the exception:
    // loading it again runs its builder on the scene that exists.
    if (!IsRegistered(name) || (name != PersistentSceneName && GetSceneByName(name))) return nullptr;
    if (mode == LoadSceneMode::Single) {
        // Names are copied first because Unload erases from scenes_, which would upset a loop over
        // it.
        std::vector<std::string> others;
        for (const auto& scene : scenes_)
            if (scene->Name() != PersistentSceneName) others.push_back(scene->Name());
        for (const std::string& other : others) Unload(other);
    }
    Scene* scene = Build(name);
    OnSceneLoaded.Invoke(*scene, mode);
    return scene;
}

Scene* SceneManager::Build(const std::string& name) {
    Scene* scene = name == PersistentSceneName ? &PersistentScene() : nullptr;
    if (!scene) {
        scenes_.push_back(std::make_unique<Scene>(name));
        scene = scenes_.back().get();
    }
    {
        BuildScope scope;
        builders_.at(name)(*scene);
    }
    scene->loaded_ = true;
    activeScene_ = name;
    return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    // At most one request per name can be queued, be it a load or an unload.
    if (!IsRegistered(name) || GetSceneByName(name) || IsPending(name)) return nullptr;
    auto operation = std::make_shared<AsyncOperation>();
    pending_.push_back({name, true, mode, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    if (name == PersistentSceneName || !GetSceneByName(name) || IsPending(name)) return nullptr;
    auto operation = std::make_shared<AsyncOperation>();
    pending_.push_back({name, false, LoadSceneMode::Additive, operation});
    return operation;
}

bool SceneManager::IsPending(const std::string& name) const {
    return std::any_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.name == name; });
}

void SceneManager::StepAsync() {
    // Operations asked for by the completion handlers below wait for the next frame.
    std::vector<Pending> due = std::move(pending_);
    pending_.clear();
    for (const Pending& done : due) {
        if (done.load)
            LoadScene(done.name, done.mode);
        else
            Unload(done.name);
        // The result is filled in before OnCompleted fires, so its handlers see a finished
        // operation.
        done.operation->progress = 1;
        done.operation->isDone = true;
        done.operation->OnCompleted.Invoke();
    }
}

void SceneManager::Unload(const std::string& name) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s->Name() == name; });
    if (it == scenes_.end()) return;
    Scene& scene = **it;
    // TearDown has to take the object out of roots_, or the loop that follows would not end.
    Lifecycle& lifecycle = Engine::Current().Lifecycles();
    while (!scene.roots_.empty()) lifecycle.TearDown(scene.roots_.back().get());
    scene.loaded_ = false;
    OnSceneUnloaded.Invoke(scene);
    // Teardown and the unload handlers may have changed scenes_, so the old iterator is not
    // reused.
    it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; });
    scenes_.erase(it);
    if (activeScene_ == name) activeScene_ = scenes_.empty() ? std::string() : scenes_.back()->Name();
}

void SceneManager::UnloadAll() {
    pending_.clear();
    while (!scenes_.empty()) {
        // A copy, as Unload still compares the name after erasing the scene it came from.
        const std::string name = scenes_.back()->Name();
        Unload(name);
    }
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= SceneCount()) return nullptr;
    return scenes_[static_cast<std::size_t>(index)].get();
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& scene : scenes_)
        if (scene->Name() == name) return scene.get();
    return nullptr;
}

Scene* SceneManager::ActiveScene() const {
    if (Scene* scene = GetSceneByName(activeScene_)) return scene;
    return GetSceneByName(PersistentSceneName);
}

Scene& SceneManager::PersistentScene() {
    if (Scene* scene = GetSceneByName(PersistentSceneName)) return *scene;
    // Placed at the front, so UnloadAll, which works from the back, reaches it last. Pointers to
    // other scenes stay valid since the vector holds unique_ptrs.
    scenes_.insert(scenes_.begin(), std::make_unique<Scene>(PersistentSceneName));
    scenes_.front()->loaded_ = true;
    return *scenes_.front();
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Only roots sit in a scene's own list, so a child is detached first; the search below counts
    // on finding the object among the roots.
    if (object->Parent()) object->SetParent(nullptr);
    Scene& persistent = PersistentScene();
    Scene* from = object->GetScene();
    if (from == &persistent) return;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(),
                           [&](const auto& r) { return r.get() == object; });
    std::unique_ptr<GameObject> moved = std::move(*it);
    from->roots_.erase(it);
    moved->SetSceneRecursive(&persistent);
    persistent.roots_.push_back(std::move(moved));
    Engine::Current().Lifecycles().OrderChanged();
}

// The first part of the path names the scene and the rest is looked up inside it, so a path
// without a slash finds nothing.
GameObject* SceneManager::FindByPath(std::string_view path) const {
    const std::size_t slash = path.find('/');
    if (slash == std::string_view::npos) return nullptr;
    const Scene* scene = GetSceneByName(std::string(path.substr(0, slash)));
    return scene ? scene->Find(path.substr(slash + 1)) : nullptr;
}

}  // namespace Zorvik::Engine
