#include "ui/NetworkPopups.h"

#include "ui/GenericPopup.h"
#include "ui/LoadingScreen.h"
#include "ui/ServerErrorScreen.h"

namespace Zorvik::UI {

void ShowServerErrorPopup(int responseCode, const std::string& message) {
    if (auto* loading = LoadingScreen::LoadingScreen::Instance()) loading->Off();
    MainMenu::GenericPopup::ShowServerError(responseCode, message);
}

void ShowSlowConnectionPopup(bool shown) {
    if (auto* screen = LoadingScreen::LoadingScreen::Instance()) screen->SetSlowInternetPopup(shown);
}

void ShowConnectionLostPopup(bool shown) {
    if (auto* screen = Utility::ServerErrorScreen::Instance()) screen->ShowNoInternetPopup(shown);
}

}  // namespace Zorvik::UI
