#pragma once

#include <iosfwd>
#include <memory>

#include "app/AutomationDriver.h"
#include "app/CommandLine.h"
#include "backends/Backend.h"
#include "core/DeploymentSettings.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "platform/DesktopDevice.h"
#include "platform/DesktopReachability.h"
#include "platform/Recorder.h"
#include "platform/StandinAds.h"
#include "platform/StandinAnalytics.h"
#include "platform/StandinShare.h"
#include "scenes/GameContext.h"

namespace Zorvik::App {

// Registers an instance as its class's Current for as long as this object lives.
template <class T>
class CurrentScope {
public:
    explicit CurrentScope(T* instance) { T::SetCurrent(instance); }
    ~CurrentScope() { T::SetCurrent(nullptr); }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;
};

// The client process: engine, backend, preferences, assets, log and platform services, wired
// together, with the "Init" scene loaded.
class Application {
public:
    explicit Application(CommandLineOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs until the player or the driver ends the game; the process exit code.
    int Run();
    // The automation protocol over the given streams.
    int RunAutomation(std::istream& in, std::ostream& out);

    bool Headless() const { return headless_; }
    Engine::Engine& GetEngine() { return engine_; }
    // The records and services the scene builders hand on.
    Scenes::GameContext& Context() { return context_; }
    Backends::Backend& GetBackend() { return *backend_; }
    Platform::PlatformRecorder& Recorder() { return recorder_; }
    Engine::Prefs& Preferences() { return prefs_; }
    Platform::DesktopDevice& Device() { return device_; }
    Platform::DesktopReachability& Reachability() { return reachability_; }
    // Set before RunAutomation by the layers that own secured preferences and analytics.
    AutomationHooks& Hooks() { return hooks_; }
    const Core::DeploymentSettings& Settings() const { return settings_; }
    // Why the app cannot start (bad settings, a preference key of the wrong form): main prints it
    // and exits with 2. Empty when it can; no scene is loaded otherwise.
    const std::string& StartupError() const { return startupError_; }

private:
    // Real-time frames until quit; a window draws and presents each of them.
    int RunLoop();
    // Settings and the secured preference key, before any scene can read them.
    bool Configure();
    // Analytics, ads and sharing services for the scenes, before "Init" loads.
    void UseAnalyticsServices();
    void ReleaseAnalyticsServices();
    // The screen as it stands, drawn once more (a headless frame is drawn only when asked).
    Engine::SpritePtr CaptureScreen();

    CommandLineOptions options_;
    Engine::Log log_;
    CurrentScope<Engine::Log> logScope_{&log_};
    Platform::PlatformRecorder recorder_;
    CurrentScope<Platform::PlatformRecorder> recorderScope_{&recorder_};
    bool headless_;
    Engine::Prefs prefs_;
    CurrentScope<Engine::Prefs> prefsScope_{&prefs_};
    Core::DeploymentSettings settings_;
    CurrentScope<Core::DeploymentSettings> settingsScope_{&settings_};
    std::string startupError_;
    Engine::Resources resources_;
    CurrentScope<Engine::Resources> resourcesScope_{&resources_};
    // Outlives the engine: components still play sound and measure text while scenes tear down.
    std::unique_ptr<Backends::Backend> backend_;
    // Outlives the engine and its scenes, whose components hold its records.
    Scenes::GameContext context_;
    Engine::Engine engine_;
    Platform::DesktopDevice device_;
    Platform::DesktopReachability reachability_;
    Platform::StandinAnalyticsService analytics_;
    Platform::StandinAnalyticsEngineService analyticsEngine_{&recorder_};
    Platform::StandinScreenRecorder screenRecorder_{&recorder_};
    Platform::SandboxAdNetwork ads_{&recorder_};
    Platform::StandinShareSheet shareSheet_{&recorder_};
    // Delivers the ad network's and the share sheet's answers at the start of each frame.
    Engine::EventToken servicesTick_ = 0;
    Platform::StandinClipboard clipboard_;
    AutomationHooks hooks_;
};

// Whether a window system is there to open a window on.
bool HasDisplay();

}  // namespace Zorvik::App
