/*
 * Sets up the screen recorder with the project key, then asks the event log service for the app
 * instance id and gives it to the recorder as the user identifier.
 */
#include "analytics/SmartlookManager.h"

#include "analytics/AnalyticsManager.h"
#include "engine/Log.h"

namespace Zorvik::Analytics {

void SmartlookManager::Start() {
    const auto& services = AnalyticsManager::GetServices();
    if (!services.screenRecorder) return;
    services.screenRecorder->SetupAndStart(smartlookProjectKey);
    if (!services.eventLog) return;
    services.eventLog->GetAppInstanceId([](const std::string& id) {
        Engine::Log::Info("Firebase init GAIA user id ", id);
        // Looked up anew, because the services may have been cleared before the id arrives.
        if (auto* recorder = AnalyticsManager::GetServices().screenRecorder) recorder->SetUserIdentifier(id);
    });
}

}  // namespace Zorvik::Analytics
