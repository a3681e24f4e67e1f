#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/Component.h"
#include "engine/Event.h"
#include "net/ForceUpdateEventData.h"
#include "net/ForceUpdateEventHandler.h"
#include "net/IInternetConnectionCallbacks.h"
#include "net/InternetHandler.h"

namespace Zorvik::Networking {

// The main menu's start-up server check ("config/get"), run once per process on the first arrival,
// again on the loading screen's retry and whenever the error screen asks while it has not passed.
// It also bridges the socket's connection events while the main menu lives.
class StartupConfigCheck : public Engine::Component, public Internet::IInternetConnectionCallbacks {
public:
    StartupConfigCheck();
    ~StartupConfigCheck() override;

    // Raised with the answer of a passed check.
    static inline Engine::Event<const Data::ForceUpdateEventData&> checkPassed;

    // Sends the check unless it passed already or one is on its way.
    void CheckForForceUpdate();
    bool IsChecking() const { return inFlight_; }

    void OnInternetConnected() override;
    void OnInternetDisconnected() override;
    void OnError() override;
    void OnClose() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnPassed(const Data::ForceUpdateEventData& data);
    void OnFailed(const Data::ForceUpdateEventData& data);

    std::unique_ptr<Handlers::ForceUpdateEventHandler> forceUpdate_;
    std::unique_ptr<InternetHandler> internet_;
    bool inFlight_ = false;
    std::optional<Engine::EventToken> retryToken_;
    std::optional<Engine::EventToken> startupToken_;
};

}  // namespace Zorvik::Networking
