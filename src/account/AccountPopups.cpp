/*
 * Runs the two popups that interrupt a sign-in and lets the player push it through as a forced
 * login. Both work on the one SignInForm they were built with, whose current handler is the
 * attempt to repeat. Opening hides the busy overlay so the buttons can be used; confirming removes
 * the page, shows the splash and resends. The form must outlive the popups, since they hold it by
 * reference.
 */
#include "account/AccountPopups.h"

#include "account/AccountArt.h"
#include "account/LoginHandler.h"
#include "account/LoginSession.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "ui/BindClick.h"
#include "ui/PageStacker.h"

namespace Zorvik::Account {

namespace {

void ShowSplash(const UI::Overlays& overlays) {
    if (overlays.loading) overlays.loading->SetSplashScreen(true, false);
}

// Sends the current attempt again as a forced login; without one the player is back at the choices.
void ResendForced(const SignInForm& signIn) {
    // The local copy keeps this call on one handler, even if the form's handler is replaced while
    // the splash is being shown.
    const auto handler = signIn.currentLoginHandler;
    if (!handler) {
        Engine::Log::Warning("No login to resend");
        LoginSession::HideOverlay(signIn.overlays);
        return;
    }
    ShowSplash(signIn.overlays);
    handler->SendLoginRequest(true);
}

// The page component and its visible panel are separate objects: the page controls the inner frame
// through panelRoot. The page underneath is not asked to hide, because a modal appears on top of
// it.
UI::Page* Modal(UI::Page* page, const UI::Frame& frame) {
    page->panelRoot = frame.root;
    page->shouldHidePreviousPanel = false;
    return page;
}

}  // namespace

void AccountInUsePopup::Open() { UI::PageStacker::AddPage(this); }

void AccountInUsePopup::Awake() { BindClick(logoutButton, this, &AccountInUsePopup::OnLogoutClicked); }

void AccountInUsePopup::OnPageOpened() {
    // Set on each opening, before the base class runs, so the player can leave only through the
    // button.
    allowBackButton = false;
    LoginSession::HideOverlay(signIn_.overlays);
    Page::OnPageOpened();
}

void AccountInUsePopup::OnLogoutClicked() {
    UI::PageStacker::RemovePage(this);
    ResendForced(signIn_);
}

void DataSyncPopup::Open() { UI::PageStacker::AddPage(this); }

void DataSyncPopup::Awake() {
    BindClick(logoutButton, this, &DataSyncPopup::OnLogoutClicked);
    BindClick(closeButton, this, &DataSyncPopup::OnCloseClicked);
}

void DataSyncPopup::OnPageOpened() {
    LoginSession::HideOverlay(signIn_.overlays);
    Page::OnPageOpened();
}

void DataSyncPopup::OnLogoutClicked() {
    UI::PageStacker::RemovePage(this);
    // Has to be set before the resend, so that the forced request can go out as a link of type 1.
    signIn_.linkType = 1;
    ResendForced(signIn_);
}

void DataSyncPopup::OnCloseClicked() {
    // Both link marks are cleared, so a later sign-in from this form does not inherit them from
    // the declined attempt.
    signIn_.isDataSync = false;
    signIn_.linkType = 0;
    UI::PageStacker::RemovePage(this);
    if (home) home->OpenHomePage();
}

AccountInUsePopup* BuildAccountInUsePopup(Engine::Scene& scene, SignInForm& signIn) {
    // The scope spans the whole build because Awake binds logoutButton, which is filled in only
    // after AddComponent has returned.
    const Engine::BuildScope scope;
    const UI::Frame frame =
        BuildModal(scene, "AccountInUsePopup", "ACCOUNT_IN_USE_TITLE", "ACCOUNT_IN_USE_TEXT");
    // The component goes on the canvas root, not on the frame, because the frame starts hidden and
    // is what the page shows and hides.
    auto* popup = frame.root->Parent()->AddComponent<AccountInUsePopup>(signIn);
    Modal(popup, frame);
    popup->logoutButton =
        BuildLocalizedButton(frame.panel, "LogoutButton", "LOGIN_HERE", UI::Green, {0, 150}, {360, 96});
    return popup;
}

DataSyncPopup* BuildDataSyncPopup(Engine::Scene& scene, SignInForm& signIn) {
    const Engine::BuildScope scope;
    const UI::Frame frame =
        BuildModal(scene, "DataSyncPopup", "DATA_SYNC_TITLE", "DATA_SYNC_TEXT", {600, 480});
    auto* popup = frame.root->Parent()->AddComponent<DataSyncPopup>(signIn);
    Modal(popup, frame);
    // The two buttons sit side by side: 260 wide and centred at -140 and 140, they span -270 to
    // -10 and 10 to 270, which leaves a gap of 20 and margins of 30 in the 600-wide panel.
    popup->logoutButton = BuildLocalizedButton(frame.panel, "LogoutButton", "SWITCH_ACCOUNT", UI::Green,
                                               {-140, 160}, {260, 96});
    popup->closeButton =
        BuildLocalizedButton(frame.panel, "CloseButton", "KEEP_GUEST", UI::Red, {140, 160}, {260, 96});
    return popup;
}

}  // namespace Zorvik::Account
