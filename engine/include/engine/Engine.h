#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Audio.h"
#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace Zorvik::Engine {

class EventSystem;
class TweenManager;
class RoutineRunner;
class Lifecycle;
class DrawList;

// Input that may arrive between frames, such as a socket's pushes: while the frame loop waits for the
// next frame it watches descriptor() (a file descriptor; -1 for none) and runs ready() as soon as that
// becomes readable, so what arrived is handled at once instead of at the next frame.
struct WakeSource {
    std::function<int()> descriptor;
    std::function<void()> ready;
};

struct EngineOptions {
    Vec2 screenSize{720, 1280};
};

// The running engine: one per process (tests make their own). Static helpers such as Time and
// Input read the current instance.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    SceneManager& Scenes() { return *scenes_; }
    Time& Clock() { return time_; }
    Input& GetInput() { return input_; }
    EventSystem& Events() { return *events_; }
    TweenManager& Tweens() { return *tweens_; }
    RoutineRunner& Routines() { return *routines_; }
    Lifecycle& Lifecycles() { return *lifecycle_; }

    Vec2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(Vec2 size) { screenSize_ = size; }

    // Metrics for text layout; a fixed-width estimate until a backend provides real fonts.
    const ITextMetrics& TextMetrics() const;
    void SetTextMetrics(const ITextMetrics* metrics) { metrics_ = metrics; }
    // Null until a backend attaches one; AudioSource plays nothing then.
    IAudioDevice* Audio() const { return audio_; }
    void SetAudio(IAudioDevice* audio) { audio_ = audio; }

    // One frame: input, scene loading, Start, Update, routines, tweens, LateUpdate, drawing (when a
    // renderer is given), end-of-frame routines, then deferred destruction. A frame that would
    // draw exactly what the renderer was last given is not drawn again.
    void Frame(double realDeltaSeconds, IRenderer* renderer = nullptr);
    // Draws the loaded scenes, canvases by sorting order, each tree in sibling order, changed or not.
    void Render(IRenderer& renderer);
    // Root objects of the loaded scenes from the bottom-most drawn to the top-most: by the sorting
    // order of their Canvas (0 without one), then scene load order, then sibling order.
    std::vector<GameObject*> RootsInDrawOrder() const;

    EventToken AddWakeSource(WakeSource source);
    void RemoveWakeSource(EventToken token);
    // Sleeps until the deadline, meanwhile running the wake sources whose descriptors become readable;
    // returns early only when a signal interrupts the wait.
    void WaitUntil(std::chrono::steady_clock::time_point deadline);

    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return paused_; }
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Runs first in every frame: the place where network clients poll their sockets.
    Event<> OnBeforeUpdate;
    Event<bool> OnApplicationPaused;

private:
    // True when the frame was handed to the renderer.
    bool Draw(IRenderer& renderer, bool always);
    // Draws frame_ over the shown one where they differ, when that is a small part of the screen.
    bool DrawChangesOnly(IRenderer& renderer);

    Vec2 screenSize_;
    Time time_;
    Input input_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Lifecycle> lifecycle_;
    std::unique_ptr<RoutineRunner> routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<EventSystem> events_;
    std::vector<std::pair<EventToken, WakeSource>> wakeSources_;
    EventToken lastWakeToken_ = 0;
    const ITextMetrics* metrics_ = nullptr;
    IAudioDevice* audio_ = nullptr;
    bool paused_ = false;
    bool quitRequested_ = false;
    // The frame being drawn and the one the renderer last got.
    std::unique_ptr<DrawList> frame_;
    std::unique_ptr<DrawList> shownFrame_;
    const IRenderer* shownOn_ = nullptr;
    // Calls at the start of shownFrame_ whose picture the renderer keeps; 0 for none.
    std::size_t keptCalls_ = 0;
};

}  // namespace Zorvik::Engine
