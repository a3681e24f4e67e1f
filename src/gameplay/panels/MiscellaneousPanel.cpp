/*
 * Shows short notices over the match and turns the back key and the chat button into page changes.
 * The toast listener is added when the panel awakes and removed when it is destroyed, not on each
 * open and close. Each notice restarts one shared hide timer.
 */
#include "gameplay/panels/MiscellaneousPanel.h"

#include "engine/Input.h"
#include "gameplay/chat/EmojisAndTauntMessages.h"
#include "gameplay/dice/PublisherEvent.h"
#include "gameplay/panels/GameTimerController.h"
#include "gameplay/panels/PanelHelpers.h"
#include "gameplay/panels/SideMenuGameplayScreenController.h"
#include "ui/PageStacker.h"

namespace Zorvik::GamePlay {

void MiscellaneousPanel::Awake() {
    if (buildVersionText) buildVersionText->gameObject()->SetActive(false);
    const Engine::Ref<MiscellaneousPanel> self(this);
    if (events)
        toastToken_ = events->OnSetToastMessage.Add([self](const std::string& text) {
            if (MiscellaneousPanel* live = self.Get()) live->SetToastMessage(text);
        });
    if (chatButton)
        chatButton->OnClick.Add([self] {
            if (MiscellaneousPanel* live = self.Get()) live->OnChatClicked();
        });
}

void MiscellaneousPanel::OnDestroy() {
    if (events) events->OnSetToastMessage.Remove(toastToken_);
    toastHide_.Kill();
}

void MiscellaneousPanel::Start() {
    if (buildVersionText) buildVersionText->SetText(BuildVersion);
}

void MiscellaneousPanel::Update() {
    // Polled each frame, but ignored while the overlay is inactive, so the key then neither closes
    // nor opens a page here.
    if (IsActive() && Engine::Input::GetKeyDown(Engine::Key::Back)) OnBackKey();
}

void MiscellaneousPanel::OnBackKey() {
    if (UI::Page* current = UI::PageStacker::CurrentPage()) {
        UI::PageStacker::RemovePage(current);
        return;
    }
    UI::PageStacker::AddPage<SideMenuGameplayScreenController>();
}

void MiscellaneousPanel::SetToastMessage(const std::string& text) {
    Engine::GameObject* shown = toast.Get();
    if (!shown) return;
    if (toastText) toastText->SetText(text);
    shown->SetActive(true);
    // Without this, a notice 1.5 s after another would vanish after 0.5 s, when the first one's 2
    // s run out.
    toastHide_.Kill();
    const Engine::Ref<Engine::GameObject> target(shown);
    toastHide_ = Engine::Tween::DelayedCall(
        ToastSeconds,
        [target] {
            if (Engine::GameObject* live = target.Get()) live->SetActive(false);
        },
        shown);
}

void MiscellaneousPanel::OnChatClicked() { UI::PageStacker::AddPage<EmojisAndTauntMessages>(); }

void MiscellaneousPanel::OnPageClosed() {
    Page::OnPageClosed();
    // The side menu and the leave popup must not outlast the overlay; CloseIfOpen skips the one
    // that is not open.
    CloseIfOpen<SideMenuGameplayScreenController>();
    CloseIfOpen<LeaveGamePopup>();
}

}  // namespace Zorvik::GamePlay
