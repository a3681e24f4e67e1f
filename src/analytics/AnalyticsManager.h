#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/EventParams.h"
#include "core/Session.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "platform/AnalyticsService.h"
#include "platform/Reachability.h"

namespace Zorvik::Analytics {

enum class LogType { Error, Assert, Warning, Log, Exception };

// Sends every analytics event to the event log service and the engine's analytics service, and
// turns logged errors into events. Lives in "Init" for the whole run.
class AnalyticsManager : public Engine::Component {
public:
    // Log texts are cut to this many characters.
    static constexpr std::size_t LogTextLimit = 99;
    static constexpr double SmartlookDelaySeconds = 10;
    // Log events waiting for the main thread past this many are dropped: an error storm must not
    // grow without bound.
    static constexpr std::size_t MaxQueuedLogEvents = 256;
    // An error line starting with this is reported as an exception.
    static constexpr std::string_view ExceptionPrefix = "Exception";

    struct Services {
        Platform::AnalyticsService* eventLog = nullptr;
        Platform::AnalyticsEngineService* engineService = nullptr;
        Platform::ScreenRecorder* screenRecorder = nullptr;
        Platform::Reachability* reachability = nullptr;
        // Whose "user_id" the events carry once logged in.
        const Core::Session* session = nullptr;
    };
    // The app sets them before "Init" loads and clears them before the services go.
    static void UseServices(const Services& services);
    static const Services& GetServices();

    // Sends one event; main thread only. Adds "session_id" and, once logged in, "user_id" unless the
    // properties hold them. Secret keys are left out and phone-number-like digit runs masked.
    static void CallEvent(const std::string& eventName, EventParams properties);
    // The log listener; any thread. Errors and exceptions are queued as "vm_error" / "vm_exception"
    // and sent on the main thread; a line logged while an event is being sent makes no event.
    static void HandleLog(std::string_view logString, std::string_view stackTrace, LogType type);
    // Sends the queued log events; the manager does it every frame.
    static void SendQueuedLogEvents();
    static std::size_t QueuedLogEvents();
    // The last event's properties as text.
    static std::map<std::string, std::string> AppsFlyerParameters();
    // "Yes" when the network is reachable: the desktop reaches it through the local network.
    static const char* WifiValue();

    void HandleConsent(const std::vector<std::string>& consentIdentifiers);

    std::string consentIdentifier;
    bool isOptInConsentRequired = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Routine GiveIdToScreenRecorder(std::string id);
    void InitialiseEngineService();

    Engine::Log* log_ = nullptr;
    Engine::LogListenerToken listener_ = 0;
};

// The first min(length, limit) characters of text, never splitting a UTF-8 sequence.
std::string CutText(std::string_view text, std::size_t limit);

}  // namespace Zorvik::Analytics
