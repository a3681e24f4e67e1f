/*
 * Builds the objects of the start scene and stores them in GameContext for later scenes to use.
 * The helpers assemble the splash, busy overlay, connection panels and reconnecting banner, and
 * leave each hidden with its pointers handed to the component that shows it. BuildInitScene then
 * creates the services and links them: the REST and socket managers share one session, and the
 * socket and ping handler share one reachability source. Order matters throughout, since the
 * localizer must precede the first texts and the scene switcher comes last, when its listeners
 * have everything they show.
 */
#include "scenes/InitScene.h"

#include <string>

#include "art/BoardArt.h"
#include "art/SplashArt.h"
#include "audio/AudioManager.h"
#include "core/BuildConfig.h"
#include "core/SceneInitializer.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/SpriteFactory.h"
#include "l10n/BaseLocText.h"
#include "l10n/Localizer.h"
#include "lobby/join/CancelledMatchNotice.h"
#include "net/PingHandler.h"
#include "net/ReconnectingBanner.h"
#include "net/RestApiManager.h"
#include "net/WSSocketManager.h"
#include "scenes/NetworkPopupWiring.h"
#include "ui/Decor.h"
#include "ui/LoadingScreen.h"
#include "ui/PopupBuilders.h"

namespace Zorvik::Scenes {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::ImageShape;
using Engine::Label;
using Engine::Vec2;
using UI::LoadingScreen;

// Above every content scene.
constexpr int LoadingScreenSortingOrder = 100;
// Five below the loading screen's 100, so the splash, busy overlay and connection panels cover the
// banner.
constexpr int ReconnectingBannerSortingOrder = 95;
// Measured from the screen's centre with y growing downwards, so a negative value is towards the
// top. The 48-high strip covers -636 to -588.
constexpr float ReconnectingBannerY = -612;

// Offsets from the screen's centre.
constexpr float LogoY = -205;
// The ribbon and tagline are placed relative to this, at 150 and 218, so moving the title moves
// them too. The status row and footer have fixed offsets and stay put.
constexpr float TitleY = 30;

constexpr Color Ink = Color::Rgb(0x24104f);
constexpr Color Gold = Color::Rgb(0xffc83d);
constexpr Color GoldEdge = Color::Rgb(0xb7791f);
constexpr Color Cream = Color::Rgb(0xfff6dc);
constexpr Color Lavender = Color::Rgb(0xd9ccff);

// Gives a layer that fills its parent, so offsets used by its children are measured from the
// parent's own centre.
GameObject* Stretched(GameObject* parent, const char* name) {
    GameObject* object = GameObject::Create(name, parent);
    object->Rect().Stretch();
    return object;
}

// Places a label by its centre within a fixed box. The text given here is what shows until
// Localize's component replaces it; labels that are never passed to Localize keep it.
Label* AddLabel(GameObject* parent, const char* name, const std::string& text, float fontSize, Vec2 size,
                Vec2 offset, Color color, bool bold = false) {
    GameObject* object = GameObject::Create(name, parent);
    object->Rect().Center(size, offset);
    auto* label = object->AddComponent<Label>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    return label;
}

// The label follows the chosen language through the text of its key.
void Localize(Label* label, const char* key) {
    // LocText goes on the same object as the label, so the two are found together and removed
    // together.
    auto* text = label->gameObject()->AddComponent<Localization::LocText>();
    text->key = key;
}

// A dimmed full-screen layer that catches every tap meant for what lies under it.
Image* AddBlocker(GameObject* parent, const char* name, float alpha) {
    // The image keeps its default raycast setting, unlike the decorations in this scene that
    // switch theirs off, and that is what makes the layer stop taps even where it is nearly
    // transparent.
    GameObject* object = Stretched(parent, name);
    auto* image = object->AddComponent<Image>();
    image->color = Color::Rgb(0x07021a, alpha);
    return image;
}

// Stacks the splash backdrop from back to front: solid colour, gradient, rays, glow, sparkles. The
// rays and glow are centred on LogoY so that they radiate from behind the logo.
void AddBackground(GameObject* splash) {
    // Reuses the blocker so the splash stops taps as well as covering the screen. The next line
    // replaces its dimming colour entirely, so the alpha passed here has no lasting effect.
    Image* base = AddBlocker(splash, "Background", 1);
    base->color = Color::Rgb(0x1a0b45);
    auto* gradient = Stretched(splash, "Gradient")->AddComponent<Art::Gradient>();
    gradient->stops = {Color::Rgb(0x120a3a), Color::Rgb(0x35138a), Color::Rgb(0x6a1fa8), Color::Rgb(0x3a0f6b),
                       Color::Rgb(0x12062e)};
    gradient->raycastTarget = false;

    GameObject* rays = GameObject::Create("Rays", splash);
    rays->Rect().Center({1500, 1500}, {0, LogoY});
    auto* sunburst = rays->AddComponent<Art::Sunburst>();
    sunburst->color = Color::Rgb(0xffffff, 0.09f);
    // Eighteen rays stand 20 degrees apart. At 6 degrees per second a full turn takes 60 seconds,
    // but the pattern looks the same again after about 3.3.
    sunburst->rays = 18;
    sunburst->raycastTarget = false;
    rays->AddComponent<Art::Spin>()->degreesPerSecond = 6;

    GameObject* glow = GameObject::Create("Glow", splash);
    glow->Rect().Center({860, 860}, {0, LogoY});
    auto* light = glow->AddComponent<Art::RadialGlow>();
    light->color = Color::Rgb(0xffb74d, 0.55f);
    light->raycastTarget = false;

    // Scattered sparkles, as if the light caught dust.
    const Engine::SpritePtr star = Engine::SpriteFactory::Star(48, Color::White(), 4, "sparkle");
    // Offsets are from the screen's centre. One star sprite serves every entry, with size and
    // alpha varying per image, so adding a sparkle needs only another row.
    const struct {
        Vec2 offset;
        float size;
        float alpha;
    } sparkles[] = {{{-280, -520}, 34, 0.8f}, {{250, -470}, 26, 0.7f}, {{-300, -40}, 22, 0.6f},
                    {{300, 20}, 30, 0.75f},   {{-230, 300}, 20, 0.5f}, {{270, 290}, 24, 0.55f},
                    {{40, -560}, 18, 0.6f},   {{-60, 250}, 16, 0.45f}};
    GameObject* field = Stretched(splash, "Sparkles");
    for (std::size_t i = 0; i < std::size(sparkles); ++i) {
        const auto& s = sparkles[i];
        Image* image = UI::AddDecor(field, ("Sparkle" + std::to_string(i + 1)).c_str(), {s.size, s.size},
                                    s.offset, Color::Rgb(0xfff3c4, s.alpha));
        image->sprite = star;
    }
}

// The emblem, pawns and die are placed inside the Logo object, so their offsets add to LogoY: the
// emblem at -40 ends up at -245 on the screen. The title and what follows hang from the splash
// itself.
void AddLogo(GameObject* splash) {
    GameObject* logo = GameObject::Create("Logo", splash);
    logo->Rect().Center({720, 560}, {0, LogoY});
    Art::BuildBoardEmblem(logo, "Emblem", 360, {0, -40});
    Art::BuildPawn(logo, "RedPawn", Art::RedHouse, 130, {-215, 110});
    Art::BuildPawn(logo, "BluePawn", Art::BlueHouse, 100, {-140, 145});
    Art::BuildDie(logo, "Die", 124, {212, 118}, -14, 5);

    // The name stands on the lower edge of the board, each letter in a house colour.
    AddLabel(splash, "TitleShadow", "Ludo", 176, {640, 200}, {5, TitleY + 9}, Color::Rgb(0x090221, 0.55f),
             true);
    // Each letter takes its colour from its tag, with white as the base. The shadow is a separate
    // plain label made first, so that it lies behind. Both need the same letters, font size and
    // box, or the shadow no longer lines up; neither is localized.
    Label* title = AddLabel(splash, "Title",
                            "<color=#ff5252>L</color><color=#ffd54f>u</color><color=#4cd964>d</color>"
                            "<color=#4fc3f7>o</color>",
                            176, {640, 200}, {0, TitleY}, Color::White(), true);
    title->outlineColor = Color::Rgb(0x1c0746);
    title->outlineWidth = 9;

    // A corner radius of 35 is half the height of 70, which gives fully round ends. Keep the two
    // in step when resizing.
    Image* ribbon =
        UI::AddDecor(splash, "Ribbon", {470, 70}, {0, TitleY + 120}, Gold, ImageShape::RoundedRect, 35);
    ribbon->borderColor = GoldEdge;
    ribbon->borderWidth = 4;
    Localize(
        AddLabel(ribbon->gameObject(), "Subtitle", "ONLINE TOURNAMENTS", 32, {450, 60}, {0, 0}, Ink, true),
        "SPLASH_SUBTITLE");
    Localize(AddLabel(splash, "Tagline", "Roll the dice. Beat real players. Win big!", 28, {640, 50},
                      {0, TitleY + 188}, Lavender),
             "SPLASH_TAGLINE");
}

// Builds the status row and bar, and gives the fill to the loading screen, which drives progress
// through that one image.
void AddProgressBar(GameObject* splash, LoadingScreen& screen) {
    // Status and percent share the same 560-wide box, one aligned left and the other right, so
    // they read as a single row. A long translation of the status therefore uses up the room the
    // percentage needs.
    Label* status = AddLabel(splash, "Status", "Loading...", 28, {560, 44}, {0, 388}, Cream, true);
    status->alignment = Engine::TextAlign::Left;
    Localize(status, "SPLASH_STATUS");
    Label* percent = AddLabel(splash, "Percent", "0%", 28, {560, 44}, {0, 388}, Gold, true);
    percent->alignment = Engine::TextAlign::Right;

    Image* track = UI::AddDecor(splash, "ProgressBar", {580, 46}, {0, 440}, Color::Rgb(0x0d0426, 0.85f),
                                ImageShape::RoundedRect, 23);
    track->borderColor = Color::Rgb(0xffffff, 0.28f);
    track->borderWidth = 2;
    GameObject* fillObject = GameObject::Create("Fill", track->gameObject());
    // Six units of inset all round turn the 580 by 46 track into a fill of 568 by 34, so the
    // radius of 17 below is again half the height.
    fillObject->Rect().Stretch(6, 6, 6, 6);
    auto* fill = fillObject->AddComponent<Image>();
    fill->color = Color::Rgb(0xffb300);
    fill->shape = ImageShape::RoundedRect;
    fill->cornerRadius = 17;
    // Progress is shown by fillAmount rather than by changing the rectangle, and it starts empty
    // at 0 to match the "0%" label.
    fill->fillMethod = Engine::FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    screen.loadingProgress = fill;

    // The percentage takes the fill as its source, so the number follows the bar and the loading
    // screen has no second value to keep in step.
    auto* follower = percent->gameObject()->AddComponent<Art::ProgressPercent>();
    follower->source = fill;
    follower->target = percent;
}

// The badge and its notice sit side by side on one line: the badge ends at x -218 and the notice's
// box starts at -180. Only the notice is localized; the badge text stays the same in each
// language.
void AddFooter(GameObject* splash) {
    Image* badge =
        UI::AddDecor(splash, "AgeBadge", {64, 64}, {-250, 560}, Color::Rgb(0x12062e), ImageShape::Circle);
    badge->borderColor = Color::Rgb(0xff5252);
    badge->borderWidth = 4;
    AddLabel(badge->gameObject(), "Age", "18+", 24, {60, 40}, {0, 0}, Color::White(), true);
    Label* notice = AddLabel(splash, "Notice", "For players aged 18 and above. Please play responsibly.", 22,
                             {460, 64}, {50, 560}, Color::Rgb(0xb9acdf));
    notice->alignment = Engine::TextAlign::Left;
    Localize(notice, "SPLASH_NOTICE");
}

// Adds the background first so that the logo, bar and footer lie over it.
void BuildSplash(GameObject* root, LoadingScreen& screen) {
    GameObject* splash = Stretched(root, "SplashScreen");
    AddBackground(splash);
    AddLogo(splash);
    AddProgressBar(splash, screen);
    AddFooter(splash);
    // Built hidden; the loading screen turns it on through the pointer stored below.
    splash->SetActive(false);
    screen.splashScreen = splash;
}

// The short-wait overlay: a dimmed layer with a spinner and a message, separate from the splash
// and shown on its own.
void BuildBusyOverlay(GameObject* root, LoadingScreen& screen) {
    GameObject* overlay = AddBlocker(root, "LoadingPanel", 0.6f)->gameObject();
    Image* box =
        UI::AddDecor(overlay, "Box", {300, 240}, {}, Color::Rgb(0x24124f), ImageShape::RoundedRect, 32);
    box->borderColor = Color::Rgb(0xffffff, 0.16f);
    box->borderWidth = 2;
    GameObject* spinner = GameObject::Create("Spinner", box->gameObject());
    spinner->Rect().Center({96, 96}, {0, -30});
    auto* dots = spinner->AddComponent<Art::SpinnerDots>();
    dots->color = Gold;
    dots->raycastTarget = false;
    // One full turn takes 1.5 seconds.
    spinner->AddComponent<Art::Spin>()->degreesPerSecond = 240;
    screen.message =
        AddLabel(box->gameObject(), "Message", "Loading", 30, {280, 56}, {0, 70}, Color::White());
    // The loading screen keeps this label and can change its text, so the size adapts to the box
    // instead of being fixed for one wording.
    screen.message->autoSize = true;
    overlay->SetActive(false);
    screen.loadingScreen = overlay;
}

// Chooses what BuildPanel draws in the round icon: an exclamation mark for Alert, signal bars for
// Signal.
enum class PanelIcon { Alert, Signal };

// Each text is shown as its key gives it in the player's language; the English stands until then.
struct PanelArt {
    // BuildConnectionPanels fills this struct by position, and many neighbouring fields are const
    // char*. Swapping two of those still compiles but puts texts, keys or names in the wrong
    // places, so change the initializers along with the field order.
    const char* name;
    PanelIcon icon;
    Color iconColor;
    const char* title;
    const char* titleKey;
    const char* text;
    const char* textKey;
    const char* buttonName;
    const char* buttonText;
    const char* buttonKey;
    Color buttonColor;
};

// Three rising bars with the last one out: a weak signal.
void AddSignalBars(GameObject* icon) {
    // The bars stand on one baseline. Each centre is 31 minus half the height, giving 18, 9 and 0,
    // so every bottom edge is at 31. The x positions are -24, 0 and 24, and only the last bar is
    // faded.
    const float heights[] = {26, 44, 62};
    for (std::size_t i = 0; i < std::size(heights); ++i) {
        const float x = -24 + 24 * static_cast<float>(i);
        const Color color = i + 1 < std::size(heights) ? Color::White() : Color::Rgb(0xffffff, 0.35f);
        UI::AddDecor(icon, ("Bar" + std::to_string(i + 1)).c_str(), {16, heights[i]},
                     {x, 31 - heights[i] / 2}, color, ImageShape::RoundedRect, 5);
    }
}

// A modal card over a dimmed screen, its round icon sitting on the top edge; its button is returned.
Engine::Button* BuildPanel(GameObject* root, const PanelArt& art) {
    // The nesting of panel, card and button is relied on by BuildConnectionPanels, which climbs
    // two parents from the returned button to reach the panel.
    GameObject* panel = AddBlocker(root, art.name, 0.7f)->gameObject();
    Image* card =
        UI::AddDecor(panel, "Card", {600, 460}, {0, 30}, Color::Rgb(0xfdfbff), ImageShape::RoundedRect, 40);
    card->borderColor = Gold;
    card->borderWidth = 6;
    card->raycastTarget = true;
    // The card is 460 high, so -230 from its centre is exactly its top edge and half of the
    // 144-high icon rises above it.
    Image* icon =
        UI::AddDecor(card->gameObject(), "Icon", {144, 144}, {0, -230}, art.iconColor, ImageShape::Circle);
    icon->borderColor = Gold;
    icon->borderWidth = 8;
    if (art.icon == PanelIcon::Alert)
        AddLabel(icon->gameObject(), "Glyph", "!", 84, {120, 120}, {0, 0}, Color::White(), true);
    else
        AddSignalBars(icon->gameObject());
    Localize(AddLabel(card->gameObject(), "Title", art.title, 44, {540, 60}, {0, -95}, Ink, true),
             art.titleKey);
    Localize(AddLabel(card->gameObject(), "Text", art.text, 30, {520, 110}, {0, -5}, Color::Rgb(0x5b5675)),
             art.textKey);

    // Must stay a direct child of the card for the two-parent climb to end at the panel. The
    // radius of 48 is half the height, giving a pill shape.
    Image* face = UI::AddDecor(card->gameObject(), art.buttonName, {320, 96}, {0, 135}, art.buttonColor,
                               ImageShape::RoundedRect, 48);
    // The border is the button's own colour taken 30% towards black, so a new panel has only one
    // button colour to choose.
    face->borderColor = Color::Lerp(art.buttonColor, Color::Black(), 0.3f);
    face->borderWidth = 5;
    face->raycastTarget = true;
    Localize(
        AddLabel(face->gameObject(), "Label", art.buttonText, 38, {300, 80}, {0, 0}, Color::White(), true),
        art.buttonKey);
    // Hiding the panel also hides the button inside it. The Button component is still added and
    // returned, so the caller can attach its click handler while the panel is out of sight.
    panel->SetActive(false);
    return face->gameObject()->AddComponent<Engine::Button>();
}

void BuildConnectionPanels(GameObject* root, LoadingScreen& screen) {
    // The click handlers hold this Ref by value and test it before each call, so a tap after the
    // loading screen is gone does nothing.
    const Engine::Ref<LoadingScreen> self(&screen);
    Engine::Button* retry = BuildPanel(
        root, {"InternetRetryScreen", PanelIcon::Alert, Color::Rgb(0xff5a5f), "No Internet",
               "NO_INTERNET_TITLE", "No internet connection. Please check your network and try again.",
               "NOINTERNET", "RetryButton", "RETRY", "RETRY", Color::Rgb(0x2ecc71)});
    retry->OnClick.Add([self] {
        if (self) self->OnRetryButtonClicked();
    });
    // From the button up to Card, then up to the panel with its dimmed layer. Storing the button
    // or card instead would leave the dimming behind when the panel is shown or hidden.
    screen.internetRetryScreen = retry->gameObject()->Parent()->Parent();

    Engine::Button* okay =
        BuildPanel(root, {"SlowInternetScreen", PanelIcon::Signal, Color::Rgb(0xffa726), "Slow Connection",
                          "SLOW_INTERNET_TITLE", "Your internet connection is slow.", "SLOWINTERNET",
                          "OkayButton", "OKAY", "OKAY_BUTTON", Color::Rgb(0x1e88e5)});
    okay->OnClick.Add([self] {
        if (self) self->OnOkayButtonClicked();
    });
    screen.slowInternetScreen = okay->gameObject()->Parent()->Parent();
}

// A strip at the top, over the lobby and the match but under the loading screen, shown while the
// socket comes back; tapping it tries at once.
void BuildReconnectingBanner(Engine::Scene& scene, Networking::WSSocketManager& socket) {
    GameObject* root = scene.CreateRoot("ReconnectingBanner");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = ReconnectingBannerSortingOrder;
    Image* strip = UI::AddDecor(root, "Banner", {360, 48}, {0, ReconnectingBannerY},
                                Color::Rgb(0x24124f, 0.92f), ImageShape::RoundedRect, 24);
    strip->borderColor = Gold;
    strip->borderWidth = 3;
    // The strip is the button's tap area, so it has to accept raycasts.
    strip->raycastTarget = true;
    Localize(AddLabel(strip->gameObject(), "Label", "Reconnecting...", 24, {340, 40}, {0, 0}, Cream, true),
             "RECONNECTING");
    // The same Ref serves the click handler and the banner component. The handler tests it before
    // RetryNow, so a missing socket manager turns the tap into nothing.
    const Engine::Ref<Networking::WSSocketManager> manager(&socket);
    strip->gameObject()->AddComponent<Engine::Button>()->OnClick.Add([manager] {
        if (manager) manager->RetryNow();
    });
    strip->gameObject()->SetActive(false);
    // The component sits on the root, which stays active, and switches only the strip. It
    // therefore remains in place while the banner is hidden.
    auto* banner = root->AddComponent<Networking::ReconnectingBanner>();
    banner->socket = manager;
    banner->banner = strip->gameObject();
}

}  // namespace

// Creates the long-lived objects in dependency order and records them in `context`. Several of
// them keep pointers or references into `context`, so it must outlive this scene.
void BuildInitScene(Engine::Scene& scene, GameContext& context) {
    context.buildConfig =
        Engine::Ref<Core::BuildConfig>(scene.CreateRoot("BuildConfig")->AddComponent<Core::BuildConfig>());
    // Before the loading screen, whose first texts are in the player's language.
    context.localizer = scene.CreateRoot("Localizer")->AddComponent<Localization::Localizer>();

    GameObject* root = scene.CreateRoot("LoadingScreen");
    root->Rect().Stretch();
    root->AddComponent<Engine::Canvas>()->sortingOrder = LoadingScreenSortingOrder;
    auto* screen = root->AddComponent<LoadingScreen>();
    // The three builders fill in fields of the component just added: message and overlays, splash
    // and progress image, then the two connection panels. The panels come last so that they lie
    // over the splash.
    BuildBusyOverlay(root, *screen);
    BuildSplash(root, *screen);
    BuildConnectionPanels(root, *screen);
    // This assigns the whole overlays struct, so `loading` has to be set after it or it would be
    // overwritten.
    context.overlays = UI::BuildPersistentPopups(scene);
    context.overlays.loading = screen;
    // Assigned after `loading` is in place, so that sign-in's overlays include the loading screen
    // as well.
    context.signIn.overlays = context.overlays;
    screen->serverErrorScreen = context.overlays.serverError;
    // Captures the progress by reference and reads the flag at each call, so the popup sees the
    // check finish later on. Capturing the flag by value would freeze it as it was during this
    // build.
    context.overlays.serverError->startupCheckPassed = [&progress = context.lobbyProgress] {
        return progress.hasCheckedForceUpdate;
    };
    context.audio = Audio::AttachAudioManager(scene.CreateRoot("AudioManager"), context.settings);
    auto* rest = scene.CreateRoot("RestApiManager")->AddComponent<Networking::RestApiManager>();
    // The REST manager and the socket manager point to the same session object, so a change to the
    // session reaches both without being copied.
    rest->session = &context.session;
    ReportRequestErrorsWithPopups(*rest, context.overlays);
    // Lives for the whole run: nothing reopens the socket after a scene switch.
    auto* socket = scene.CreateRoot("WSSocketManager")->AddComponent<Networking::WSSocketManager>();
    socket->session = &context.session;
    socket->reachability = context.reachability;
    context.socket = Engine::Ref<Networking::WSSocketManager>(socket);
    // Set here rather than beside the other REST fields because the socket manager is created
    // after the REST manager.
    rest->socket = context.socket;
    // Kept in the context for scenes built later; the match scene passes it to its game timer.
    context.rest = Engine::Ref<Networking::RestApiManager>(rest);
    // Needs the finished socket manager, which the banner watches and its tap calls.
    BuildReconnectingBanner(scene, *socket);
    // After the socket manager, which takes its push registrations.
    scene.CreateRoot("CancelledMatchNotice")->AddComponent<Lobby::CancelledMatchNotice>()->popup =
        context.overlays.popup;
    auto* ping = scene.CreateRoot("PingHandler")->AddComponent<Networking::PingHandler>();
    // The same source the socket manager uses, so both judge the connection from one place.
    ping->reachability = context.reachability;
    ReportConnectionWithPopups(*ping, context.overlays);

    // Last: its first switch shows the splash, which must be wired by then.
    auto* switcher = scene.CreateRoot("SceneInitializer")->AddComponent<Core::SceneInitializer>();
    // The loading screen and page-stack reset attach themselves as soon as the switcher exists,
    // within this same build, so that its first switch finds them listening.
    screen->FollowSceneSwitches(*switcher);
    context.overlays.pageStackReset->Follow(*switcher);
    context.overlays.serverError->sceneSwitcher = switcher;
    // Later scenes take the switcher from here: the match scene gives it to the results panel, the
    // removed-player page and the PlayerManager.
    context.sceneSwitcher = switcher;
    context.signIn.sceneSwitcher = switcher;
}

}  // namespace Zorvik::Scenes
