#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

namespace Zorvik::Platform {

// Parameters in the order the event gave them, each as text.
using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

// The event log service: named events with text parameters, and the app's analytics identity.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void LogEvent(const std::string& name, const AnalyticsParameters& params) = 0;
    // done runs on the main thread once the id is known.
    virtual void GetAppInstanceId(std::function<void(const std::string& id)> done) = 0;
};

// The engine's online services with their analytics: consent laws, typed custom events, flush.
class AnalyticsEngineService {
public:
    virtual ~AnalyticsEngineService() = default;

    // done gets an empty text on success, else the reason.
    virtual void Initialize(const std::string& environment,
                            std::function<void(const std::string& error)> done) = 0;
    virtual void CheckForRequiredConsents(
        std::function<void(const std::vector<std::string>& laws, const std::string& error)> done) = 0;
    virtual void ProvideOptInConsent(const std::string& identifier, bool consent) = 0;
    // params keeps the event's order and value types.
    virtual void CustomData(const std::string& name, const nlohmann::ordered_json& params) = 0;
    virtual void Flush() = 0;
};

// Screen recording for replay.
class ScreenRecorder {
public:
    virtual ~ScreenRecorder() = default;

    virtual void SetupAndStart(const std::string& projectKey) = 0;
    virtual void SetUserIdentifier(const std::string& userId) = 0;
};

}  // namespace Zorvik::Platform
