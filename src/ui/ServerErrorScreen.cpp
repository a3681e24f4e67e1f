/*
 * Presents server errors and the lost connection as two popups, of which each show call leaves at
 * most one visible. An unread error is remembered in errorAwaitingOk_, so it returns after the
 * connection popup has covered it. The OK buttons share one handler, which closes both popups and
 * carries out a scene change stored with the error. One instance is kept across scene loads.
 */
#include "ui/ServerErrorScreen.h"

#include "core/PlayerPrefsConstants.h"
#include "core/SceneSwitcher.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "l10n/LocalizationConstants.h"
#include "ui/HasOtherLive.h"

namespace Zorvik::UI {

void ServerErrorScreen::Awake() {
    if (HasOtherLive(this)) {
        // Destruction may not be immediate, so the flag keeps OnEnable from subscribing a
        // duplicate to the buttons.
        isDuplicate_ = true;
        Engine::Destroy(gameObject());
        return;
    }
    Engine::Engine::Current().Scenes().DontDestroyOnLoad(gameObject());
    charReplacer_.LoadAttributes();
}

void ServerErrorScreen::OnEnable() {
    if (isDuplicate_) return;
    // Captured in place of a bare this, so a click that arrives after the screen is gone does
    // nothing.
    const Engine::Ref<ServerErrorScreen> self(this);
    const auto onOk = [self] {
        if (self) self->OnOkButtonClicked();
    };
    if (okButton) okToken_ = okButton->OnClick.Add(onOk);
    if (serverOkButton) serverOkToken_ = serverOkButton->OnClick.Add(onOk);
}

void ServerErrorScreen::OnDisable() {
    if (okButton) okButton->OnClick.Remove(okToken_);
    if (serverOkButton) serverOkButton->OnClick.Remove(serverOkToken_);
    okToken_ = serverOkToken_ = 0;
}

void ServerErrorScreen::ShowServerErrorPopup(const std::string& text, bool changeScene, int index) {
    LocaliseFrames();
    if (errorMessage) errorMessage->SetText(text);
    SetInternetShown(false);
    SetErrorShown(true);
    errorAwaitingOk_ = true;
    // A later error replaces the text and the scene change of one not yet dismissed.
    shouldChangeScene = changeScene;
    sceneIndex = index;
}

void ServerErrorScreen::ShowNoInternetPopup(bool isOn) {
    // Read before the popups are switched below, as it needs the old state. Repeated calls with
    // false do not count as a return of the connection.
    const bool connectionBack = !isOn && IsInternetPopupShowing();
    // Hiding the connection popup must not take an unread error, and its scene change, with it.
    SetErrorShown(!isOn && errorAwaitingOk_);
    SetInternetShown(isOn);
    LocaliseFrames();
    Localise(message, Localization::LocalizationConstants::NO_INTERNET_ENGLISH,
             Localization::LocalizationConstants::NO_INTERNET_HINDI);
    // While the connection is lost there is nothing to confirm, so the dots take the button's
    // place.
    if (okButton) okButton->gameObject()->SetActive(!isOn);
    if (waitingIndicator) waitingIndicator->SetActive(isOn);
    // Only a connection that came back is news to the check; otherwise its own waits run it again.
    if (connectionBack && !(startupCheckPassed && startupCheckPassed())) OnStartupCheckRequested.Invoke();
}

void ServerErrorScreen::OnOkButtonClicked() {
    SetErrorShown(false);
    SetInternetShown(false);
    errorAwaitingOk_ = false;
    if (!shouldChangeScene) return;
    // Cleared before loading, so another tap cannot start the same change twice.
    shouldChangeScene = false;
    // Stored before the load starts, so the next scene finds it set.
    Core::SecuredPlayerPrefs::SetInt(Core::PlayerPrefsConstants::IS_COMING_FROM_GAMEPLAY_SCENE, 1);
    if (!sceneSwitcher) {
        Engine::Log::Warning("no scene switcher for the scene change after a server error");
        return;
    }
    sceneSwitcher->LoadSceneAt(sceneIndex, Engine::LoadSceneMode::Additive);
}

void ServerErrorScreen::Localise(const Engine::Ref<Engine::Label>& label, const char* english,
                                 const char* hindi) const {
    // The replacer gets its data in Awake, so that must have run before a popup is shown.
    if (label)
        label->SetText(
            charReplacer_.UpdateHindiText(Localization::LocalizationConstants::Pick(english, hindi)));
}

void ServerErrorScreen::LocaliseFrames() const {
    using Localization::LocalizationConstants;
    Localise(errorTitle, LocalizationConstants::ERROR_ENGLISH, LocalizationConstants::ERROR_HINDI);
    Localise(internetTitle, InternetTitleEnglish, InternetTitleHindi);
    // Goes over addresses, so the label references are not copied.
    for (const auto* caption : {&okLabel, &serverOkLabel})
        Localise(*caption, LocalizationConstants::OKAY_ENGLISH, LocalizationConstants::OKAY_HINDI);
}

void ServerErrorScreen::SetErrorShown(bool shown) {
    if (errorPopup) errorPopup->SetActive(shown);
}

void ServerErrorScreen::SetInternetShown(bool shown) {
    // The flag follows the request even when there is no popup object.
    isPopupEnabled = shown;
    if (internetPopup) internetPopup->SetActive(shown);
}

}  // namespace Zorvik::UI
