#include "backends/BackendLog.h"

#include "engine/Log.h"

namespace Zorvik::Backends {

void LogWarning(std::string_view message) { Engine::Log::Warning(message); }

}  // namespace Zorvik::Backends
