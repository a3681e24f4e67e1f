#pragma once

#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/AutomationCommand.h"
#include "backends/Backend.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "platform/Recorder.h"

namespace Zorvik::App {

// What later layers supply to the driver; an unset hook answers empty.
struct AutomationHooks {
    // The deciphered secured preferences, name → text, as an object.
    std::function<nlohmann::json()> securedPrefs;
    // Whether a stored name belongs to a secured entry, so the plain view leaves it out.
    std::function<bool(const std::string&)> isSecuredEntry;
    // Analytics events since the previous call, as an array of {"name", "params"}.
    std::function<nlohmann::json()> analyticsEvents;
};

// Runs the game under the automation protocol: one JSON command per input line, one JSON answer per
// output line. Frames run only when a command asks for them.
class AutomationDriver {
public:
    // prefs may be null: the "prefs" answer is then empty.
    AutomationDriver(Engine::Engine& engine, Backends::Backend& backend, Platform::PlatformRecorder& recorder,
                     Engine::Prefs* prefs, AutomationHooks hooks = {});

    // Runs after every frame the driver runs.
    std::function<void()> afterFrame;

    // Answers line after line until "quit", the end of input or the game quitting; the exit code.
    int Run(std::istream& in, std::ostream& out);
    // One line; the answer always carries "ok".
    nlohmann::json Handle(std::string_view line);
    nlohmann::json Execute(const AutomationCommand& command);
    // True after "quit", a closed window or the game asking to quit.
    bool Finished() const { return finished_; }

private:
    nlohmann::json Step(const StepCommand& command);
    nlohmann::json Advance(const AdvanceCommand& command);
    nlohmann::json RunRealTime(const RunCommand& command);
    nlohmann::json Wait(const WaitCommand& command);
    nlohmann::json Tree() const;
    nlohmann::json Tap(const TapCommand& command);
    nlohmann::json Drag(const DragCommand& command);
    nlohmann::json Wheel(const WheelCommand& command);
    nlohmann::json Type(const TypeCommand& command);
    nlohmann::json Key(const KeyCommand& command);
    nlohmann::json Pause(const PauseCommand& command);
    nlohmann::json Screenshot(const ScreenshotCommand& command);
    nlohmann::json Prefs() const;
    nlohmann::json Events() const;
    nlohmann::json Platform();
    nlohmann::json Script(const ScriptCommand& command);
    nlohmann::json Quit();

    void RunFrame(double seconds);
    nlohmann::json Timed() const;
    bool WaitSatisfied(const WaitCommand& command) const;
    // An error text when the pointer cannot reach the object at path now, else empty.
    std::string PointerProblem(const std::string& path, std::string_view gesture) const;
    // As PointerProblem, and also when a tap on the object would do nothing.
    std::string TapProblem(const std::string& path) const;
    // Queues one pointer event and runs the frame that handles it.
    void PointerFrame(Engine::PointerEvent::Type type, Engine::Vec2 position, Engine::Vec2 wheel = {});
    void QueueTap(Engine::GameObject& object);

    Engine::Engine& engine_;
    Backends::Backend& backend_;
    Platform::PlatformRecorder& recorder_;
    Engine::Prefs* prefs_;
    AutomationHooks hooks_;
    bool finished_ = false;
};

}  // namespace Zorvik::App
