/*
 * Forwards the backends' warnings and info messages unchanged to the engine's log.
 */
#include "backends/BackendLog.h"

#include "engine/Log.h"

namespace Zorvik::Backends {

void LogWarning(std::string_view message) { Engine::Log::Warning(message); }
void LogInfo(std::string_view message) { Engine::Log::Info(message); }

}  // namespace Zorvik::Backends
