#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/AnalyticsService.h"
#include "platform/Recorder.h"

namespace Zorvik::Platform {

// Appends every event as one JSON line {"name", "params"} to a file and keeps it for the driver's
// "events" command until taken.
class StandinAnalyticsService : public AnalyticsService {
public:
    // Without a reader only the newest events are kept.
    static constexpr std::size_t MaxPending = 10000;

    // file empty: no file is written.
    StandinAnalyticsService(const std::filesystem::path& file, std::string instanceId);

    void LogEvent(const std::string& name, const AnalyticsParameters& params) override;
    void GetAppInstanceId(std::function<void(const std::string& id)> done) override;

    // The events since the previous call, oldest first, as an array.
    nlohmann::json TakeEvents();

private:
    std::ofstream out_;
    std::string instanceId_;
    std::deque<nlohmann::json> pending_;
};

// The engine's online services. Script service "analyticsConsent": {"laws": [identifiers]} sets the
// consent laws that apply; {"fail": "initialize" | "consent" | ""} makes that step fail. A refused
// opt-in drops every later event.
class StandinAnalyticsEngineService : public AnalyticsEngineService {
public:
    explicit StandinAnalyticsEngineService(PlatformRecorder* recorder);
    ~StandinAnalyticsEngineService() override;
    StandinAnalyticsEngineService(const StandinAnalyticsEngineService&) = delete;
    StandinAnalyticsEngineService& operator=(const StandinAnalyticsEngineService&) = delete;

    void Initialize(const std::string& environment,
                    std::function<void(const std::string& error)> done) override;
    void CheckForRequiredConsents(
        std::function<void(const std::vector<std::string>& laws, const std::string& error)> done) override;
    void ProvideOptInConsent(const std::string& identifier, bool consent) override;
    void CustomData(const std::string& name, const nlohmann::ordered_json& params) override;
    void Flush() override;

    std::string Script(const nlohmann::json& command);

    // What the service kept: the events recorded since it started and not dropped by consent.
    const std::vector<std::string>& ReceivedNames() const { return received_; }
    int Flushes() const { return flushes_; }
    bool OptedOut() const { return optedOut_; }

private:
    void Record(const char* call, nlohmann::json details = nlohmann::json::object());

    PlatformRecorder* recorder_;
    std::vector<std::string> laws_;
    std::string failStep_;
    bool optedOut_ = false;
    std::vector<std::string> received_;
    int flushes_ = 0;
};

// Records that recording started and the user identifier given to it; the project key is not kept.
class StandinScreenRecorder : public ScreenRecorder {
public:
    explicit StandinScreenRecorder(PlatformRecorder* recorder) : recorder_(recorder) {}

    void SetupAndStart(const std::string& projectKey) override;
    void SetUserIdentifier(const std::string& userId) override;

    bool Started() const { return started_; }
    const std::string& UserIdentifier() const { return userId_; }

private:
    PlatformRecorder* recorder_;
    bool started_ = false;
    std::string userId_;
};

}  // namespace Zorvik::Platform
