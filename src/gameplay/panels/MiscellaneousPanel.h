#pragma once

#include <string>

#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "ui/Page.h"

namespace Zorvik::GamePlay {

class GameTimerController;
class PublisherEvent;

// The in-match overlay: header with the match clock, the toast and the chat button. The back key
// closes the page on top, or opens the side menu when none is.
class MiscellaneousPanel : public UI::Page {
public:
    static constexpr float ToastSeconds = 2;
    static constexpr const char* BuildVersion = "01.00.93";

    Engine::Ref<Engine::GameObject> toast;
    Engine::Ref<Engine::Label> toastText;
    Engine::Ref<Engine::Label> buildVersionText;
    Engine::Ref<Engine::Button> chatButton;
    Engine::Ref<GameTimerController> gameTimerController;
    // The match's hub, whose notices the toast shows.
    Engine::Ref<PublisherEvent> events;

    void SetToastMessage(const std::string& text);
    void OnChatClicked();
    void OnPageClosed() override;
    // The back key, as the overlay handles it.
    void OnBackKey();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::EventToken toastToken_ = 0;
    Engine::TweenHandle toastHide_;
};

}  // namespace Zorvik::GamePlay
