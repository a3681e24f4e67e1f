/*
 * Holds one offline flag that a setting or a script command can flip, and records and announces
 * each real change.
 */
#include "platform/DesktopReachability.h"

namespace Zorvik::Platform {

namespace {
constexpr const char* Service = "reachability";
}

// The handler captures this, so the destructor has to unregister it before the object goes away.
// The initial state is neither recorded nor announced.
DesktopReachability::DesktopReachability(PlatformRecorder& recorder, bool forcedOffline)
    : recorder_(recorder), forcedOffline_(forcedOffline) {
    recorder_.RegisterScript(Service, [this](const nlohmann::json& command) -> std::string {
        const auto offline = command.find("offline");
        if (offline == command.end() || !offline->is_boolean())
            return "reachability needs \"offline\": true|false";
        SetForcedOffline(offline->get<bool>());
        return {};
    });
}

DesktopReachability::~DesktopReachability() { recorder_.UnregisterScript(Service); }

void DesktopReachability::SetForcedOffline(bool offline) {
    if (offline == forcedOffline_) return;
    forcedOffline_ = offline;
    recorder_.Record({{"service", Service}, {"call", "changed"}, {"reachable", !offline}});
    // Raised after the flag is stored, so a listener that calls IsReachable sees the new state.
    OnChanged.Invoke(!offline);
}

}  // namespace Zorvik::Platform
