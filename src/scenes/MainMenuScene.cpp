/*
 * Puts the lobby scene together: backdrop and title, then home screen, login pages, notices, join
 * pages and the smaller pages, and last the manager. Builders hand back the components they made,
 * and this function fills in the fields that link them, taking services from the GameContext. The
 * order matters because later steps need earlier results: the join pages are given the home
 * screen's joinEvents, and the manager needs the home screen, notices and login page before it can
 * be handed back to the pages built ahead of it.
 */
#include "scenes/MainMenuScene.h"

#include "account/AccountPopups.h"
#include "account/EnterOtpPopup.h"
#include "account/LoginScreenController.h"
#include "account/PrivacyAndTermsScreen.h"
#include "account/ServerNotices.h"
#include "art/SplashArt.h"
#include "engine/Graphic.h"
#include "engine/Label.h"
#include "gameplay/panels/GameStartsInPanel.h"
#include "lobby/BonusPage.h"
#include "lobby/HomeScreen.h"
#include "lobby/MainMenuManager.h"
#include "lobby/history/TutorialPanel.h"
#include "lobby/join/JoinLeagueConfirmationPopup.h"
#include "lobby/join/JoinPages.h"
#include "lobby/join/MatchStartController.h"
#include "lobby/join/TournamentRegistration.h"
#include "profile/ReferScreen.h"
#include "ui/PopupBuilders.h"

namespace Zorvik::Scenes {

void BuildMainMenuScene(Engine::Scene& scene, GameContext& context) {
    Engine::GameObject* root = scene.CreateRoot("MainMenuCanvas");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>();

    Engine::GameObject* background = Engine::GameObject::Create("Background", root);
    background->Rect().Stretch();
    auto* gradient = background->AddComponent<Art::Gradient>();
    gradient->stops = {Engine::Color::Rgb(0x1d0f52), Engine::Color::Rgb(0x3b1782),
                       Engine::Color::Rgb(0x160a3d)};
    // The gradient stretches over the whole canvas, so it is kept out of pointer hits and cannot
    // take touches meant for something else.
    gradient->raycastTarget = false;

    Engine::GameObject* name = Engine::GameObject::Create("AppName", root);
    name->Rect().Center({600, 160});
    auto* label = name->AddComponent<Engine::Label>();
    label->SetText("Ludo");
    label->fontSize = 120;
    label->bold = true;
    label->color = Engine::Color::White();
    label->outlineColor = Engine::Color::Rgb(0x12062e);
    label->outlineWidth = 6;

    UI::AttachBackKeyHandler(root);
    Lobby::HomeScreen* home =
        Lobby::BuildHomeScreen(scene, context.wallet, context.match, context.session, context.rest);
    home->signIn = &context.signIn;
    home->popup = context.overlays.popup;
    home->socket = context.socket;
    // The struct is const, but its members are pointers, so the components behind them can still
    // be filled in below.
    const Account::AccountScreens account =
        Account::BuildLoginPage(scene, context.settings, context.signIn, context.session, context.localizer);
    account.login->rest = context.rest;
    account.enterOtp->rest = context.rest;
    Account::ServerNotices* notices = Account::BuildServerNotices(scene);
    notices->openUrl = context.openUrl;
    notices->storeUrl = context.storeUrl;
    account.terms->openUrl = context.openUrl;
    const Lobby::JoinPages joins =
        Lobby::BuildJoinPages(scene, context.match, context.overlays, context.audio, home->joinEvents,
                              context.socket, context.rest);
    // Links between components are stored as Engine::Ref, which can be tested for a component that
    // is gone; the raw pointers from the builders are used directly only inside this call.
    home->joinPopup = Engine::Ref<Lobby::JoinLeagueConfirmationPopup>(joins.confirmation);
    home->registration = Engine::Ref<Lobby::TournamentRegistration>(joins.registration);
    joins.matchStart->sceneSwitcher = context.sceneSwitcher;
    GamePlay::BuildGameStartsInPanel(scene, context.match)->sceneSwitcher = context.sceneSwitcher;
    Lobby::TournamentTutorial* tutorial = Lobby::BuildTournamentTutorial(scene);
    tutorial->overlays = context.overlays;
    home->tutorialPage = Engine::Ref<UI::Page>(tutorial);
    Lobby::BuildBonusPage(scene);
    // BuildReferScreen takes a finished object instead of the scene, so the root, its size and its
    // canvas have to be made here first.
    Engine::GameObject* refer = scene.CreateRoot("ReferPage");
    refer->Rect().Stretch();
    // Over the lobby and its account button, under the popups.
    refer->AddComponent<Engine::Canvas>()->sortingOrder = 20;
    home->referPage = Engine::Ref<UI::Page>(Profile::BuildReferScreen(refer));
    // These six records go through the constructor. Socket, rest, overlays and the other fields
    // are set afterwards, so the constructor must not rely on them.
    auto* manager =
        scene.CreateRoot("MainMenuManager")
            ->AddComponent<Lobby::MainMenuManager>(context.settings, context.wallet, context.lobbyProgress,
                                                   context.signIn, context.match, context.session);
    manager->homeScreen = Engine::Ref<Lobby::HomeScreen>(home);
    manager->socket = context.socket;
    manager->rest = context.rest;
    manager->notices = Engine::Ref<Account::ServerNotices>(notices);
    manager->loginPage = Engine::Ref<Account::LoginScreenController>(account.login);
    manager->accountInUsePopup = Engine::Ref<Account::AccountInUsePopup>(account.accountInUse);
    manager->overlays = context.overlays;
    manager->audio = context.audio;
    manager->reachability = context.reachability;
    // An empty version leaves the value the manager already holds.
    if (!context.appVersion.empty()) manager->appVersion = context.appVersion;
    // The links back to the manager can only be made now, since the home and join pages existed
    // before it did.
    home->mainMenu = Engine::Ref<Lobby::MainMenuManager>(manager);
    joins.matchStart->mainMenu = Engine::Ref<Lobby::MainMenuManager>(manager);
    joins.confirmation->mainMenu = Engine::Ref<Lobby::MainMenuManager>(manager);
    joins.registration->mainMenu = Engine::Ref<Lobby::MainMenuManager>(manager);
    account.ConnectHome(Engine::Ref<Account::HomeLink>(manager));
}

}  // namespace Zorvik::Scenes
