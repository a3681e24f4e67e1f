#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "ui/Page.h"

namespace Zorvik::Profile {

// Invites friends with the app's store link: to WhatsApp, Facebook or Instagram, through the share
// sheet, or by copying it. Pushed from the home screen: PageStacker::AddPage<Profile::ReferScreen>().
class ReferScreen : public UI::Page {
public:
    std::string referLink;
    Engine::Ref<Engine::Label> referLinkText;
    Engine::Ref<Engine::GameObject> linkCopied;

    // The store page of the running platform; the desktop stands in for Android, as everywhere.
    static std::string StoreLink(bool android = true);

    void OnFacebookShareClicked();
    void OnWhatsappShareClicked();
    void OnInstagramShareClicked();
    void OnShareClicked();
    void OnCopyLinkClicked();
    void OnBackClicked();

    static void TriggerClickOnFacebookEvent();
    static void TriggerClickOnWhatsappEvent();
    static void TriggerClickOnOtherEvent();
    static void TriggerCopyLinkEvent();
    static void TriggerClickOnLinkEvent();

    void OnPageOpened() override;

protected:
    void Start() override;
    void OnEnable() override;
};

// Root "ReferScreen" under parent with its hidden panel:
//   ReferScreen/Panel/{Header/{BackButton, Title}, Hero, Subtitle, LinkCard/{Heading, Link, CopyLinkButton},
//   LinkCopied, ShareVia, Apps/{WhatsappShareButton, FacebookShareButton, InstagramShareButton, ShareButton},
//   Steps}
ReferScreen* BuildReferScreen(Engine::GameObject* parent);

}  // namespace Zorvik::Profile
