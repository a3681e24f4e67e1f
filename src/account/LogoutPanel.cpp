/*
 * Runs the account panel and its entry button on the home page, and builds both. The entry checks
 * the page stack on every update and opens the panel when tapped; as the panel opens, the stored
 * login type decides whether the linking part shows. Each panel button takes the panel off the
 * stack, and the work then goes on elsewhere: logout to the lobby, linking to the login page. The
 * local session is cleared only when the logout request reports success.
 */
#include "account/LogoutPanel.h"

#include "account/AccountArt.h"
#include "account/LoginScreenController.h"
#include "account/LoginSession.h"
#include "core/Enums.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "ui/BindClick.h"
#include "ui/Decor.h"
#include "ui/PageStacker.h"

namespace Zorvik::Account {

using Core::LoginType;
using Core::PlayerPrefsConstants;

void LogoutPanel::Open() { UI::PageStacker::AddPage(this); }

// Binds the buttons held in the fields, so the builder must have filled them before this runs.
void LogoutPanel::Awake() {
    BindClick(yesButton, this, &LogoutPanel::OnYesButtonClicked);
    BindClick(closeButton, this, &LogoutPanel::OnCloseClicked);
    BindClick(linkPhoneButton, this, &LogoutPanel::OnLinkPhoneClicked);
    BindClick(linkGoogleButton, this, &LogoutPanel::OnLinkGoogleClicked);
}

void LogoutPanel::OnPageOpened() {
    // An absent login type gives an empty optional, which equals no number, so a player without a
    // stored type is not taken for a guest.
    const bool guest =
        LoginSession::StoredInt(PlayerPrefsConstants::LOGININ_TYPE) == static_cast<int>(LoginType::Guest);
    if (linkGroup) linkGroup->SetActive(guest);
    Page::OnPageOpened();
}

void LogoutPanel::OnYesButtonClicked() {
    HomeLink* lobby = home.Get();
    UI::PageStacker::RemovePage(this);
    // Without a lobby the tap only closes the panel. The overlay goes on after this check, so it
    // cannot stay up with no request running.
    if (!lobby) return;
    LoginSession::ShowOverlay(signIn_.overlays);
    lobby->RequestUserLogout(
        // The records outlive the panel, which a scene switch may destroy before the answer.
        [settings = &settings_, signIn = &signIn_,
         session = &session_](const Networking::EmptyEventData& data) {
            Engine::Log::Info("Response on Success : ", data.infoMessage);
            // ClearData hides the overlay itself, so this path needs no hide of its own.
            LoginSession::ClearData(*settings, *signIn, *session);
        },
        [overlays = signIn_.overlays](const Networking::EmptyEventData& data) {
            Engine::Log::Info("Response on Failure : ", data.infoMessage);
            // A failed logout keeps the login as it was. The callback holds its own copy of the
            // overlays, so it does not need the panel any more.
            LoginSession::HideOverlay(overlays);
        });
}

void LogoutPanel::OnCloseClicked() { UI::PageStacker::RemovePage(this); }

void LogoutPanel::OnLinkPhoneClicked() {
    UI::PageStacker::RemovePage(this);
    // The panel is already off the stack when the linking starts. Without a login page the tap
    // only closes the panel.
    if (loginPage) loginPage->StartLinking(LoginType::PhoneNumber);
}

void LogoutPanel::OnLinkGoogleClicked() {
    UI::PageStacker::RemovePage(this);
    if (loginPage) loginPage->StartLinking(LoginType::Google);
}

namespace {

// A tap on the player's picture in the home header opens the panel; shown only while the home page shows
// with no page over it. <scene>/AccountEntry/AccountButton
class AccountEntry : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> button;
    Engine::Ref<LogoutPanel> panel;

protected:
    // A missing panel, lobby or home page ends as null and so as hidden. With the home page
    // active, an empty stack or the home page on top shows the button; the account panel on top
    // hides it until that panel closes.
    void Update() override {
        const HomeLink* link = panel ? panel->home.Get() : nullptr;
        const UI::Page* home = link ? link->HomePage() : nullptr;
        const UI::Page* top = UI::PageStacker::CurrentPage();
        const bool shown = home && home->IsActive() && (!top || top == home);
        // Acts only when the state differs, so the object is not switched on every update.
        if (button && button->ActiveSelf() != shown) button->SetActive(shown);
    }
};

constexpr int AccountEntrySortingOrder = 11;

void BuildAccountEntry(Engine::Scene& scene, LogoutPanel* panel) {
    Engine::GameObject* root = scene.CreateRoot("AccountEntry");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = AccountEntrySortingOrder;
    Engine::GameObject* object = Engine::GameObject::Create("AccountButton", root);
    object->Rect().Anchor({0, 0}, {96, 96}, {22, 27});
    auto* face = object->AddComponent<Engine::Image>();
    face->shape = Engine::ImageShape::Circle;
    // The face is clear but still takes taps: it is just a round hit area over the picture.
    face->color = Engine::Color::Clear();
    face->raycastTarget = true;
    // The Ref is checked at the tap, because the panel may be gone by then.
    object->AddComponent<Engine::Button>()->OnClick.Add([panel = Engine::Ref<LogoutPanel>(panel)] {
        if (panel) panel->Open();
    });
    object->SetActive(false);
    // The component sits on the root, not on the button, so hiding the button does not switch off
    // the Update that has to show it again.
    auto* entry = root->AddComponent<AccountEntry>();
    entry->button = Engine::Ref<Engine::GameObject>(object);
    entry->panel = Engine::Ref<LogoutPanel>(panel);
}

}  // namespace

LogoutPanel* BuildLogoutPanel(Engine::Scene& scene, Core::PlayerSettings& settings, SignInForm& signIn,
                              Core::Session& session) {
    const Engine::BuildScope scope;
    const UI::Frame frame = BuildModal(scene, "LogoutPanel", "ACCOUNT_TITLE", "LOGOUT_QUESTION", {620, 780});
    frame.text->gameObject()->Rect().Center({540, 110}, {0, -255});
    auto* panel = frame.root->Parent()->AddComponent<LogoutPanel>(settings, signIn, session);
    panel->panelRoot = frame.root;
    panel->shouldHidePreviousPanel = false;
    // Centres 140 to each side and a width of 260 put the two buttons at -270 to -10 and 10 to
    // 270: a gap of 20, inside the 620 wide panel.
    panel->yesButton =
        BuildLocalizedButton(frame.panel, "YesButton", "LOGOUT", UI::Red, {-140, -135}, {260, 90});
    panel->closeButton =
        BuildLocalizedButton(frame.panel, "CloseButton", "CLOSE_BUTTON", UI::Blue, {140, -135}, {260, 90});

    // One parent for the divider, the text and both link buttons, so the single SetActive in
    // OnPageOpened shows or hides them together.
    Engine::GameObject* group = Engine::GameObject::Create("LinkGroup", frame.panel);
    group->Rect().Center({580, 780});
    UI::AddDecor(group, "Divider", {520, 3}, {0, -45}, Engine::Color::Rgb(0xe2d9f7));
    Localize(UI::AddText(group, "LinkText", "", {540, 110}, {0, 40}, 30, UI::Body, false), "LINK_GUEST_TEXT");
    panel->linkPhoneButton =
        BuildLocalizedButton(group, "LinkPhoneButton", "LINK_PHONE", UI::Green, {0, 165}, {460, 90});
    panel->linkGoogleButton =
        BuildLocalizedButton(group, "LinkGoogleButton", "LINK_GOOGLE", UI::Blue, {0, 280}, {460, 90});
    panel->linkGroup = Engine::Ref<Engine::GameObject>(group);
    BuildAccountEntry(scene, panel);
    return panel;
}

}  // namespace Zorvik::Account
