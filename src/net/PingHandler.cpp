/*
 * Times a small fetch over and over and turns each result into a verdict for the listener. Awake
 * supplies the address and the fetcher where none were set, Start launches the Monitor routine,
 * and Update polls the HTTP client so that its answers arrive. Monitor waits for outcome_, which
 * the fetch callback fills, and then passes the duration to Evaluate.
 */
#include "net/PingHandler.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "core/DeploymentSettings.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "platform/Http.h"
#include "platform/Reachability.h"

namespace Zorvik::Networking {

bool PingHandler::IsInternetAvailable() const { return !reachability || reachability->IsReachable(); }

void PingHandler::ReportSlow(bool slow) const {
    if (connectionListener) connectionListener->OnSlowConnection(slow);
}

void PingHandler::ReportLost(bool lost) const {
    if (connectionListener) connectionListener->OnConnectionLost(lost);
}

PingVerdict PingHandler::Evaluate(bool reachable, bool answered, int milliseconds) {
    // Checked before the duration, since a refused fetch can end within a few milliseconds and
    // would otherwise count as fast.
    if (!reachable || !answered) {
        ReportSlow(false);
        slowInternetCounter = 0;
        Engine::Log::Info(reachable ? "Ping Not Answered" : "Internet Not Available");
        ReportLost(true);
        return PingVerdict::Offline;
    }
    if (milliseconds > SlowThresholdMilliseconds) {
        // The count before this measurement decides: slow results one to three see 0, 1 and 2 and
        // report false, the fourth sees 3 and reports true.
        const int before = slowInternetCounter++;
        ReportSlow(before >= TolerantSlowMeasurements);
        return PingVerdict::Slow;
    }
    slowInternetCounter = 0;
    ReportSlow(false);
    ReportLost(false);
    return PingVerdict::Fast;
}

PingHandler::PingHandler() = default;
PingHandler::~PingHandler() = default;

void PingHandler::Awake() {
    if (pingAddress.empty()) pingAddress = Core::DeploymentSettings::Current().pingAddress;
    // A fetcher set beforehand is kept, and http_ then stays null, which is why Update tests it.
    if (fetch) return;
    http_ = Platform::CreateHttpClient({Core::DeploymentSettings::Current().caBundlePath});
    fetch = [client = http_.get()](const std::string& url, std::function<void(bool)> done) {
        Platform::HttpRequest request;
        request.url = url;
        request.timeout = std::chrono::seconds(FetchTimeoutSeconds);
        request.connectTimeout = std::chrono::seconds(FetchTimeoutSeconds);
        client->Send(std::move(request), [done = std::move(done)](const Platform::HttpResponse& response) {
            done(response.state == Platform::HttpState::Ok);
        });
    };
}

void PingHandler::Start() { StartRoutine(Monitor()); }

void PingHandler::Update() {
    if (http_) http_->Poll();
}

Engine::Routine PingHandler::Monitor() {
    co_await Engine::RealSeconds{StartDelaySeconds};
    for (;;) {
        // Must be emptied before the fetch starts, or the wait below would end at once on the
        // previous round's answer.
        outcome_.reset();
        const double started = Engine::Time::realtimeSinceStartup();
        // The fetch may end after this component is gone.
        fetch(pingAddress, [self = Engine::Ref<PingHandler>(this)](bool answered) {
            if (self) self->outcome_ = answered;
        });
        co_await Engine::Until{[this] { return outcome_.has_value(); }};
        // Taken before the settle pause so that those two seconds do not count. Rounding is to the
        // nearest millisecond, so 1000.4 ms becomes 1000 and is still fast.
        pingTime = static_cast<int>(std::lround((Engine::Time::realtimeSinceStartup() - started) * 1000));
        co_await Engine::RealSeconds{SettleSeconds};
        Evaluate(IsInternetAvailable(), *outcome_, pingTime);
    }
}

}  // namespace Zorvik::Networking
