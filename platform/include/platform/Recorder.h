#pragma once

#include <deque>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace Zorvik::Platform {

// Where every stand-in service writes down what it was asked, and through which tests and the
// automation driver steer them. One per process; services take it by reference.
class PlatformRecorder {
public:
    // Answers a script command; returns an error text, empty on success.
    using ScriptHandler = std::function<std::string(const nlohmann::json& command)>;

    PlatformRecorder() = default;
    ~PlatformRecorder();
    PlatformRecorder(const PlatformRecorder&) = delete;
    PlatformRecorder& operator=(const PlatformRecorder&) = delete;

    // Null unless a recorder was made current.
    static PlatformRecorder* Current();
    static void SetCurrent(PlatformRecorder* recorder);

    // Without a reader (a normal game session) only the newest records are kept.
    static constexpr std::size_t MaxRecords = 10000;

    // record holds "service" and "call" plus the call's details.
    void Record(nlohmann::json record);
    // Everything recorded since the previous call, oldest first, as an array.
    nlohmann::json TakeRecords();

    // A later registration for the same service replaces the earlier one.
    void RegisterScript(std::string service, ScriptHandler handler);
    void UnregisterScript(const std::string& service);
    // Hands command (which names its "service") to that service's handler.
    std::string Script(const nlohmann::json& command) const;

private:
    std::deque<nlohmann::json> records_;
    std::map<std::string, ScriptHandler, std::less<>> scripts_;
};

}  // namespace Zorvik::Platform
