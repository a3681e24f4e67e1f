/*
 * Connects the network layer's two listener interfaces to the popups. Each function builds an
 * adapter that keeps its own copy of the overlays and moves it into the manager or the ping
 * handler, and later callbacks pass from there straight to the UI popup functions.
 */
#include "scenes/NetworkPopupWiring.h"

#include <memory>
#include <string>
#include <utility>

#include "net/ConnectionListener.h"
#include "net/PingHandler.h"
#include "net/RequestErrorListener.h"
#include "net/RestApiManager.h"
#include "ui/NetworkPopups.h"

namespace Zorvik::Scenes {

namespace {

class RequestErrorPopups final : public Networking::RequestErrorListener {
public:
    explicit RequestErrorPopups(UI::Overlays overlays) : overlays_(std::move(overlays)) {}
    void OnServerError(int responseCode, const std::string& message) override {
        UI::ShowServerErrorPopup(overlays_, responseCode, message);
    }

private:
    UI::Overlays overlays_;
};

class ConnectionPopups final : public Networking::ConnectionListener {
public:
    explicit ConnectionPopups(UI::Overlays overlays) : overlays_(std::move(overlays)) {}
    // The flag is passed on whether true or false, so the popup code hears about the end of a slow
    // spell as well as its start.
    void OnSlowConnection(bool slow) override { UI::ShowSlowConnectionPopup(overlays_, slow); }
    void OnConnectionLost(bool lost) override { UI::ShowConnectionLostPopup(overlays_, lost); }

private:
    UI::Overlays overlays_;
};

}  // namespace

void ReportRequestErrorsWithPopups(Networking::RestApiManager& manager, const UI::Overlays& overlays) {
    // Assignment replaces an earlier listener, so wiring twice does not report one error twice.
    manager.errorListener = std::make_unique<RequestErrorPopups>(overlays);
}

void ReportConnectionWithPopups(Networking::PingHandler& ping, const UI::Overlays& overlays) {
    ping.connectionListener = std::make_unique<ConnectionPopups>(overlays);
}

}  // namespace Zorvik::Scenes
