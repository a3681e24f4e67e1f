/*
 * Supplies Unix time in milliseconds, either from an epoch offset captured once plus elapsed
 * steady time or from an atomic counter moved by hand; whole seconds derive from either.
 */
#include "Clock.h"

namespace Zorvik::Server {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

// Integer division drops the fraction, so 1999 ms reads as 1.
std::int64_t IClock::UnixSeconds() const { return Now().count() / 1000; }

SystemClock::SystemClock()
    : startWall_(duration_cast<milliseconds>(std::chrono::system_clock::now().time_since_epoch())),
      startSteady_(std::chrono::steady_clock::now()) {}

milliseconds SystemClock::Now() const {
    return startWall_ + duration_cast<milliseconds>(std::chrono::steady_clock::now() - startSteady_);
}

ManualClock::ManualClock(milliseconds start) : nowMs_(start.count()) {}

milliseconds ManualClock::Now() const { return milliseconds(nowMs_.load()); }

void ManualClock::Advance(milliseconds delta) { nowMs_.fetch_add(delta.count()); }

}  // namespace Zorvik::Server
