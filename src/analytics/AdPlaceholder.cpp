/*
 * Draws the sandbox ad network's banner and full-screen ad as plain panels and shows or hides them
 * when the network says so. The network pointer has to be set before the component awakes, because
 * Awake hands over the two display callbacks and does nothing without it. The close button only
 * tells the network; the card itself is hidden by the callback. OnDestroy replaces the callbacks
 * with empty ones.
 */
#include "analytics/AdPlaceholder.h"

#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "ui/BindClick.h"
#include "ui/CustomButton.h"
#include "ui/Decor.h"
#include "ui/PopupArt.h"

namespace Zorvik::Analytics {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::ImageShape;
using Engine::Vec2;

// Shared by all instances and not owned here. The network must outlive the component, or be reset
// to null first, since the close button and OnDestroy still use it.
Platform::SandboxAdNetwork* sandbox = nullptr;

constexpr float BannerHeight = 112;
constexpr Color Night = Color::Rgb(0x101522);
constexpr Color Amber = Color::Rgb(0xffb020);
constexpr Color Mist = Color::Rgb(0xc9d1e3);

// The yellow "AD" mark every placeholder carries, so nobody takes it for game content.
void AddAdMark(GameObject* parent, Vec2 offset, float scale = 1) {
    // Size, corner radius and font grow together: a scale of 2 gives a 144 by 88 mark with radius
    // 20 and font size 56. The offset is not scaled.
    Image* mark = UI::AddDecor(parent, "AdMark", Vec2{72, 44} * scale, offset, Amber, ImageShape::RoundedRect,
                               10 * scale);
    UI::AddText(mark->gameObject(), "Text", "AD", Vec2{72, 44} * scale, {}, 28 * scale, Night, true);
}

GameObject* BuildBanner(GameObject* root) {
    GameObject* banner = GameObject::Create("BannerAd", root);
    // Y grows downwards in this layout, so an anchor of 1 is the bottom edge of the screen.
    banner->Rect().Anchor({0.5f, 1}, {720, BannerHeight});
    auto* strip = banner->AddComponent<Image>();
    strip->color = Night;
    // Taps on an ad never reach the board under it.
    strip->raycastTarget = true;
    // With a height of 112 the centre lies at -54, so the 4 unit line runs from -56 to -52, flush
    // with the strip's upper border.
    UI::AddDecor(banner, "TopEdge", {720, 4}, {0, -BannerHeight / 2 + 2}, Amber);
    AddAdMark(banner, {-292, 0});
    // The title covers x -220 to 240, which keeps it clear of the ad mark ending at -256 and the
    // badge starting at 258.
    Engine::Label* title =
        UI::AddText(banner, "Title", "Sandbox banner ad", {460, 44}, {10, -18}, 32, Color::White(), true);
    title->alignment = Engine::TextAlign::Left;
    // The two escapes are the UTF-8 bytes of a middle dot. The space after them matters: a hex
    // escape takes in every hex digit that follows it directly.
    Engine::Label* note = UI::AddText(banner, "Note", "Test placement \xC2\xB7 no real advertiser", {460, 36},
                                      {10, 24}, 24, Mist, false);
    note->alignment = Engine::TextAlign::Left;
    UI::AddDecor(banner, "Badge", {84, 84}, {300, 0}, Color::Rgb(0x2a3350), ImageShape::RoundedRect, 18);
    UI::AddText(banner, "BadgeText", "TEST", {84, 40}, {300, 0}, 22, Amber, true);
    banner->SetActive(false);
    return banner;
}

// Takes the placeholder because the close button is bound to it, so the component must exist
// before this is built.
GameObject* BuildFullScreen(GameObject* root, AdPlaceholder& placeholder) {
    GameObject* screen = GameObject::Create("InterstitialAd", root);
    screen->Rect().Stretch();
    auto* backdrop = screen->AddComponent<Image>();
    backdrop->color = Color::Rgb(0x05070d, 0.94f);

    Image* card = UI::AddDecor(screen, "Card", {620, 900}, {0, 0}, Night, ImageShape::RoundedRect, 36);
    card->borderColor = Amber;
    card->borderWidth = 4;
    GameObject* cardObject = card->gameObject();
    AddAdMark(cardObject, {-230, -390});
    UI::AddText(cardObject, "Kind", "INTERSTITIAL", {300, 40}, {40, -390}, 26, Mist, true);

    Image* art = UI::AddDecor(cardObject, "Art", {520, 420}, {0, -110}, Color::Rgb(0x1d2540),
                              ImageShape::RoundedRect, 28);
    art->borderColor = Color::Rgb(0x3a4670);
    art->borderWidth = 3;
    Image* disc = UI::AddDecor(art->gameObject(), "Disc", {170, 170}, {0, -20}, Amber, ImageShape::Circle);
    UI::AddText(disc->gameObject(), "Glyph", "AD", {170, 80}, {0, 0}, 64, Night, true);
    UI::AddText(art->gameObject(), "Caption", "Your ad here", {480, 50}, {0, 140}, 34, Color::White(), true);

    UI::AddText(cardObject, "Title", "Sandbox interstitial", {560, 60}, {0, 170}, 42, Color::White(), true);
    UI::AddText(cardObject, "Text", "A test placeholder from the sandbox ad network. No real ad was loaded.",
                {520, 100}, {0, 250}, 28, Mist, false);

    UI::CustomButton* close =
        UI::BuildButton(cardObject, "CloseAdButton", "Close", Color::Rgb(0x3a4670), {0, 370}, {300, 88});
    UI::BindClick(Engine::Ref<Engine::Button>(close), &placeholder, &AdPlaceholder::OnCloseClicked);
    screen->SetActive(false);
    return screen;
}

}  // namespace

void AdPlaceholder::UseSandbox(Platform::SandboxAdNetwork* given) { sandbox = given; }

void AdPlaceholder::Awake() {
    if (!sandbox) return;
    const Engine::Ref<AdPlaceholder> self(this);
    // Each callback looks the component up again when called and checks the panel too, so a late
    // call from the network does nothing. The placement id is ignored: whichever full-screen ad
    // opens, the same card is shown.
    sandbox->SetPresenter({[self](bool shown) {
                               if (AdPlaceholder* live = self.Get(); live && live->banner)
                                   live->banner->SetActive(shown);
                           },
                           [self](const std::string&, bool open) {
                               if (AdPlaceholder* live = self.Get(); live && live->fullScreen)
                                   live->fullScreen->SetActive(open);
                           }});
}

void AdPlaceholder::OnDestroy() {
    if (sandbox) sandbox->SetPresenter({});
}

// Leaves the card as it is; it disappears when the network calls the presenter with open = false.
void AdPlaceholder::OnCloseClicked() {
    if (sandbox) sandbox->CloseFullScreen();
}

AdPlaceholder* BuildAdPlaceholder(GameObject* root) {
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = AdPlaceholder::SortingOrder;
    auto* placeholder = root->AddComponent<AdPlaceholder>();
    // Set after the component is added. That is enough for the presenter callbacks, which read
    // these fields only when they run and skip a null one.
    placeholder->banner = BuildBanner(root);
    placeholder->fullScreen = BuildFullScreen(root, *placeholder);
    return placeholder;
}

}  // namespace Zorvik::Analytics
