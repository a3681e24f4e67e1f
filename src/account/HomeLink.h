#pragma once

#include <functional>

#include "engine/Component.h"
#include "net/UserDataEventData.h"

namespace Zorvik::UI {
class Page;
}  // namespace Zorvik::UI

namespace Zorvik::Account {

// What the account screens ask of the lobby above them. The lobby's manager answers; the main menu's
// scene builder hands it to the account screens, and a screen without one asks nothing.
class HomeLink : public Engine::Component {
public:
    using EmptyCallback = std::function<void(const Networking::EmptyEventData&)>;

    // Shows or leaves the home page.
    virtual void OpenHomePage() = 0;
    virtual void CloseHomePage() = 0;
    // The home page; null while there is none.
    virtual const UI::Page* HomePage() const = 0;
    // Whether a language was stored before this start chose English for the player.
    virtual bool LanguageChosen() const = 0;
    // Sends "user/master/data"; with deepLink the answer opens the home page.
    virtual void LoadUserDetail(bool deepLink) = 0;
    // Sends "user/master/data" and refreshes the user's record, nothing more.
    virtual void RefreshUserDetail() = 0;
    // A login completed: "initial_deposit" may be sent again for it.
    virtual void OnLoggedIn() = 0;
    virtual void RequestUserLogout(EmptyCallback onSuccess, EmptyCallback onFail) = 0;
    virtual void RequestClearDeviceToken(EmptyCallback onSuccess, EmptyCallback onFail) = 0;
};

}  // namespace Zorvik::Account
