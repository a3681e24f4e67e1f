/*
 * Runs the start-up scene against scripted HTTP and socket servers and checks what the player sees
 * while the main menu loads, when the server check fails, when a panel is tapped and when the
 * socket drops. Frames are stepped by hand. A frame of zero seconds lets network answers arrive
 * without moving the game's timers, which is how the tests tell an immediate retry from a timed
 * one. A second fixture paints art with a headless backend and reads the screenshots back,
 * comparing pixels with fixed bounds or with SDL's own drawing of the same scene.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "art/SplashArt.h"
#include "backends/Backend.h"
#include "backends/SdlRenderer.h"
#include "core/DeploymentSettings.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SceneInitializer.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "l10n/Localizer.h"
#include "lobby/MainMenuManager.h"
#include "net/WSSocketManager.h"
#include "scenes/SceneRegistry.h"
#include "support/ScriptedHttpServer.h"
#include "support/ScriptedSocketServer.h"
#include "support/ShippedAssets.h"
#include "ui/LoadingScreen.h"

namespace Zorvik::Scenes {
namespace {

using UI::LoadingScreen;

constexpr const char* BarPath = "Init/LoadingScreen/SplashScreen/ProgressBar/Fill";

class InitSceneTest : public testing::Test {
    // The first member, so it is set up before the engine and outlives it.
    Testing::ShippedAssets assets_;

protected:
    // The server's reply and the settings must be in place before the scene loads, because the
    // menu it brings in contacts the server at start.
    void SetUp() override {
        // The main menu checks the server at start; a healthy one keeps the retry panel away.
        server_.SetDefaultReply({200, R"({"responseCode":100001,"responseMessage":"","data":{}})"});
        settings_.server.apiUrl = server_.BaseUrl();
        // The ping monitor finds the network there, so its connection popup never covers the screen.
        settings_.pingAddress = server_.BaseUrl();
        Core::DeploymentSettings::SetCurrent(&settings_);
        RegisterScenes(engine_.Scenes(), context_);
        engine_.Scenes().LoadScene("Init");
    }

    // The scenes go first, while the settings they were started with are still current.
    void TearDown() override {
        engine_.Scenes().UnloadAll();
        Core::DeploymentSettings::SetCurrent(nullptr);
    }

    // Each frame advances the game by a sixtieth of a second, however long it really takes, so 60
    // frames are one second of game time.
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine_.Frame(1.0 / 60);
    }

    // Frames until the condition holds; the deadline only keeps a broken exchange from hanging the run.
    // Frames of no time leave every wait of the game where it is.
    bool RunUntil(const std::function<bool()>& done, double frameSeconds = 1.0 / 60) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine_.Frame(frameSeconds);
            // The servers answer in real time, so the loop gives them a moment between frames.
            // With zero-second frames this is the only time that passes.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a condition met by the last frame before the deadline still counts.
        // The condition may therefore run again after it was true and must not have side effects.
        return done();
    }

    // Counts the requests the server has recorded so far, so a test that wants the effect of one
    // action compares with a count taken before it. rfind with position 0 matches only at the
    // start of the string.
    std::size_t ConfigChecks() const {
        std::size_t count = 0;
        for (const std::string& request : server_.Requests())
            if (request.rfind("GET /api/config/get?", 0) == 0) ++count;
        return count;
    }

    std::string TextAt(const std::string& path) { return At(path)->GetComponent<Engine::Label>()->Text(); }

    // Most callers use the result without a null check, so the path must name an object in a
    // loaded scene.
    Engine::GameObject* At(const std::string& path) { return engine_.Scenes().FindByPath(path); }

    // The press and the release each get their own frame, so a tap moves game time on by about
    // 0.03 seconds. That is far less than the two-second waits the retry tests rely on.
    void Tap(const std::string& path) {
        const Engine::Vec2 centre = At(path)->ScreenRect().Center();
        engine_.GetInput().QueuePointer({Engine::PointerEvent::Type::Down, centre, {}});
        RunFrames(1);
        engine_.GetInput().QueuePointer({Engine::PointerEvent::Type::Up, centre, {}});
        RunFrames(1);
    }

    // The server, settings and context are declared before the engine, so they are destroyed after
    // it and stay valid for whatever it still holds.
    Testing::ScriptedHttpServer server_;
    Core::DeploymentSettings settings_;
    GameContext context_;
    Engine::Engine engine_;
};

TEST_F(InitSceneTest, TheMainMenuLoadsInOneFrameBehindTheSplashWhichGivesWayWhenTheFirstPageShows) {
    const struct {
        const char* name;
        bool firstStart;
        const char* firstPage;
    } cases[] = {
        {"first start", true, "MainMenu/PrivacyAndTermsScreen/AcceptButton"},
        {"terms accepted, language chosen", false, "MainMenu/LoginPage/GuestLoginButton"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has already loaded the scene with whatever preferences were stored, so it is
        // unloaded and loaded again once this case's preferences are in place.
        engine_.Scenes().UnloadAll();
        Core::SecuredPlayerPrefs::DeleteAll();
        if (!c.firstStart) {
            Core::SecuredPlayerPrefs::SetInt(Core::PlayerPrefsConstants::PRIVACY_AND_TERMS_SCREEN, 1);
            // A stored 0 still counts as a chosen language: this case expects the login page as
            // its first page.
            Core::SecuredPlayerPrefs::SetInt(Core::PlayerPrefsConstants::LANGUAGE, 0);
        }
        engine_.Scenes().LoadScene("Init");
        RunFrames(1);
        // Only one frame has run since the load, which is the limit the test sets for the menu to
        // appear.
        ASSERT_NE(engine_.Scenes().GetSceneByName("MainMenu"), nullptr);
        EXPECT_TRUE(At("MainMenu/MainMenuCanvas/AppName")->ActiveInHierarchy());

        // Once the configuration check has answered on loopback, the page takes taps in the frame it
        // appears.
        int frames = 0;
        // Gives up after 600 frames, ten seconds of game time, and leaves the failure to the
        // ASSERT below. The sleep gives the server real time to answer.
        while (!At(c.firstPage)->ActiveInHierarchy() && frames++ < 600) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            RunFrames(1);
        }
        ASSERT_TRUE(At(c.firstPage)->ActiveInHierarchy());
        EXPECT_FALSE(At("Init/LoadingScreen/SplashScreen")->ActiveInHierarchy());
        // The ray may hit a child of the page's button, such as its label, so the loop climbs the
        // parents until it meets the button. If it runs out of parents, something else was on top
        // and hit ends as null.
        const Engine::GameObject* hit = engine_.Events().Raycast(At(c.firstPage)->ScreenRect().Center());
        while (hit && hit != At(c.firstPage)) hit = hit->Parent();
        EXPECT_NE(hit, nullptr) << "nothing covers the page";
    }
}

TEST_F(InitSceneTest, EveryPartTheLoadingScreenDrivesIsWiredAndStartsHidden) {
    // No frame has run since the scene was loaded, so these are the states the scene was built
    // with.
    LoadingScreen* screen = context_.overlays.loading.Get();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->gameObject(), At("Init/LoadingScreen"));
    const struct {
        const char* path;
        // The object the loading screen itself points to. It must be the very object found by the
        // path, not merely one of the same name.
        Engine::GameObject* wired;
        bool shown;
    } parts[] = {
        {"Init/LoadingScreen/LoadingPanel", screen->loadingScreen.Get(), true},
        {"Init/LoadingScreen/SplashScreen", screen->splashScreen.Get(), true},
        {"Init/LoadingScreen/InternetRetryScreen", screen->internetRetryScreen.Get(), false},
        {"Init/LoadingScreen/SlowInternetScreen", screen->slowInternetScreen.Get(), false},
        {"Init/LoadingScreen/LoadingPanel/Box/Message",
         screen->message ? screen->message->gameObject() : nullptr, true},
        {BarPath, screen->loadingProgress ? screen->loadingProgress->gameObject() : nullptr, true},
    };
    for (const auto& part : parts) {
        // Checked first because a missing part and a wrong path would both be null and compare
        // equal.
        ASSERT_NE(part.wired, nullptr) << part.path;
        EXPECT_EQ(part.wired, At(part.path)) << part.path;
        // Compares the object's own flag, which says nothing about whether its parents are active.
        EXPECT_EQ(part.wired->ActiveSelf(), part.shown) << part.path << ": at start only the splash shows";
    }
    EXPECT_NE(screen->loadingProgress->fillMethod, Engine::FillMethod::None) << "the tree reports the fill";
    EXPECT_NE(At("Init/SceneInitializer")->GetComponent<Core::SceneInitializer>(), nullptr);
}

TEST_F(InitSceneTest, ThePanelButtonsReachTheLoadingScreen) {
    LoadingScreen* screen = context_.overlays.loading.Get();
    // Takes the busy overlay away so that it does not catch the taps meant for the panels.
    screen->Off();
    int retries = 0;
    const auto token = screen->OnRetryRequested.Add([&] { ++retries; });

    screen->SetInternetRetryPopup(true);
    // The retry panel is given 40 frames, two thirds of a second, before it has to show.
    RunFrames(40);
    ASSERT_TRUE(screen->internetRetryScreen->ActiveSelf());
    Tap("Init/LoadingScreen/InternetRetryScreen/Card/RetryButton");
    EXPECT_EQ(retries, 1);
    // The handler refers to a local counter, so it is removed as soon as the retry has been
    // counted.
    screen->OnRetryRequested.Remove(token);

    screen->SetInternetRetryPopup(false);
    screen->SetSlowInternetPopup(true);
    Tap("Init/LoadingScreen/SlowInternetScreen/Card/OkayButton");
    EXPECT_FALSE(screen->slowInternetScreen->ActiveSelf());
}

TEST_F(InitSceneTest, TheBusyOverlayCatchesTapsMeantForTheSceneBelow) {
    // The start-up check takes the overlay away when its answer comes: let it finish before the taps.
    ASSERT_TRUE(RunUntil([this] { return !At("Init/LoadingScreen/SplashScreen")->ActiveInHierarchy(); }));
    RunFrames(2);
    LoadingScreen* screen = context_.overlays.loading.Get();
    screen->Off();
    int clicks = 0;
    // A page of its own above every other main-menu page, still under the loading screen.
    Engine::GameObject* page = engine_.Scenes().GetSceneByName("MainMenu")->CreateRoot("TestPage");
    page->Rect().Stretch();
    page->AddComponent<Engine::Canvas>()->sortingOrder = 90;
    Engine::GameObject* buttonObject = Engine::GameObject::Create("PlayButton", page);
    buttonObject->Rect().Center({300, 100});
    buttonObject->AddComponent<Engine::Image>();
    buttonObject->AddComponent<Engine::Button>()->OnClick.Add([&] { ++clicks; });

    Tap("MainMenu/TestPage/PlayButton");
    EXPECT_EQ(clicks, 1);
    // The same button is tapped before, during and after the overlay, and the count goes 1, 1, 2.
    // The last tap shows that the overlay caught the second one and that the button still works.
    screen->On();
    Tap("MainMenu/TestPage/PlayButton");
    EXPECT_EQ(clicks, 1);
    screen->Off();
    Tap("MainMenu/TestPage/PlayButton");
    EXPECT_EQ(clicks, 2);
}

TEST_F(InitSceneTest, WithHindiChosenAFailingStartUpCheckShowsTheRetryPanelInHindiAndItsRetryChecksAtOnce) {
    constexpr const char* Retry = "Init/LoadingScreen/InternetRetryScreen/Card/RetryButton";
    engine_.Scenes().UnloadAll();
    Core::SecuredPlayerPrefs::DeleteAll();
    Core::SecuredPlayerPrefs::SetInt(Core::PlayerPrefsConstants::PRIVACY_AND_TERMS_SCREEN, 1);
    // The value 2 is the one for which the localizer reports Hindi below. It is stored before the
    // scene loads, so the panels have to come up in that language.
    Core::SecuredPlayerPrefs::SetInt(Core::PlayerPrefsConstants::LANGUAGE, 2);
    // This flag is part of the fixture's context, not of the scene, so unloading the scene does
    // not reset it. It is cleared to let the check run again.
    context_.lobbyProgress.hasCheckedForceUpdate = false;
    // Set before the load, so that the checks of the new scene meet the failure from the first one
    // on.
    server_.SetDefaultReply({502, "<html><body>Bad Gateway</body></html>"});
    engine_.Scenes().LoadScene("Init");
    // Three failed checks in, the next one waits two seconds at least.
    ASSERT_TRUE(RunUntil([this] {
        // Waiting until no check is running matters for the count taken later: a request still on
        // its way could otherwise be mistaken for the one the tap causes.
        return ConfigChecks() >= 3 &&
               !At("MainMenu/MainMenuManager")->GetComponent<Lobby::MainMenuManager>()->IsChecking() &&
               At(Retry)->ActiveInHierarchy();
    }));

    const Localization::Localizer* localizer = Localization::Localizer::Instance();
    ASSERT_TRUE(localizer->IsHindi());
    const struct {
        const char* path;
        const char* key;
    } texts[] = {
        {"Init/LoadingScreen/InternetRetryScreen/Card/Title", "NO_INTERNET_TITLE"},
        {"Init/LoadingScreen/InternetRetryScreen/Card/Text", "NOINTERNET"},
        {"Init/LoadingScreen/InternetRetryScreen/Card/RetryButton/Label", "RETRY"},
        {"Init/LoadingScreen/SlowInternetScreen/Card/Title", "SLOW_INTERNET_TITLE"},
        {"Init/LoadingScreen/SlowInternetScreen/Card/Text", "SLOWINTERNET"},
        {"Init/LoadingScreen/SlowInternetScreen/Card/OkayButton/Label", "OKAY_BUTTON"},
    };
    // The slow-connection panel is shown as well, so that the texts of both panels can be checked
    // as visible in one pass.
    context_.overlays.loading->SetSlowInternetPopup(true);
    for (const auto& text : texts) {
        SCOPED_TRACE(text.path);
        EXPECT_TRUE(At(text.path)->ActiveInHierarchy());
        EXPECT_EQ(TextAt(text.path), localizer->GetLocalizedValue(text.key));
        // Devanagari, U+0900 to U+097F, begins with these bytes in UTF-8.
        EXPECT_NE(TextAt(text.path).find("\xE0\xA4"), std::string::npos) << TextAt(text.path);
    }
    // Hidden again before the tap, so that it cannot lie over the retry button.
    context_.overlays.loading->SetSlowInternetPopup(false);

    // Taken before the tap, since the frames that Tap runs may already send the request.
    const std::size_t checks = ConfigChecks();
    Tap(Retry);
    // Frames of zero seconds cannot use up the two-second wait, so a further request has to come
    // from the tap. The count must be exactly one higher.
    EXPECT_TRUE(RunUntil([&] { return ConfigChecks() == checks + 1; }, 0)) << "checked without waiting";
}

TEST_F(InitSceneTest, TheReconnectingBannerShowsWhileTheSocketIsDownAndATapOnItTriesAtOnce) {
    constexpr const char* Banner = "Init/ReconnectingBanner/Banner";
    Testing::ScriptedSocketServer sockets;
    ASSERT_TRUE(sockets.Start());
    // Remembered so that the server can come back later on the same port, where the client goes on
    // trying.
    const std::uint16_t port = sockets.Port();
    // The scene is already loaded, but nothing has asked for a connection yet, so the address and
    // the login are in place by the time Connect is invoked.
    settings_.server.socketUrl = sockets.Url();
    context_.session.loginData = std::make_shared<Core::LoginData>("u1", "tok-1");
    // Counts the disconnection events, which tells the test how many attempts have failed and so
    // how long the client's next wait is.
    int refusals = 0;
    Networking::WSSocketManager::AddEvent.Invoke(
        Networking::SocketEvents::Disconnection,
        Networking::MakeSocketCallback([&](Platform::WebSocket*, const std::vector<nlohmann::json>*,
                                           const std::string*) { ++refusals; }));
    const auto* socket = At("Init/WSSocketManager")->GetComponent<Networking::WSSocketManager>();
    // Signed in, past the splash.
    ASSERT_TRUE(RunUntil([this] { return !At("Init/LoadingScreen/SplashScreen")->ActiveInHierarchy(); }));

    Networking::WSSocketManager::Connect.Invoke();
    ASSERT_TRUE(RunUntil([&] { return socket->IsConnected(); }));
    RunFrames(2);
    EXPECT_FALSE(At(Banner)->ActiveInHierarchy()) << "not while it is up";

    // Stopping the server drops the open connection and leaves the port closed, so the client's
    // new attempts fail as well.
    sockets.Stop();
    // Two refusals in, the next try waits two seconds at least.
    ASSERT_TRUE(RunUntil([&] { return refusals >= 2 && !socket->IsConnected(); }));
    ASSERT_TRUE(At(Banner)->ActiveInHierarchy());
    EXPECT_EQ(TextAt("Init/ReconnectingBanner/Banner/Label"),
              Localization::Localizer::Instance()->GetLocalizedValue("RECONNECTING"));

    // The server is listening again before the banner is tapped, so a single immediate attempt can
    // succeed.
    ASSERT_TRUE(sockets.Start(port));
    Tap(Banner);
    // Time stands still in these frames, so a connection made here comes from the tap and not from
    // the timed retry.
    EXPECT_TRUE(RunUntil([&] { return socket->IsConnected(); }, 0)) << "tried without waiting";
    RunFrames(1);
    EXPECT_FALSE(At(Banner)->ActiveInHierarchy()) << "gone once it is up again";
}

// The painted gradient and glow, seen in screenshots of the headless renderer.
class SplashArtTest : public testing::Test {
protected:
    SplashArtTest() : backend_(Backends::CreateHeadlessBackend({})) {
        // The function only runs when LoadScene is called below. It keeps the two components in
        // members so that the tests can change them between pictures.
        engine_.Scenes().RegisterScene("Art", [this](Engine::Scene& scene) {
            Engine::GameObject* root = scene.CreateRoot("Art");
            root->Rect().Stretch();
            gradient_ = Engine::GameObject::Create("Gradient", root)->AddComponent<Art::Gradient>();
            gradient_->gameObject()->Rect().Stretch();
            gradient_->stops = {Engine::Color::Rgb(0xff0000), Engine::Color::Rgb(0x0000ff)};
            glow_ = Engine::GameObject::Create("Glow", root)->AddComponent<Art::RadialGlow>();
            // 200 units wide around the centre of the screen, so the glow reaches 100 to each
            // side.
            glow_->gameObject()->Rect().Center({200, 200}, {0, 0});
            glow_->color = Engine::Color::Rgb(0x00ff00);
        });
        engine_.Scenes().LoadScene("Art");
    }
    ~SplashArtTest() override { std::filesystem::remove(file_); }

    struct Rgb {
        int r, g, b;
    };
    // A frame drawn as the automation screenshot draws it, every pixel row by row.
    std::vector<Rgb> Picture(Engine::IRenderer& renderer) {
        // Both renderers go through this same path of saving and loading a file, so any difference
        // between two pictures comes from the drawing. Each call overwrites the file, which is why
        // the pixels are returned as a copy.
        engine_.Render(renderer);
        EXPECT_TRUE(renderer.SaveScreenshot(file_.string()));
        SDL_Surface* loaded = IMG_Load(file_.c_str());
        // RGBA32 puts the bytes in memory in the order red, green, blue, alpha on every machine,
        // so the loop can read them by position whatever format the file had.
        SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        std::vector<Rgb> colours;
        for (int y = 0; y < picture->h; ++y) {
            for (int x = 0; x < picture->w; ++x) {
                // Rows are found by the pitch, since a surface may pad its rows beyond four bytes
                // a pixel.
                const auto* p =
                    static_cast<const std::uint8_t*>(picture->pixels) + y * picture->pitch + x * 4;
                colours.push_back({p[0], p[1], p[2]});
            }
        }
        SDL_FreeSurface(picture);
        return colours;
    }
    // The same, read back at the given points.
    std::vector<Rgb> Shot(const std::vector<std::pair<int, int>>& points) {
        const std::vector<Rgb> picture = Picture(backend_->Renderer());
        std::vector<Rgb> colours;
        // The pixels lie row by row, so the point (360, 640) is at 640 * 720 + 360 = 461160. The
        // points must lie inside the picture.
        for (const auto& [x, y] : points) colours.push_back(picture[static_cast<std::size_t>(y * Width + x)]);
        return colours;
    }

    // Must equal the width of the headless picture, because Shot turns points into indexes with
    // it.
    static constexpr int Width = 720;

    std::unique_ptr<Backends::Backend> backend_;
    Engine::Engine engine_;
    std::filesystem::path file_ =
        std::filesystem::temp_directory_path() / ("splash_art_" + std::to_string(::getpid()) + ".png");
    Art::Gradient* gradient_ = nullptr;
    Art::RadialGlow* glow_ = nullptr;
};

TEST_F(SplashArtTest, PaintedArtFollowsItsSizeAndColours) {
    // The top and bottom rows, just above the middle, the glow's centre and a point 150 to its right.
    const std::vector<std::pair<int, int>> points = {{20, 2}, {20, 1277}, {20, 620}, {360, 640}, {510, 640}};
    // The colours come back in the order of the points, so c[3] is the glow's centre and c[4] the
    // point beside it.
    std::vector<Rgb> c = Shot(points);
    EXPECT_GT(c[0].r, 240);
    EXPECT_GT(c[1].b, 240);
    EXPECT_GT(c[3].g, 150) << "the glow's colour at its centre";
    // The point is 150 from the centre and the glow ends at 100, so neither the glow nor the red
    // and blue gradient adds green there.
    EXPECT_LT(c[4].g, 5) << "no glow outside it";

    gradient_->stops = {Engine::Color::Rgb(0xffffff), Engine::Color::Rgb(0x000000)};
    glow_->color = Engine::Color::Rgb(0xff00ff);
    c = Shot(points);
    EXPECT_GT(c[0].g, 240) << "new stops: white at the top";
    EXPECT_LT(c[1].r + c[1].g + c[1].b, 15) << "black at the bottom";
    EXPECT_GT(c[3].r, 200) << "the glow takes its new colour";
    // The new glow colour has no green, so what is left comes from the gradient beneath, which is
    // about half way from white to black here.
    EXPECT_LT(c[3].g, 160);

    // The gradient now covers only the top 640 rows. The point at row 620 is about 97 percent of
    // the way down, which leaves roughly 8 in each channel and a sum of about 24, under the limit
    // of 30.
    gradient_->gameObject()->Rect().Anchor({0, 0}, {720, 640}, {0, 0});
    // At 400 wide the glow reaches 200 from its centre, so the point at 150 now lies inside it and
    // gets more red than green.
    glow_->gameObject()->Rect().sizeDelta = {400, 400};
    c = Shot(points);
    EXPECT_LT(c[2].r + c[2].g + c[2].b, 30) << "the half-height gradient ends black at the middle";
    EXPECT_GT(c[4].r, c[4].g + 10) << "the larger glow reaches further";
}

// The splash's rays, turned and moved, look as SDL's software renderer draws their triangles.
TEST_F(SplashArtTest, TurnedSunburstLooksAsItsTrianglesDrawnBySdl) {
    gradient_->stops = {Engine::Color::Rgb(0x120a3a), Engine::Color::Rgb(0x6a1fa8)};
    // The glow is switched off so that only the gradient and the rays are compared.
    glow_->gameObject()->SetActive(false);
    Engine::GameObject* rays = Engine::GameObject::Create("Rays", gradient_->gameObject()->Parent());
    auto* sunburst = rays->AddComponent<Art::Sunburst>();
    sunburst->color = Engine::Color::Rgb(0xfff3c4, 0.3f);
    sunburst->rays = 18;

    // SDL draws them itself when its renderer is not handed the surface it draws into.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Width, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    auto reference = std::make_unique<Backends::SdlRenderer>(sdl, Engine::Vec2{Width, 1280},
                                                             Backends::BackendOptions{}.fontDir, false);

    // A ray period is 20 degrees: turns past it and past a whole turn, and rays whose centre lies
    // off the screen, running past its edges.
    const struct {
        float rotation;
        Engine::Vec2 centre;
        Engine::Vec2 size;
    } cases[] = {{0, {0, -120}, {1500, 1500}},   {7.5f, {0, -120}, {1500, 1500}},
                 {27, {0, -120}, {1500, 1500}},  {-395, {0, 0}, {900, 700}},
                 {133, {-500, 700}, {800, 800}}, {61, {420, -300}, {1200, 400}}};
    // For example, -395 is one whole turn and 35 degrees back, which the 20-degree period makes
    // the same as 5 degrees. The last two cases also put the centre near or past an edge.
    for (const auto& c : cases) {
        rays->Rect().Center(c.size, c.centre);
        rays->Rect().rotation = c.rotation;
        // No engine frame runs between the two pictures, so both renderers draw the same state.
        const std::vector<Rgb> fast = Picture(backend_->Renderer());
        const std::vector<Rgb> expected = Picture(*reference);
        // An ASSERT, because the loop below uses one index for both pictures.
        ASSERT_EQ(fast.size(), expected.size());
        int wrong = 0;
        int lit = 0;
        for (std::size_t p = 0; p < fast.size(); ++p) {
            // The largest difference among the three channels, so an error in one colour is not
            // averaged away by the other two.
            const int difference =
                std::max({std::abs(fast[p].r - expected[p].r), std::abs(fast[p].g - expected[p].g),
                          std::abs(fast[p].b - expected[p].b)});
            // Rounding may differ by a step; a pixel of a ray drawn wrongly or missed differs far more.
            wrong += difference > 2;
            // The gradient's green is at most 0x1f, while a ray laid over it at 0.3 gives about 80
            // or more, so only ray pixels pass 0x40. Without this count, two pictures that both
            // lack the rays would agree and pass.
            lit += fast[p].g > 0x40;
        }
        EXPECT_EQ(wrong, 0) << "turned " << c.rotation;
        EXPECT_GT(lit, 2000) << "the rays show, turned " << c.rotation;
    }
    // Released from the outside in: the reference uses the SDL renderer, and that one draws into
    // the surface.
    reference.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace Zorvik::Scenes
