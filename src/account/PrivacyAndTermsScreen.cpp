/*
 * Asks the player to accept the privacy policy and terms, and remembers the answer under one
 * stored key. OpenIfNeeded checks that key and puts the page on the page stacker; the socket
 * manager's Close event runs the same check again. Accepting writes the key, covers the page with
 * a splash while a bar fills, then removes the page and raises the callback. The builder creates
 * the objects, wires the page's references to them and leaves the root inactive.
 */
#include "account/PrivacyAndTermsScreen.h"

#include "account/AccountArt.h"
#include "analytics/AnalyticsEventsManager.h"
#include "core/DeploymentSettings.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Graphic.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "net/WSSocketManager.h"
#include "ui/BindClick.h"
#include "ui/Decor.h"
#include "ui/PageStacker.h"

namespace Zorvik::Account {

namespace {

using Core::PlayerPrefsConstants;
using Engine::Color;
using Engine::GameObject;

constexpr int SortingOrder = 25;

// The paths begin with a slash and are appended as they are, so the configured site address should
// not end in one. The address is logged even when no opener is set; calling an empty std::function
// would throw, hence the test.
void OpenSitePage(const std::function<void(const std::string&)>& openUrl, const char* path) {
    const std::string url = Core::DeploymentSettings::Current().links.websiteUrl + path;
    Engine::Log::Info("Opening ", url);
    if (openUrl) openUrl(url);
}

}  // namespace

// Only the presence of the key counts, not its value: a stored 0 would also read as accepted.
bool PrivacyAndTermsScreen::IsAccepted() {
    return Core::SecuredPlayerPrefs::HasKey(PlayerPrefsConstants::PRIVACY_AND_TERMS_SCREEN);
}

bool PrivacyAndTermsScreen::OpenIfNeeded() {
    if (IsAccepted()) return false;
    UI::PageStacker::AddPage(this);
    return true;
}

void PrivacyAndTermsScreen::Awake() {
    BindClick(privacyButton, this, &PrivacyAndTermsScreen::OnPrivacyClicked);
    BindClick(termsButton, this, &PrivacyAndTermsScreen::OnTermsClicked);
    BindClick(acceptButton, this, &PrivacyAndTermsScreen::OnAcceptClicked);
    // The handler captures a reference it can test, not a bare this, because the event belongs to
    // the socket manager and not to the page. The token is kept so that OnDestroy can take the
    // handler off again.
    const Engine::Ref<PrivacyAndTermsScreen> self(this);
    closeToken_ = Networking::WSSocketManager::Close.Add([self] {
        if (self) self->OpenIfNeeded();
    });
}

void PrivacyAndTermsScreen::OnDestroy() { Networking::WSSocketManager::Close.Remove(closeToken_); }

void PrivacyAndTermsScreen::OnPrivacyClicked() { OpenSitePage(openUrl, PrivacyPath); }

void PrivacyAndTermsScreen::OnTermsClicked() { OpenSitePage(openUrl, TermsPath); }

void PrivacyAndTermsScreen::OnAcceptClicked() {
    // The flag stays set until FinishAccept clears it, so further taps during that second neither
    // send the analytics event again nor start a second routine.
    if (accepting_) return;
    accepting_ = true;
    // Stored before the wait, so IsAccepted is already true while the splash is up and a Close
    // event in that second does not add the page again.
    Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::PRIVACY_AND_TERMS_SCREEN, 1);
    Engine::Log::Info("Privacy policy and terms accepted");
    Analytics::AnalyticsEventsManager::TriggerPolicyAndTermsEvent();
    if (splash) splash->SetActive(true);
    if (progressBar) {
        progressBar->fillAmount = 0;
        Engine::Tween::Fill(progressBar.Get(), AcceptFill, AcceptSeconds);
    }
    StartRoutine(FinishAccept());
}

// Waits for the same AcceptSeconds the bar's tween was given, so the two end together. Bar, splash
// and guard are put back before the page is removed, which leaves it ready to open afresh; the
// callback comes last.
Engine::Routine PrivacyAndTermsScreen::FinishAccept() {
    co_await Engine::Seconds{AcceptSeconds};
    if (progressBar) progressBar->fillAmount = 0;
    if (splash) splash->SetActive(false);
    accepting_ = false;
    UI::PageStacker::RemovePage(this);
    if (onAccepted) onAccepted();
}

PrivacyAndTermsScreen* BuildPrivacyAndTermsScreen(Engine::Scene& scene) {
    // Named so that it lives until the builder returns; an unnamed temporary would end on this
    // very line.
    const Engine::BuildScope scope;
    GameObject* root = scene.CreateRoot("PrivacyAndTermsScreen");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = SortingOrder;
    root->AddComponent<Engine::Image>()->color = Color::Rgb(0x2a1370);
    UI::AddDecor(root, "Glow", {900, 900}, {0, -520}, Color::Rgb(0x5b2bd1, 0.5f), Engine::ImageShape::Circle,
                 0);
    UI::AddDecor(root, "Badge", {220, 220}, {0, -360}, UI::Gold, Engine::ImageShape::Circle, 0);
    Engine::Image* sheet = UI::AddDecor(root, "Document", {104, 132}, {0, -360}, Color::White(),
                                        Engine::ImageShape::RoundedRect, 12);
    // The four lines sit at y -36, -12, 12 and 36. The last is 40 wide instead of 64 and moved by
    // -12, so its left edge stays at -32 like the others.
    for (int line = 0; line < 4; ++line)
        UI::AddDecor(sheet->gameObject(), "Line" + std::to_string(line + 1), {line == 3 ? 40.0f : 64.0f, 8},
                     {line == 3 ? -12.0f : 0.0f, -36.0f + 24.0f * static_cast<float>(line)},
                     Color::Rgb(0xb8aee0), Engine::ImageShape::RoundedRect, 4);
    UI::AddDecor(root, "Card", {640, 560}, {0, 120}, Color::Rgb(0xffffff, 0.12f),
                 Engine::ImageShape::RoundedRect, 40);
    Localize(UI::AddText(root, "Title", "", {600, 80}, {0, -120}, 46, Color::White(), true), "TERMS_TITLE");
    Localize(UI::AddText(root, "Text", "", {560, 200}, {0, 10}, 32, Color::Rgb(0xffffff, 0.85f), false),
             "TERMS_TEXT");
    auto* page = root->AddComponent<PrivacyAndTermsScreen>();
    // A first page, as the sign-in choices are: the back key over it asks to exit.
    page->isStackable = false;
    // At x -145 and 145 with a width of 270, the two buttons span -280 to -10 and 10 to 280, which
    // lines them up with the 560 wide accept button below.
    page->privacyButton =
        BuildLocalizedButton(root, "PrivacyButton", "PRIVACY_POLICY", UI::Blue, {-145, 170}, {270, 84});
    page->termsButton =
        BuildLocalizedButton(root, "TermsButton", "TERMS_AND_CONDITIONS", UI::Blue, {145, 170}, {270, 84});
    page->acceptButton =
        BuildLocalizedButton(root, "AcceptButton", "ACCEPT_AND_CONTINUE", UI::Green, {0, 320}, {560, 100});

    GameObject* splash = GameObject::Create("Splash", root);
    splash->Rect().Stretch();
    splash->AddComponent<Engine::Image>()->color = Color::Rgb(0x1d0f52);
    UI::AddText(splash, "Title", "LUDO", {640, 200}, {0, -120}, 150, UI::Gold, true)->outlineWidth = 8;
    UI::AddDecor(splash, "Bar", {520, 36}, {0, 160}, Color::Rgb(0xffffff, 0.2f),
                 Engine::ImageShape::RoundedRect, 18);
    // Same size and place as the bar behind it, so the fill amount reads directly as progress:
    // AcceptFill of 0.5 covers 260 of the 520 units.
    Engine::Image* fill =
        UI::AddDecor(splash, "Fill", {520, 36}, {0, 160}, UI::Gold, Engine::ImageShape::RoundedRect, 18);
    fill->fillMethod = Engine::FillMethod::Horizontal;
    fill->fillAmount = 0;
    splash->SetActive(false);
    page->splash = Engine::Ref<GameObject>(splash);
    page->progressBar = Engine::Ref<Engine::Image>(fill);
    root->SetActive(false);
    return page;
}

}  // namespace Zorvik::Account
