/*
 * Works out when a failed try may be repeated, purely from the times its caller passes in; it
 * starts no timer and sends nothing itself.
 */
#include "net/RetryBackoff.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <utility>

namespace Zorvik::Networking {

namespace {

RetryBackoff::RandomSource SystemSeeded() {
    auto generator = std::make_shared<std::mt19937>(std::random_device{}());
    return [generator] { return std::uniform_real_distribution<double>(0.0, 1.0)(*generator); };
}

}  // namespace

RetryBackoff::RetryBackoff(RandomSource random, double baseSeconds, double capSeconds)
    : random_(random ? std::move(random) : SystemSeeded()),
      baseSeconds_(baseSeconds),
      capSeconds_(capSeconds) {}

void RetryBackoff::Failed(double now) {
    // Past the cap the doubling stops counting, so the exponent stays small.
    const double full = std::min(capSeconds_, baseSeconds_ * std::ldexp(1.0, std::min(failures_, 30)));
    const double random = std::clamp(random_(), 0.0, 1.0);
    // With the default base and cap, the third failure in a row has full = 4, so the retry falls
    // due 2 to 4 seconds after now.
    nextTryAt_ = now + full / 2 + random * full / 2;
    ++failures_;
    waiting_ = true;
    trying_ = false;
    // Comes after both flags are set: with waiting_ false TryNow would return early, and with
    // trying_ true it would note the ask again.
    if (std::exchange(askedDuringTry_, false)) TryNow(now);
}

void RetryBackoff::Succeeded() {
    failures_ = 0;
    waiting_ = false;
    trying_ = false;
    askedDuringTry_ = false;
}

void RetryBackoff::TryNow(double now) {
    if (trying_) askedDuringTry_ = true;
    if (!waiting_) return;
    failures_ = 0;
    nextTryAt_ = now;
}

}  // namespace Zorvik::Networking
