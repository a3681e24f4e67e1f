#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "net/ConnectionListener.h"

namespace Zorvik::Platform {
class HttpClient;
class Reachability;
}  // namespace Zorvik::Platform

namespace Zorvik::Networking {

// What one measurement concluded. Offline: no network, or the fetch was not answered at all.
enum class PingVerdict { Offline, Slow, Fast };

// Measures, for the whole run of the app, how long a small web request takes, and tells its listener
// when the connection is lost or slow. Lives on "Init".
class PingHandler : public Engine::Component {
public:
    PingHandler();
    ~PingHandler() override;

    static constexpr double StartDelaySeconds = 3;
    // Pause after each fetch before it is judged.
    static constexpr double SettleSeconds = 2;
    // A fetch taking longer than this is slow; exactly this long is still fast.
    static constexpr int SlowThresholdMilliseconds = 1000;
    // Slow measurements in a row tolerated before the popup shows (it shows at the next one).
    static constexpr int TolerantSlowMeasurements = 3;

    // Fetches `url` and calls `done` once on the main thread: true when the server answered at all,
    // false when the fetch failed (refused, no route, timed out).
    using Fetcher = std::function<void(const std::string& url, std::function<void(bool answered)> done)>;

    // Defaults to the deployment's ping address when the component is created.
    std::string pingAddress;
    // Duration of the last fetch.
    int pingTime = 0;
    int slowInternetCounter = 0;
    // When not set before the component wakes, a plain GET through a platform HTTP client of its own,
    // where any HTTP answer counts as answered.
    Fetcher fetch;
    // Told what each measurement concluded; without one the measurements are only logged.
    std::unique_ptr<ConnectionListener> connectionListener;
    // The platform's report of the network, handed on by the scene's builder and outliving the handler.
    Platform::Reachability* reachability = nullptr;

    // A fetch slower than this is abandoned; it is slow long before.
    static constexpr int FetchTimeoutSeconds = 10;

    // Whether the platform reports any network; true without a reachability service.
    bool IsInternetAvailable() const;

    // Judges one measurement and tells the listener. A failed fetch is a lost connection, however
    // quickly it failed, not a slow one: the connection stays lost until a fetch is answered again.
    PingVerdict Evaluate(bool reachable, bool answered, int milliseconds);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Engine::Routine Monitor();
    void ReportSlow(bool slow) const;
    void ReportLost(bool lost) const;

    std::unique_ptr<Platform::HttpClient> http_;
    // Whether the fetch in flight was answered; empty until it ends.
    std::optional<bool> outcome_;
};

}  // namespace Zorvik::Networking
