#include "analytics/SmartlookManager.h"

#include "analytics/AnalyticsManager.h"
#include "engine/Log.h"

namespace Zorvik::Utility {

void SmartlookManager::Start() {
    const auto& services = Common::AnalyticsManager::GetServices();
    if (!services.screenRecorder) return;
    services.screenRecorder->SetupAndStart(smartlookProjectKey);
    if (!services.eventLog) return;
    services.eventLog->GetAppInstanceId([](const std::string& id) {
        Engine::Log::Info("Firebase init GAIA user id ", id);
        if (auto* recorder = Common::AnalyticsManager::GetServices().screenRecorder)
            recorder->SetUserIdentifier(id);
    });
}

}  // namespace Zorvik::Utility
