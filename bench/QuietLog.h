#pragma once

#include "engine/Log.h"

namespace Zorvik::Bench {

// Keeps the game's log silent while a benchmark runs, and no longer current once it ends.
struct QuietLog {
    QuietLog() {
        log.SetWritesToStderr(false);
        log.SetEnabled(false);
        Engine::Log::SetCurrent(&log);
    }
    ~QuietLog() { Engine::Log::SetCurrent(nullptr); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
    Engine::Log log;
};

}  // namespace Zorvik::Bench
