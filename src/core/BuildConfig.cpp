#include "core/BuildConfig.h"

#include "core/DeploymentSettings.h"
#include "engine/Log.h"

namespace Zorvik::Core {

void BuildConfig::Awake() {
    // Every build follows the production switch; the test one belongs to the build tool.
    Engine::Log::Current().SetEnabled(
        DeploymentSettings::Current().logsSettings.productionEndpoint.nonEditorLogs);
}

void BuildConfig::Start() { OnGameOpened.Invoke(); }

}  // namespace Zorvik::Core
