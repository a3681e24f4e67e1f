#include "scenes/NetworkPopupWiring.h"

#include <memory>
#include <string>

#include "net/ConnectionListener.h"
#include "net/PingHandler.h"
#include "net/RequestErrorListener.h"
#include "net/RestApiManager.h"
#include "ui/NetworkPopups.h"

namespace Zorvik::Scenes {

namespace {

class RequestErrorPopups final : public Networking::RequestErrorListener {
public:
    void OnServerError(int responseCode, const std::string& message) override {
        UI::ShowServerErrorPopup(responseCode, message);
    }
};

class ConnectionPopups final : public Networking::ConnectionListener {
public:
    void OnSlowConnection(bool slow) override { UI::ShowSlowConnectionPopup(slow); }
    void OnConnectionLost(bool lost) override { UI::ShowConnectionLostPopup(lost); }
};

}  // namespace

void ReportRequestErrorsWithPopups(Networking::RestApiManager& manager) {
    manager.errorListener = std::make_unique<RequestErrorPopups>();
}

void ReportConnectionWithPopups(Networking::PingHandler& ping) {
    ping.connectionListener = std::make_unique<ConnectionPopups>();
}

}  // namespace Zorvik::Scenes
