/*
 * Builds the refer page in code and answers its buttons. BuildReferScreen creates the component
 * first, then the panel's sections, which bind their clicks to it and store in it the link label
 * and the copied notice. Start then fills the link and its label, and the share and copy handlers
 * pass that same link to NativeShareController. The click events sent from here are separate from
 * the one the share controller reports when the sheet answers.
 */
#include "profile/ReferScreen.h"

#include "analytics/AnalyticsConstants.h"
#include "analytics/AnalyticsManager.h"
#include "art/BoardArt.h"
#include "art/SplashArt.h"
#include "core/DeploymentSettings.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "l10n/BaseLocText.h"
#include "profile/NativeShareController.h"
#include "ui/BindClick.h"
#include "ui/CustomButton.h"
#include "ui/Decor.h"
#include "ui/PageStacker.h"
#include "ui/PopupArt.h"

namespace Zorvik::Profile {

namespace {

using C = Analytics::AnalyticsConstants;
using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::ImageShape;
using Engine::Label;
using Engine::Vec2;

constexpr Color Deep = Color::Rgb(0x1f0d52);
constexpr Color Violet = Color::Rgb(0x3b1a8f);
constexpr Color Cream = Color::Rgb(0xfff6dc);
constexpr Color Lavender = Color::Rgb(0xd9ccff);
constexpr Color Gold = UI::Gold;
constexpr Color Ink = UI::Ink;

// The event carries one parameter, the count key, whose value is the constant One turned into a
// string.
void SendClick(const char* eventName, const char* countKey) {
    Analytics::AnalyticsManager::CallEvent(eventName, {{countKey, std::string(C::One)}});
}

// The given text is what the label holds at first; the component gets the key and the label it
// belongs to. Returning the label lets callers style it in the same expression, as the title and
// the copy caption do.
Label* Localized(Label* label, const char* key) {
    auto* text = label->gameObject()->AddComponent<Localization::LocText>();
    text->key = key;
    text->text = label;
    return label;
}

// The handler is a template parameter so that any callable BindClick accepts can be passed on;
// here these are ReferScreen member functions. The border is derived from the face colour, 35% of
// the way to white, so a new button needs just one colour.
template <class Handler>
UI::CustomButton* MakeButton(GameObject* parent, const char* name, Vec2 size, Vec2 offset, Color color,
                             ImageShape shape, float radius, ReferScreen* screen, Handler handler) {
    GameObject* object = GameObject::Create(name, parent);
    object->Rect().Center(size, offset);
    auto* face = object->AddComponent<Image>();
    face->color = color;
    face->shape = shape;
    face->cornerRadius = radius;
    face->borderColor = Color::Lerp(color, Color::White(), 0.35f);
    face->borderWidth = 3;
    auto* button = object->AddComponent<UI::CustomButton>();
    UI::BindClick(Engine::Ref<Engine::Button>(button), screen, handler);
    return button;
}

// A round app button with its name under it; a glyph text inside unless glyph is null.
GameObject* AddAppButton(GameObject* apps, const char* name, const char* glyph, const char* captionKey,
                         const char* caption, Color color, float x, ReferScreen* screen,
                         void (ReferScreen::*handler)()) {
    UI::CustomButton* button =
        MakeButton(apps, name, {118, 118}, {x, -24}, color, ImageShape::Circle, 0, screen, handler);
    if (glyph) {
        Label* mark =
            UI::AddText(button->gameObject(), "Glyph", glyph, {110, 80}, {0, 0}, 52, Color::White(), true);
        mark->outlineColor = Color::Lerp(color, Color::Black(), 0.4f);
        mark->outlineWidth = 2;
    }
    // The caption hangs on the row, not on the button, so it is placed in the row's coordinates,
    // where y grows downwards. The button covers y -83 to 35 and the caption 44 to 84, which
    // leaves 9 units between them inside the row's half height of 100.
    Localized(UI::AddText(apps, std::string(name) + "Caption", caption, {160, 40}, {x, 64}, 26, Cream, true),
              captionKey);
    return button->gameObject();
}

// A camera outline: a rounded square with a lens and a flash dot.
void AddCameraGlyph(GameObject* button) {
    Image* body = UI::AddDecor(button, "Camera", {62, 62}, {}, Color::Clear(), ImageShape::RoundedRect, 18);
    body->borderColor = Color::White();
    body->borderWidth = 6;
    Image* lens = UI::AddDecor(button, "Lens", {28, 28}, {}, Color::Clear(), ImageShape::Circle);
    lens->borderColor = Color::White();
    lens->borderWidth = 6;
    // The dot sits in the upper right corner between lens and frame: its centre is about 24 from
    // the middle, so its near edge stays about 19.5 away, outside the lens radius of 14.
    UI::AddDecor(button, "Flash", {9, 9}, {17, -17}, Color::White(), ImageShape::Circle);
}

// Three numbered steps along the bottom: what happens after a share.
void BuildSteps(GameObject* panel) {
    GameObject* steps = GameObject::Create("Steps", panel);
    steps->Rect().Center({660, 130}, {0, 548});
    Image* strip = UI::AddDecor(steps, "Strip", {660, 130}, {}, Color::Rgb(0xffffff, 0.07f),
                                ImageShape::RoundedRect, 26);
    strip->borderColor = Color::Rgb(0xffffff, 0.14f);
    strip->borderWidth = 2;
    const struct {
        const char* key;
        const char* text;
    } items[] = {{"REFER_STEP_SHARE", "Share your link"},
                 {"REFER_STEP_INSTALL", "Friends install Ludo"},
                 {"REFER_STEP_PLAY", "Play together"}};
    for (std::size_t i = 0; i < std::size(items); ++i) {
        // The three columns stand at -220, 0 and 220. With texts 200 wide that leaves gaps of 20
        // and fills -320 to 320 of a strip that reaches from -330 to 330. A fourth item would land
        // at 440, outside the strip, so the spacing has to change with the list.
        const float x = -220 + 220 * static_cast<float>(i);
        const std::string number = std::to_string(i + 1);
        Image* badge = UI::AddDecor(steps, "Step" + number, {48, 48}, {x, -28}, Gold, ImageShape::Circle);
        UI::AddText(badge->gameObject(), "Number", number, {48, 44}, {0, -1}, 28, Ink, true);
        Localized(UI::AddText(steps, "Step" + number + "Text", items[i].text, {200, 56}, {x, 28}, 22,
                              Lavender, true),
                  items[i].key);
    }
}

void BuildHeader(GameObject* panel, ReferScreen* screen) {
    GameObject* header = GameObject::Create("Header", panel);
    // Anchored to the middle of the panel's top edge, while the other sections are offset from the
    // panel's centre; on a taller panel the header therefore moves away from them.
    header->Rect().Anchor({0.5f, 0}, {720, 120});
    auto* bar = header->AddComponent<Image>();
    bar->color = Color::Rgb(0x160838, 0.9f);
    UI::CustomButton* back = MakeButton(header, "BackButton", {84, 84}, {-300, 0}, Violet, ImageShape::Circle,
                                        0, screen, &ReferScreen::OnBackClicked);
    UI::AddText(back->gameObject(), "Glyph", "<", {84, 84}, {-2, -4}, 50, Color::White(), true);
    Localized(UI::AddText(header, "Title", "Refer & Earn", {460, 70}, {0, 0}, 46, Gold, true), "REFER_TITLE")
        ->outlineWidth = 0;
}

void BuildHero(GameObject* panel) {
    GameObject* hero = GameObject::Create("Hero", panel);
    hero->Rect().Center({600, 320}, {0, -392});
    GameObject* glow = GameObject::Create("Glow", hero);
    glow->Rect().Center({560, 420});
    auto* light = glow->AddComponent<Art::RadialGlow>();
    light->color = Color::Rgb(0x8a4dff, 0.6f);
    light->raycastTarget = false;
    Art::BuildBoardEmblem(hero, "Board", 230, {0, 0});
    Art::BuildPawn(hero, "Friend1", Art::RedHouse, 110, {-190, 70});
    Art::BuildPawn(hero, "Friend2", Art::BlueHouse, 96, {190, 80});
    Image* badge = UI::AddDecor(hero, "Gift", {120, 120}, {170, -100}, Gold, ImageShape::Circle);
    badge->borderColor = UI::GoldEdge;
    badge->borderWidth = 5;
    UI::AddText(badge->gameObject(), "Plus", "+", {110, 110}, {0, -4}, 80, Ink, true);
}

void BuildLinkCard(GameObject* panel, ReferScreen* screen) {
    Image* card = UI::AddDecor(panel, "LinkCard", {620, 250}, {0, 0}, Color::Rgb(0xfdfbff),
                               ImageShape::RoundedRect, 30);
    card->borderColor = Gold;
    card->borderWidth = 5;
    card->raycastTarget = true;
    GameObject* object = card->gameObject();
    Localized(UI::AddText(object, "Heading", "Your invite link", {560, 44}, {0, -86}, 28, UI::Body, true),
              "REFER_LINK_HEADING");
    Image* field =
        UI::AddDecor(object, "Field", {560, 70}, {0, -24}, Color::Rgb(0xf1ecff), ImageShape::RoundedRect, 18);
    field->borderColor = Color::Rgb(0xcabdf5);
    field->borderWidth = 2;
    // Left empty on purpose: the link is not known while building, and Start writes it through
    // referLinkText.
    Label* link = UI::AddText(object, "Link", "", {530, 60}, {0, -24}, 26, Ink, true);
    // The link stays on one line. One too long for the 530 wide box shrinks from size 26, down to
    // 16 at the least, instead of breaking into a second line that the field has no room for.
    link->wrap = false;
    link->autoSize = true;
    link->minFontSize = 16;
    screen->referLinkText = link;
    // A click on the link itself is just counted; it neither opens nor copies it. The handler is
    // static, so it is added directly, without binding to the screen.
    link->gameObject()->AddComponent<Engine::Button>()->OnClick.Add(&ReferScreen::TriggerClickOnLinkEvent);
    // The button sits on the label's own object, which has no image to take the pointer, so the
    // label must do it.
    link->raycastTarget = true;
    UI::CustomButton* copy = UI::BuildButton(object, "CopyLinkButton", "Copy", UI::Green, {0, 66}, {240, 68});
    Localized(UI::Caption(*copy), "REFER_COPY")->fontSize = 30;
    UI::BindClick(Engine::Ref<Engine::Button>(copy), screen, &ReferScreen::OnCopyLinkClicked);
}

void BuildLinkCopied(GameObject* panel, ReferScreen* screen) {
    // The notice has its own slot between the card and the "Share via" heading: it covers y 136 to
    // 196, the card ends at 125 and the heading begins at 215. Showing or hiding it therefore
    // moves nothing else.
    Image* notice = UI::AddDecor(panel, "LinkCopied", {300, 60}, {0, 166}, Color::Rgb(0x1e9e57),
                                 ImageShape::RoundedRect, 30);
    Localized(UI::AddText(notice->gameObject(), "Text", "Link copied!", {280, 50}, {0, 0}, 28, Color::White(),
                          true),
              "REFER_LINK_COPIED");
    // Hidden from the start; OnCopyLinkClicked shows it after a successful copy.
    notice->gameObject()->SetActive(false);
    screen->linkCopied = notice->gameObject();
}

void BuildShareApps(GameObject* panel, ReferScreen* screen) {
    Localized(UI::AddText(panel, "ShareVia", "Share via", {600, 50}, {0, 240}, 32, Lavender, true),
              "REFER_SHARE_VIA");
    GameObject* apps = GameObject::Create("Apps", panel);
    apps->Rect().Center({680, 200}, {0, 364});
    // The four buttons stand 160 apart, from -240 to 240, which equals the caption width, so
    // neighbouring captions touch without overlapping.
    AddAppButton(apps, "WhatsappShareButton", "W", "REFER_WHATSAPP", "WhatsApp", Color::Rgb(0x25b35a), -240,
                 screen, &ReferScreen::OnWhatsappShareClicked);
    AddAppButton(apps, "FacebookShareButton", "f", "REFER_FACEBOOK", "Facebook", Color::Rgb(0x1877f2), -80,
                 screen, &ReferScreen::OnFacebookShareClicked);
    AddCameraGlyph(AddAppButton(apps, "InstagramShareButton", nullptr, "REFER_INSTAGRAM", "Instagram",
                                Color::Rgb(0xd6366f), 80, screen, &ReferScreen::OnInstagramShareClicked));
    AddAppButton(apps, "ShareButton", "...", "REFER_MORE", "More", Color::Rgb(0xf39c12), 240, screen,
                 &ReferScreen::OnShareClicked);
}

}  // namespace

std::string ReferScreen::StoreLink(bool android) {
    const auto& links = Core::DeploymentSettings::Current().links;
    return android ? links.playStoreUrl : links.appStoreUrl;
}

// Runs after the builder has set referLinkText; the check covers a screen made without that label.
// Until this has run referLink is empty, and the share and copy handlers would send an empty text.
void ReferScreen::Start() {
    referLink = StoreLink();
    if (referLinkText) referLinkText->SetText(referLink);
}

void ReferScreen::OnEnable() {
    if (linkCopied) linkCopied->SetActive(false);
}

// The notice is cleared here as well as in OnEnable, so a page opened again does not still claim
// an earlier copy. The base class call must stay, as this override would otherwise replace its
// work.
void ReferScreen::OnPageOpened() {
    if (linkCopied) linkCopied->SetActive(false);
    Page::OnPageOpened();
}

// The click event is sent after the request and whatever came of it, even when there is no share
// sheet. It counts taps, not completed shares.
void ReferScreen::OnFacebookShareClicked() {
    NativeShareController::ShareOnFacebook(referLink);
    TriggerClickOnFacebookEvent();
}

void ReferScreen::OnWhatsappShareClicked() {
    NativeShareController::ShareOnWhatsapp(referLink);
    TriggerClickOnWhatsappEvent();
}

void ReferScreen::OnInstagramShareClicked() { NativeShareController::ShareOnInstagram(referLink); }

void ReferScreen::OnShareClicked() {
    NativeShareController::Share(referLink);
    TriggerClickOnOtherEvent();
}

// A missing clipboard and a refused text both count as not copied. The notice follows the result,
// so a failed second try also hides the notice of a successful first one. No timer here takes it
// down: it stays until such a failure or until the page is enabled or opened again. The event is
// sent in either case.
void ReferScreen::OnCopyLinkClicked() {
    auto* clipboard = NativeShareController::GetClipboard();
    const bool copied = clipboard && clipboard->SetText(referLink);
    if (!copied) Engine::Log::Warning("The link could not be copied");
    if (linkCopied) linkCopied->SetActive(copied);
    TriggerCopyLinkEvent();
}

void ReferScreen::OnBackClicked() { UI::PageStacker::RemovePage(this); }

void ReferScreen::TriggerClickOnFacebookEvent() { SendClick(C::ClickOnFacebook, C::ClickOnFacebookCount); }

void ReferScreen::TriggerClickOnWhatsappEvent() { SendClick(C::ClickOnWhatsapp, C::ClickOnWhatsappCount); }

void ReferScreen::TriggerClickOnOtherEvent() { SendClick(C::ClickOnOther, C::ClickOnOtherCount); }

void ReferScreen::TriggerCopyLinkEvent() { SendClick(C::CopyLink, C::CopyLinkCount); }

void ReferScreen::TriggerClickOnLinkEvent() { SendClick(C::ClickOnLink, C::ClickOnLinkCount); }

ReferScreen* BuildReferScreen(GameObject* parent) {
    // Lives until the function returns, so the scope covers the whole build, including the
    // assignments to the screen's fields.
    const Engine::BuildScope scope;
    GameObject* root = GameObject::Create("ReferScreen", parent);
    root->Rect().Stretch();
    // The component sits on the root, not on the panel, so hiding the panel leaves the screen's
    // own object active. It must exist before the sections are built, since they bind to it.
    auto* screen = root->AddComponent<ReferScreen>();
    GameObject* panel = GameObject::Create("Panel", root);
    panel->Rect().Stretch();
    auto* background = panel->AddComponent<Image>();
    background->color = Deep;
    auto* gradient = GameObject::Create("Gradient", panel)->AddComponent<Art::Gradient>();
    gradient->gameObject()->Rect().Stretch();
    gradient->stops = {Color::Rgb(0x2a1170), Color::Rgb(0x3b1a8f), Color::Rgb(0x24105e),
                       Color::Rgb(0x160838)};
    gradient->raycastTarget = false;
    BuildHeader(panel, screen);
    BuildHero(panel);
    Localized(
        UI::AddText(panel, "Subtitle", "Invite your friends to play Ludo with you. Send them your link!",
                    {600, 100}, {0, -212}, 32, Cream, false),
        "REFER_SUBTITLE");
    BuildLinkCard(panel, screen);
    BuildLinkCopied(panel, screen);
    BuildShareApps(panel, screen);
    BuildSteps(panel);
    // The page starts hidden. The panel is handed over as panelRoot, the part of the page that is
    // shown and hidden, while the root stays as it is.
    panel->SetActive(false);
    screen->panelRoot = panel;
    return screen;
}

}  // namespace Zorvik::Profile
