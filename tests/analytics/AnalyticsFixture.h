/*
 * Gives the analytics tests a small engine whose time moves only when they ask for frames. The
 * constructor makes the fixture's log, preferences and recording services the current ones for the
 * whole process, then loads the "Test" scene; the destructor undoes this in an order that keeps
 * them valid while the scene unloads. Tests act through the helpers and then read the recorders or
 * the captured lines.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "analytics/AnalyticsEventsManager.h"
#include "analytics/AnalyticsManager.h"
#include "core/LoginData.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "platform/AnalyticsService.h"
#include "platform/Reachability.h"
#include "platform/StandinAnalytics.h"
#include "support/RecordingEventLog.h"

namespace Zorvik::Analytics::Testing {

using Zorvik::Testing::RecordingEventLog;

// A test sets reachable to choose the answer, and may change it between two events.
class FixedReachability : public Platform::Reachability {
public:
    bool reachable = true;
    bool IsReachable() const override { return reachable; }
};

// An engine with a memory-only secured store, a "Test" scene, captured log lines and the analytics
// services pointed at recording stand-ins.
class AnalyticsFixture : public testing::Test {
    // First in, last out: the engine's teardown may still log.
    Engine::Log log_;

protected:
    static constexpr double Dt = 1.0 / 60;

    AnalyticsFixture() {
        log_.SetWritesToStderr(false);
        log_.AddListener([this](Engine::LogLevel, std::string_view line) {
            // Guards lines_ against a line logged from another thread while a test is searching.
            // Logged takes the same lock.
            const std::lock_guard lock(linesMutex_);
            lines_.emplace_back(line);
        });
        Engine::Log::SetCurrent(&log_);
        Engine::Prefs::SetCurrent(&prefs_);
        Core::SecuredPlayerPrefs::Initialise({"0123456789abcdef", "", {}});
        // These are static and outlive a test, so values left by an earlier one are cleared here.
        AnalyticsEventsManager::newInstall = false;
        AnalyticsEventsManager::totalLoadingTime = 0;
        // Comes before UseServices, so that events still queued from earlier do not land in this
        // test's recorders.
        AnalyticsManager::SendQueuedLogEvents();
        AnalyticsManager::UseServices(
            {&eventLog_, &engineService_, &screenRecorder_, &reachability_, &session_});
        engine_.Scenes().RegisterScene("Test", [](Engine::Scene&) {});
        scene_ = engine_.Scenes().LoadScene("Test");
    }

    ~AnalyticsFixture() override {
        // Unloading comes first because components may still send events, log or read preferences.
        // The pointers to this fixture's members are then withdrawn before those members are
        // destroyed.
        engine_.Scenes().UnloadAll();
        AnalyticsManager::UseServices({});
        AnalyticsManager::SendQueuedLogEvents();
        Engine::Prefs::SetCurrent(nullptr);
        Engine::Log::SetCurrent(nullptr);
    }

    AnalyticsManager* AddManager() {
        const Engine::BuildScope scope;
        return scene_->CreateRoot("AnalyticsManager")->AddComponent<AnalyticsManager>();
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) engine_.Frame(Dt);
    }
    // Rounds to the nearest whole frame: 9.5 s at 1/60 s gives 570 frames.
    void RunFor(double seconds) { Frame(static_cast<int>(seconds / Dt + 0.5)); }

    bool Logged(std::string_view part) const {
        const std::lock_guard lock(linesMutex_);
        for (const auto& line : lines_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    void LogIn(const std::string& userId) {
        // Fills the session whose address the services already hold, so events sent from now on
        // carry the user.
        session_.loginData = std::make_shared<Core::LoginData>(userId, "secret-access-token");
    }

private:
    // Declared before engine_, as lines_ is, and so destroyed after it: the log listener uses
    // both.
    mutable std::mutex linesMutex_;

protected:
    std::vector<std::string> lines_;
    RecordingEventLog eventLog_;
    Platform::StandinAnalyticsEngineService engineService_{nullptr};
    Platform::StandinScreenRecorder screenRecorder_{nullptr};
    FixedReachability reachability_;
    Core::Session session_;
    Engine::Prefs prefs_;
    Engine::Engine engine_;
    Engine::Scene* scene_ = nullptr;
};

}  // namespace Zorvik::Analytics::Testing
