#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Scene.h"

namespace Zorvik::Engine {

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous load or unload: 0 while it waits for the next frame, in which the builder
// runs (or the scene is torn down); then progress is 1 and isDone is true.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    Event<> OnCompleted;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    static constexpr const char* PersistentSceneName = "Init";
    // Frames an asynchronous load or unload waits before it completes: the scenes are built in code, so
    // there is nothing to spread over more frames.
    static constexpr int AsyncFrames = 1;

    SceneManager();
    ~SceneManager();

    void RegisterScene(std::string name, SceneBuilder builder);
    bool IsRegistered(const std::string& name) const { return builders_.contains(name); }

    // Builds the scene at once. Single mode first unloads every scene except "Init".
    Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Additive);
    // Null when the name is not registered or the scene is already loading or loaded.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Additive);
    // Null when the scene is not loaded or is "Init".
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene* GetSceneAt(int index) const;
    Scene* GetSceneByName(const std::string& name) const;
    // The scene of the last load, "Init" before any.
    Scene* ActiveScene() const;
    // The "Init" scene, created on first use; never unloaded.
    Scene& PersistentScene();
    // Moves a root object into "Init" so it survives every unload.
    void DontDestroyOnLoad(GameObject* object);

    // "Scene/Root/.../Name" across loaded scenes.
    GameObject* FindByPath(std::string_view path) const;

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& scene : scenes_) {
            auto part = scene->FindComponents<T>(includeInactive);
            found.insert(found.end(), part.begin(), part.end());
        }
        return found;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& scene : scenes_)
            if (auto part = scene->FindComponents<T>(includeInactive); !part.empty()) return part.front();
        return nullptr;
    }

    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }

    Event<Scene&, LoadSceneMode> OnSceneLoaded;
    Event<Scene&> OnSceneUnloaded;

    // Completes the asynchronous operations pending so far, in the order they were asked for; the engine
    // calls it once per frame.
    void StepAsync();
    // Tears down every scene, "Init" included; used when the engine shuts down.
    void UnloadAll();

private:
    struct Pending {
        std::string name;
        bool load = true;
        LoadSceneMode mode = LoadSceneMode::Additive;
        std::shared_ptr<AsyncOperation> operation;
    };

    Scene* Build(const std::string& name);
    void Unload(const std::string& name);
    bool IsPending(const std::string& name) const;

    std::map<std::string, SceneBuilder> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<Pending> pending_;
    std::string activeScene_;
};

}  // namespace Zorvik::Engine
