#include "ui/PopupBuilders.h"

#include "engine/Graphic.h"
#include "engine/Lifecycle.h"
#include "l10n/LocalizationConstants.h"
#include "ui/GenericPopup.h"
#include "ui/PageStacker.h"
#include "ui/PopupArt.h"
#include "ui/ServerErrorScreen.h"

namespace Zorvik::UI {

namespace {

using Constants::LocalizationConstants;
using Engine::GameObject;
using Engine::Vec2;

constexpr float ButtonY = PopupArt::PanelSize.y / 2 - 80;

GameObject* CanvasRoot(Engine::Scene& scene, const char* name, int sortingOrder) {
    GameObject* root = scene.CreateRoot(name);
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = sortingOrder;
    return root;
}

void BuildGenericPopup(Engine::Scene& scene) {
    GameObject* root = CanvasRoot(scene, "GenericPopup", GenericPopupSortingOrder);
    auto* popup = root->AddComponent<MainMenu::GenericPopup>();
    const PopupArt::Frame frame = PopupArt::BuildFrame(root, "PopUp");
    CustomButton* okay = PopupArt::BuildButton(frame.panel, "OkayButton", LocalizationConstants::OKAY_ENGLISH,
                                               PopupArt::Green, {0, ButtonY});
    popup->popUp = frame.root;
    popup->title = frame.title;
    popup->content = frame.text;
    popup->buttonName = PopupArt::Caption(*okay);
    popup->okayButton = okay;
}

Utility::ServerErrorScreen& BuildServerErrorScreen(Engine::Scene& scene) {
    GameObject* root = CanvasRoot(scene, "ServerErrorScreen", ServerErrorSortingOrder);
    auto* screen = root->AddComponent<Utility::ServerErrorScreen>();

    const PopupArt::Frame error = PopupArt::BuildFrame(root, "ErrorPopup");
    screen->errorPopup = error.root;
    screen->errorTitle = error.title;
    screen->errorMessage = error.text;
    CustomButton* serverOk = PopupArt::BuildButton(
        error.panel, "OkayButton", LocalizationConstants::OKAY_ENGLISH, PopupArt::Green, {0, ButtonY});
    screen->serverOkButton = serverOk;
    screen->serverOkLabel = PopupArt::Caption(*serverOk);

    const PopupArt::Frame internet = PopupArt::BuildFrame(root, "InternetPopup");
    screen->internetPopup = internet.root;
    screen->internetTitle = internet.title;
    screen->message = internet.text;
    screen->waitingIndicator = PopupArt::BuildWaitingDots(internet.panel, "WaitingDots", {0, ButtonY});
    CustomButton* ok = PopupArt::BuildButton(
        internet.panel, "OkayButton", LocalizationConstants::OKAY_ENGLISH, PopupArt::Blue, {0, ButtonY});
    screen->okButton = ok;
    screen->okLabel = PopupArt::Caption(*ok);
    return *screen;
}

}  // namespace

Utility::ServerErrorScreen& BuildPersistentPopups(Engine::Scene& scene) {
    const Engine::BuildScope scope;
    scene.CreateRoot("PageStackReset")->AddComponent<Utility::PageStackReset>();
    BuildGenericPopup(scene);
    return BuildServerErrorScreen(scene);
}

ExitPopup* BuildExitPopup(Engine::Scene& scene) {
    const Engine::BuildScope scope;
    GameObject* root = CanvasRoot(scene, "ExitPopup", ExitPopupSortingOrder);
    auto* popup = root->AddComponent<ExitPopup>();
    const PopupArt::Frame frame = PopupArt::BuildFrame(root, "Popup");
    constexpr Vec2 size{230, 92};
    CustomButton* yes = PopupArt::BuildButton(frame.panel, "ExitYesButton", ExitPopup::YesEnglish,
                                              PopupArt::Red, {-130, ButtonY}, size);
    CustomButton* no = PopupArt::BuildButton(frame.panel, "ExitNoButton", ExitPopup::NoEnglish,
                                             PopupArt::Green, {130, ButtonY}, size);
    popup->panelRoot = frame.root;
    popup->title = frame.title;
    popup->question = frame.text;
    popup->yesButton = yes;
    popup->noButton = no;
    popup->yesLabel = PopupArt::Caption(*yes);
    popup->noLabel = PopupArt::Caption(*no);
    return popup;
}

BackKeyHandler* AttachBackKeyHandler(GameObject* sceneRoot) {
    const Engine::BuildScope scope;
    auto* handler = sceneRoot->AddComponent<BackKeyHandler>();
    handler->fallbackPage = BuildExitPopup(*sceneRoot->GetScene());
    return handler;
}

}  // namespace Zorvik::UI
