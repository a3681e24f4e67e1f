/*
 * Forwards the main-menu requests to handlers built once in the constructor on one shared REST
 * manager, passing the callbacks on by move. Login requests work differently: a fresh handler is
 * made per request and passes through KeepHandler, which links it to home and records it in the
 * sign-in form before SignIn runs.
 */
#include "lobby/MainMenuRestApiManager.h"

#include <utility>

#include "account/LoginHandlers.h"

namespace Zorvik::Lobby {

// The handlers are built from the member rest_, because the parameter has already been moved from.
// This relies on rest_ being declared before them in the class. form and session are kept as
// references and must outlive this object.
MainMenuRestApiManager::MainMenuRestApiManager(Engine::Ref<Account::HomeLink> home, Account::SignInForm& form,
                                               Core::Session& session,
                                               Engine::Ref<Networking::RestApiManager> rest)
    : home_(std::move(home)),
      form_(form),
      session_(session),
      rest_(std::move(rest)),
      userDataEventHandler_(rest_),
      forceUpdateEventHandler_(rest_),
      requestRejoinEventHandler_(rest_),
      userHomeScreenHandler_(rest_),
      logoutHandler_(rest_, session),
      clearDeviceTokenHandler_(rest_) {}

void MainMenuRestApiManager::GetUserData(UserDataCallback onSuccess, UserDataCallback onFail) {
    userDataEventHandler_.RequestUserData(std::move(onSuccess), std::move(onFail));
}

void MainMenuRestApiManager::RequestForceUpdate(ForceUpdateCallback onSuccess, ForceUpdateCallback onFail) {
    forceUpdateEventHandler_.RequestForceUpdate(std::move(onSuccess), std::move(onFail));
}

void MainMenuRestApiManager::RequestForRejoinInCase(RejoinCallback onSuccess, RejoinCallback onFail) {
    requestRejoinEventHandler_.RequestRejoin(std::move(onSuccess), std::move(onFail));
}

void MainMenuRestApiManager::RequestHomeScreen(HomeScreenCallback onSuccess, HomeScreenCallback onFail) {
    userHomeScreenHandler_.RequestHomeScreen(std::move(onSuccess), std::move(onFail));
}

void MainMenuRestApiManager::RequestUserLogout(EmptyCallback onSuccess, EmptyCallback onFail) {
    logoutHandler_.RequestLogout(std::move(onSuccess), std::move(onFail));
}

void MainMenuRestApiManager::RequestClearDeviceToken(EmptyCallback onSuccess, EmptyCallback onFail) {
    clearDeviceTokenHandler_.RequestClearDeviceToken(std::move(onSuccess), std::move(onFail));
}

std::shared_ptr<Account::LoginHandler> MainMenuRestApiManager::KeepHandler(
    std::shared_ptr<Account::LoginHandler> handler) {
    // Null passes through untouched, so the form keeps the handler of the previous attempt.
    if (!handler) return handler;
    handler->home = home_;
    form_.currentLoginHandler = handler;
    return handler;
}

void MainMenuRestApiManager::RequestLoginEvent(LoginCallback onSuccess, LoginCallback onFail,
                                               Core::LoginType loginType) {
    using Account::LoginHandlerFactory;
    // The callbacks are moved into the factory call, so when it yields null nothing here calls
    // either of them.
    if (auto handler = KeepHandler(LoginHandlerFactory::GetLoginHandler(
            rest_, form_, session_, std::move(onSuccess), std::move(onFail), loginType)))
        handler->SignIn();
}

void MainMenuRestApiManager::RequestOtpVerifyEvent(LoginCallback onSuccess, LoginCallback onFail) {
    // make_shared does not return null, so the result is used unchecked.
    KeepHandler(std::make_shared<Account::MobileOtpVerifyHandler>(rest_, form_, session_,
                                                                  std::move(onSuccess), std::move(onFail)))
        ->SignIn();
}

}  // namespace Zorvik::Lobby
