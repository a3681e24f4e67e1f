#pragma once

#include <functional>

namespace Zorvik::Networking {

// When to try again after failed tries: waits that double from a base up to a cap, each with equal
// jitter (half of it fixed, half random), so a broken server is not hammered and many clients do not
// come back in step. The caller passes the time, so any clock serves; the random source is replaceable.
class RetryBackoff {
public:
    // Uniform in [0, 1).
    using RandomSource = std::function<double()>;

    static constexpr double DefaultBaseSeconds = 1;
    static constexpr double DefaultCapSeconds = 30;

    // Without a random source, a generator seeded from the system's.
    explicit RetryBackoff(RandomSource random = {}, double baseSeconds = DefaultBaseSeconds,
                          double capSeconds = DefaultCapSeconds);

    // A try failed at `now`: the next one is due after the next, longer, wait.
    void Failed(double now);
    // A try is on its way: nothing is due until it fails. It answers any earlier TryNow.
    void Started() {
        waiting_ = false;
        trying_ = true;
        askedDuringTry_ = false;
    }
    // A try succeeded: the next failure waits the base again.
    void Succeeded();
    // The player asked or the network came back: the waits start over and the retry is due at once,
    // or, while a try is on its way, as soon as that one fails.
    void TryNow(double now);

    // A failure waits for its retry.
    bool Waiting() const { return waiting_; }
    bool Due(double now) const { return waiting_ && now >= nextTryAt_; }

private:
    RandomSource random_;
    double baseSeconds_;
    double capSeconds_;
    int failures_ = 0;
    bool waiting_ = false;
    bool trying_ = false;
    // TryNow came while a try was on its way.
    bool askedDuringTry_ = false;
    double nextTryAt_ = 0;
};

}  // namespace Zorvik::Networking
