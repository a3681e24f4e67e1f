#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "platform/AnalyticsService.h"

namespace Zorvik::Testing {

// Keeps every event with the thread that sent it.
class RecordingEventLog : public Platform::AnalyticsService {
public:
    struct Sent {
        std::string name;
        Platform::AnalyticsParameters params;
        std::thread::id thread;
    };

    // Runs inside every LogEvent: a service that logs while it sends.
    std::function<void()> duringLog;
    std::vector<Sent> sent;

    void LogEvent(const std::string& name, const Platform::AnalyticsParameters& params) override {
        sent.push_back({name, params, std::this_thread::get_id()});
        if (duringLog) duringLog();
    }
    void GetAppInstanceId(std::function<void(const std::string&)> done) override { done("instance-7"); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& event : sent) names.push_back(event.name);
        return names;
    }
    // The text of key in the event at index; "<missing>" when it has none.
    std::string Param(std::size_t index, std::string_view key) const {
        for (const auto& [name, value] : sent.at(index).params)
            if (name == key) return value;
        return "<missing>";
    }
    std::vector<std::string> Keys(std::size_t index) const {
        std::vector<std::string> keys;
        for (const auto& [name, value] : sent.at(index).params) keys.push_back(name);
        return keys;
    }
};

// Points the analytics at a recording log for its lifetime: the events a test's actions send.
class RecordedAnalytics {
public:
    RecordedAnalytics() : previous_(Analytics::AnalyticsManager::GetServices()) {
        Analytics::AnalyticsManager::UseServices({&log, nullptr, nullptr, nullptr});
    }
    ~RecordedAnalytics() { Analytics::AnalyticsManager::UseServices(previous_); }
    RecordedAnalytics(const RecordedAnalytics&) = delete;
    RecordedAnalytics& operator=(const RecordedAnalytics&) = delete;

    // The events of that name, oldest first, each as its index in log.sent.
    std::vector<std::size_t> Indexes(std::string_view name) const {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < log.sent.size(); ++i)
            if (log.sent[i].name == name) found.push_back(i);
        return found;
    }

    RecordingEventLog log;

private:
    Analytics::AnalyticsManager::Services previous_;
};

}  // namespace Zorvik::Testing
