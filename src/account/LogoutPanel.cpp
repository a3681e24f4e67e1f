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

namespace Zorvik::UI::MainMenu {

using Constants::LoginType;
using Constants::PlayerPrefsConstants;

bool LogoutPanel::Open() {
    LogoutPanel* panel = Instance();
    if (!panel) return false;
    Utility::PageStacker::AddPage(panel);
    return true;
}

void LogoutPanel::Awake() {
    BindClick(yesButton, this, &LogoutPanel::OnYesButtonClicked);
    BindClick(closeButton, this, &LogoutPanel::OnCloseClicked);
    BindClick(linkPhoneButton, this, &LogoutPanel::OnLinkPhoneClicked);
    BindClick(linkGoogleButton, this, &LogoutPanel::OnLinkGoogleClicked);
}

void LogoutPanel::OnPageOpened() {
    const bool guest = Account::LoginSession::StoredInt(PlayerPrefsConstants::LOGININ_TYPE) ==
                       static_cast<int>(LoginType::Guest);
    if (linkGroup) linkGroup->SetActive(guest);
    Page::OnPageOpened();
}

void LogoutPanel::OnYesButtonClicked() {
    Account::HomeLink* lobby = home.Get();
    Utility::PageStacker::RemovePage(this);
    if (!lobby) return;
    Account::LoginSession::ShowOverlay();
    lobby->RequestUserLogout(
        // The records outlive the panel, which a scene switch may destroy before the answer.
        [settings = &settings_, signIn = &signIn_,
         session = &session_](const Networking::Data::EmptyEventData& data) {
            Engine::Log::Info("Response on Success : ", data.infoMessage);
            Account::LoginSession::ClearData(*settings, *signIn, *session);
        },
        [](const Networking::Data::EmptyEventData& data) {
            Engine::Log::Info("Response on Failure : ", data.infoMessage);
            Account::LoginSession::HideOverlay();
        });
}

void LogoutPanel::OnCloseClicked() { Utility::PageStacker::RemovePage(this); }

void LogoutPanel::OnLinkPhoneClicked() {
    Utility::PageStacker::RemovePage(this);
    LoginScreenController::StartLinking(LoginType::PhoneNumber);
}

void LogoutPanel::OnLinkGoogleClicked() {
    Utility::PageStacker::RemovePage(this);
    LoginScreenController::StartLinking(LoginType::Google);
}

namespace {

// A tap on the player's picture in the home header opens the panel; shown only while the home page shows
// with no page over it. <scene>/AccountEntry/AccountButton
class AccountEntry : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> button;
    Engine::Ref<LogoutPanel> panel;

protected:
    void Update() override {
        const Account::HomeLink* link = panel ? panel->home.Get() : nullptr;
        const Utility::Page* home = link ? link->HomePage() : nullptr;
        const Utility::Page* top = Utility::PageStacker::CurrentPage();
        const bool shown = home && home->IsActive() && (!top || top == home);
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
    face->color = Engine::Color::Clear();
    face->raycastTarget = true;
    object->AddComponent<Engine::Button>()->onClick.Add([] { LogoutPanel::Open(); });
    object->SetActive(false);
    auto* entry = root->AddComponent<AccountEntry>();
    entry->button = Engine::Ref<Engine::GameObject>(object);
    entry->panel = Engine::Ref<LogoutPanel>(panel);
}

}  // namespace

LogoutPanel* BuildLogoutPanel(Engine::Scene& scene, Common::PlayerSettings& settings,
                              Account::SignInForm& signIn, Common::Session& session) {
    const Engine::BuildScope scope;
    const PopupArt::Frame frame =
        Account::BuildModal(scene, "LogoutPanel", "ACCOUNT_TITLE", "LOGOUT_QUESTION", {620, 780});
    frame.text->gameObject()->Rect().Center({540, 110}, {0, -255});
    auto* panel = frame.root->Parent()->AddComponent<LogoutPanel>(settings, signIn, session);
    panel->panelRoot = frame.root;
    panel->shouldHidePreviousPanel = false;
    panel->yesButton = Account::BuildLocalizedButton(frame.panel, "YesButton", "LOGOUT", PopupArt::Red,
                                                     {-140, -135}, {260, 90});
    panel->closeButton = Account::BuildLocalizedButton(frame.panel, "CloseButton", "CLOSE_BUTTON",
                                                       PopupArt::Blue, {140, -135}, {260, 90});

    Engine::GameObject* group = Engine::GameObject::Create("LinkGroup", frame.panel);
    group->Rect().Center({580, 780});
    AddDecor(group, "Divider", {520, 3}, {0, -45}, Engine::Color::Rgb(0xe2d9f7));
    Account::Localize(AddText(group, "LinkText", "", {540, 110}, {0, 40}, 30, PopupArt::Body, false),
                      "LINK_GUEST_TEXT");
    panel->linkPhoneButton = Account::BuildLocalizedButton(group, "LinkPhoneButton", "LINK_PHONE",
                                                           PopupArt::Green, {0, 165}, {460, 90});
    panel->linkGoogleButton = Account::BuildLocalizedButton(group, "LinkGoogleButton", "LINK_GOOGLE",
                                                            PopupArt::Blue, {0, 280}, {460, 90});
    panel->linkGroup = Engine::Ref<Engine::GameObject>(group);
    LogoutPanel::instance = Engine::Ref<LogoutPanel>(panel);
    BuildAccountEntry(scene, panel);
    return panel;
}

}  // namespace Zorvik::UI::MainMenu
