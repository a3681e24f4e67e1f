#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/Input.h"

namespace Zorvik::App {

// Bounds that keep one hostile line from hanging the driver.
constexpr long long MaxStepFrames = 100000;
constexpr double MaxSeconds = 3600;
constexpr std::size_t MaxLineBytes = 1 << 20;
constexpr double DefaultWaitTimeout = 10;
// Screen units a drag may travel and wheel steps one turn may take.
constexpr double MaxDragDistance = 10000;
constexpr double MaxWheelSteps = 100;

struct StepCommand {
    long long frames = 1;
    bool operator==(const StepCommand&) const = default;
};
struct AdvanceCommand {
    double seconds = 0;
    bool operator==(const AdvanceCommand&) const = default;
};
// Real-time frames through the game's own 60 fps loop, for a span of wall-clock seconds.
struct RunCommand {
    double seconds = 0;
    bool operator==(const RunCommand&) const = default;
};
// Exactly one of path and text.
struct WaitCommand {
    std::optional<std::string> path;
    std::optional<std::string> text;
    double timeout = DefaultWaitTimeout;
    bool operator==(const WaitCommand&) const = default;
};
struct TreeCommand {
    bool operator==(const TreeCommand&) const = default;
};
struct TapCommand {
    std::string path;
    bool operator==(const TapCommand&) const = default;
};
// Starts on the object's centre and travels by dx, dy screen units (y grows downwards).
struct DragCommand {
    std::string path;
    double dx = 0;
    double dy = 0;
    bool operator==(const DragCommand&) const = default;
};
// Wheel steps over the object's centre; positive dy turns the wheel up, towards the content's top.
struct WheelCommand {
    std::string path;
    double dy = 0;
    bool operator==(const WheelCommand&) const = default;
};
struct TypeCommand {
    std::string path;
    std::string text;
    bool operator==(const TypeCommand&) const = default;
};
struct KeyCommand {
    Engine::Key key = Engine::Key::Back;
    bool operator==(const KeyCommand&) const = default;
};
struct PauseCommand {
    bool on = true;
    bool operator==(const PauseCommand&) const = default;
};
struct ScreenshotCommand {
    std::string file;
    bool operator==(const ScreenshotCommand&) const = default;
};
struct PrefsCommand {
    bool operator==(const PrefsCommand&) const = default;
};
struct EventsCommand {
    bool operator==(const EventsCommand&) const = default;
};
struct PlatformCommand {
    bool operator==(const PlatformCommand&) const = default;
};
// The whole line goes to the scripted service.
struct ScriptCommand {
    std::string service;
    nlohmann::json command;
    bool operator==(const ScriptCommand&) const = default;
};
struct QuitCommand {
    bool operator==(const QuitCommand&) const = default;
};

using AutomationCommand =
    std::variant<StepCommand, AdvanceCommand, RunCommand, WaitCommand, TreeCommand, TapCommand, DragCommand,
                 WheelCommand, TypeCommand, KeyCommand, PauseCommand, ScreenshotCommand, PrefsCommand,
                 EventsCommand, PlatformCommand, ScriptCommand, QuitCommand>;

struct AutomationError {
    std::string message;
};

// One line of the automation protocol: a JSON object naming its "cmd". Never throws.
std::variant<AutomationCommand, AutomationError> ParseAutomationCommand(std::string_view line);

}  // namespace Zorvik::App
