/*
 * Measures what a frame of the match, the splash and the lobby costs when drawn in software,
 * beside a bare SDL frame as the yardstick. Each benchmark builds its screen and, for the game
 * screens, runs warm-up frames before the timed loop, so loading and first layout stay out of the
 * figures. The screen classes tie an engine, a scene context and an off-screen renderer together,
 * and tear them down in a fixed order because the engine and scenes keep pointers into the other
 * parts.
 */
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "QuietLog.h"
#include "backends/SdlRenderer.h"
#include "core/LoginData.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "gameplay/board/GameBoardManager.h"
#include "gameplay/board/GameBoardPathNodeData.h"
#include "gameplay/board/House.h"
#include "gameplay/board/Pawn.h"
#include "gameplay/panels/Player.h"
#include "lobby/HomeScreen.h"
#include "lobby/TournamentItem.h"
#include "net/RestApiManager.h"
#include "net/WSSocketManager.h"
#include "scenes/GameplayScene.h"
#include "scenes/InitScene.h"
#include "scenes/MainMenuScene.h"
#include "support/ScriptedHttpServer.h"
#include "ui/LoadingScreen.h"
#include "ui/PageStacker.h"

namespace {

using namespace Zorvik;
using Engine::GameObject;

constexpr int ScreenWidth = 720;
constexpr int ScreenHeight = 1280;
// A fixed step: each frame moves the game on by 1/60 s however long it really took, so runs on
// slow and fast machines animate alike.
constexpr double Dt = 1.0 / 60;

// The headless backend's drawing set-up, built here so that the yardstick uses the very same
// renderer and the texture caches can be read.
class SoftwareScreen {
public:
    // The initialisers run in the order the members are declared, and each needs the one before:
    // the SDL renderer draws into the surface, and SdlRenderer is given both.
    SoftwareScreen()
        : surface_(
              SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888)),
          sdl_(SDL_CreateSoftwareRenderer(surface_)),
          renderer_(std::make_unique<Backends::SdlRenderer>(sdl_, Engine::Vec2{ScreenWidth, ScreenHeight},
                                                            "/usr/share/fonts/truetype/noto", false,
                                                            surface_)) {}
    // Reverse order of creation: SdlRenderer goes while the SDL renderer it was given still
    // exists, and the surface goes last because the SDL renderer draws into it.
    ~SoftwareScreen() {
        renderer_.reset();
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    // The raw SDL handles are owned here, so a copy would free them twice.
    SoftwareScreen(const SoftwareScreen&) = delete;
    SoftwareScreen& operator=(const SoftwareScreen&) = delete;

    SDL_Renderer* Sdl() const { return sdl_; }
    Backends::SdlRenderer& Renderer() { return *renderer_; }
    const Backends::SdlRenderer& Renderer() const { return *renderer_; }

private:
    SDL_Surface* surface_;
    SDL_Renderer* sdl_;
    std::unique_ptr<Backends::SdlRenderer> renderer_;
};

using Bench::QuietLog;

// Clear, one full-screen texture copy and present: the least a drawn frame costs on this renderer.
void BM_BareRendererFrame(benchmark::State& state) {
    SoftwareScreen screen;
    SDL_Texture* texture = SDL_CreateTexture(screen.Sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             ScreenWidth, ScreenHeight);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(ScreenWidth) * ScreenHeight, 0xff3a137fu);
    // The last argument is the length of a row in bytes: 720 pixels of 4 bytes, or 2880. The
    // upload happens once, outside the timed loop, so only the copy to the screen is measured.
    SDL_UpdateTexture(texture, nullptr, pixels.data(), ScreenWidth * 4);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(screen.Sdl(), 0, 0, 0, 255);
        SDL_RenderClear(screen.Sdl());
        SDL_RenderCopy(screen.Sdl(), texture, nullptr, nullptr);
        SDL_RenderPresent(screen.Sdl());
    }
    SDL_DestroyTexture(texture);
}
BENCHMARK(BM_BareRendererFrame)->Unit(benchmark::kMillisecond);

// The match scene seated with four players, every token walking to and fro and every seat's turn
// ring running.
class MatchScreen {
public:
    // The login data and text metrics are set before the scene is loaded, since building it may
    // already read them. The manager comes next, as it needs the houses and path nodes found in
    // the loaded scene.
    MatchScreen() {
        context_.session.loginData = std::make_shared<Core::LoginData>("me", "tok");
        engine_.SetTextMetrics(&screen_.Renderer());
        engine_.Scenes().RegisterScene(
            "Gameplay", [this](Engine::Scene& scene) { Scenes::BuildGameplayScene(scene, context_); });
        engine_.Scenes().LoadScene("Gameplay");
        std::vector<GamePlay::House*> houses;
        for (GamePlay::House* house : engine_.Scenes().FindObjectsOfType<GamePlay::House>())
            houses.push_back(house);
        // Sorting by colour gives the manager a fixed order of houses, whatever order the search
        // returned them in.
        std::sort(houses.begin(), houses.end(), [](GamePlay::House* a, GamePlay::House* b) {
            return a->GetHouseColor() < b->GetHouseColor();
        });
        auto* nodes = engine_.Scenes().FindObjectsOfType<GamePlay::GameBoardPathNodeData>().front();
        manager_ = std::make_unique<GamePlay::FourHousesGameBoardManager>(context_.match, nullptr, nullptr,
                                                                          nodes, houses);
        manager_->SeatPlayers({"me", "a", "b", "c"}, {{"me", 1}, {"a", 2}, {"b", 3}, {"c", 4}}, "me");
        for (const char* user : {"me", "a", "b", "c"})
            manager_->GetHouseOfUser(user)->SetupHouse({0, 0, 0, 0});
        const char* const seats[] = {"p0", "p1", "p2", "p3"};
        std::size_t seat = 0;
        for (GamePlay::Player* player : engine_.Scenes().FindObjectsOfType<GamePlay::Player>()) {
            const std::string id = seats[seat++ % std::size(seats)];
            // The seat counter was already advanced on the line above, so seat == 1 is true for
            // the first player alone. A fifth player would reuse "p0" but with seat at 5, and so
            // get false.
            player->SetPlayer(id, id, 0, seat == 1);
            player->StartTimer(36000, id, 0);
        }
        int index = 0;
        for (GamePlay::Pawn* pawn : engine_.Scenes().FindObjectsOfType<GamePlay::Pawn>()) {
            GameObject* token = pawn->gameObject();
            const float step = 40.0f + 10.0f * static_cast<float>(index++ % 4);
            // The steps cycle through 40, 50, 60 and 70 units. The endless yoyo keeps tokens
            // moving, so no timed frame is skipped as unchanged.
            Engine::Tween::Move(token, token->Rect().anchoredPosition + Engine::Vec2{step, step}, 0.6f)
                .SetLoops(-1, Engine::LoopType::Yoyo);
        }
        for (int i = 0; i < 10; ++i) Frame();
    }
    // The manager was given raw pointers to houses and nodes that belong to the scene, so it is
    // released before the scenes are unloaded.
    ~MatchScreen() {
        manager_.reset();
        engine_.Scenes().UnloadAll();
    }

    void Frame() { engine_.Frame(Dt, &screen_.Renderer()); }
    std::size_t TextureBytes() const { return screen_.Renderer().TextureBytes(); }

private:
    QuietLog quiet_;
    SoftwareScreen screen_;
    Scenes::GameContext context_;
    // Declared after the screen and context, so it is destroyed before them: it was handed the
    // screen's renderer as text metrics, and its scene builder refers to the context.
    Engine::Engine engine_;
    std::unique_ptr<GamePlay::FourHousesGameBoardManager> manager_;
};

void BM_MatchFrameDrawn(benchmark::State& state) {
    MatchScreen match;
    for (auto _ : state) match.Frame();
    // Bytes divided by 2^20, so one full-screen 32-bit texture of 3,686,400 bytes would read as
    // about 3.5.
    state.counters["textureMB"] = static_cast<double>(match.TextureBytes()) / (1 << 20);
}
BENCHMARK(BM_MatchFrameDrawn)->Unit(benchmark::kMillisecond);

// The start's splash on its own, its rays turning: every frame is drawn.
void BM_SplashFrameDrawn(benchmark::State& state) {
    const QuietLog quiet;
    SoftwareScreen screen;
    Scenes::GameContext context;
    Engine::Engine engine;
    engine.SetTextMetrics(&screen.Renderer());
    Scenes::BuildInitScene(engine.Scenes().PersistentScene(), context);
    engine.Frame(Dt, &screen.Renderer());
    // The first scene switch shows it in the game; no other scene is registered here.
    context.overlays.loading->SetSplashScreen(true, true);
    for (int i = 0; i < 10; ++i) engine.Frame(Dt, &screen.Renderer());
    for (auto _ : state) engine.Frame(Dt, &screen.Renderer());
    // Unloaded by hand while the context and screen that the scene was built with are still alive.
    engine.Scenes().UnloadAll();
}
BENCHMARK(BM_SplashFrameDrawn)->Unit(benchmark::kMillisecond);

// One tournament as the server would list it. Entry fee and remaining time depend on the id, so
// card 3 costs 30 and has 80003 left, and the prizes add up to the pool: 18 + 10.8 + 7.2 + 0 = 36.
nlohmann::json Card(int id) {
    return {{"tournament_type", 1},
            {"tournament_id", id},
            {"registration_duration", 86400},
            {"registration_remaining_time", 80000 + id},
            {"entry_amount", 10 * id},
            {"prize_pool", 36},
            {"prize_distribution", {{"_1", 18}, {"_2", 10.8}, {"_3", 7.2}, {"_4", 0}}},
            {"participant_count", 2},
            {"has_joined", 0}};
}

// The lobby's home page with ten tournament cards counting down, their list from a loopback server.
class LobbyScreen {
public:
    // The order matters: preferences and the server's reply are in place before the scenes load,
    // and Init comes before MainMenu so that the network managers exist when the menu is built.
    LobbyScreen() {
        Engine::Prefs::SetCurrent(&prefs_);
        Core::SecuredPlayerPrefs::Initialise({"0123456789abcdef", "", {}});
        context_.wallet.balance = {25.5, 50, 10};
        nlohmann::json cards = nlohmann::json::array();
        for (int i = 1; i <= 10; ++i) cards.push_back(Card(i));
        const nlohmann::json body = {
            {"responseCode", 100001},
            {"data", {{"joined_tournament_id", 0}, {"total_count", 10}, {"tournament_list", cards}}}};
        server_.SetDefaultReply({200, body.dump(), {}});
        engine_.SetTextMetrics(&screen_.Renderer());
        engine_.Scenes().RegisterScene("Init", [this](Engine::Scene& scene) {
            auto* rest = scene.CreateRoot("RestApiManager")->AddComponent<Networking::RestApiManager>();
            // Both settings get the loopback address, so requests stay on this machine whichever
            // of the two is used.
            rest->serverSettings.apiUrl = server_.BaseUrl();
            rest->mobileServerSettings.apiUrl = server_.BaseUrl();
            scene.CreateRoot("WSSocketManager")->AddComponent<Networking::WSSocketManager>();
        });
        engine_.Scenes().RegisterScene(
            "MainMenu", [this](Engine::Scene& scene) { Scenes::BuildMainMenuScene(scene, context_); });
        engine_.Scenes().LoadScene("Init");
        engine_.Scenes().LoadScene("MainMenu");
        for (int i = 0; i < 10; ++i) engine_.Frame(0);
        home_ = engine_.Scenes().FindObjectsOfType<Lobby::HomeScreen>(true).front();
        UI::PageStacker::AddPage(home_);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The list arrives over a real socket, so frames are run until all ten cards exist. They
        // pass zero time, which keeps the game clock still while waiting. After 20 real seconds
        // the set-up goes on with whatever has arrived.
        while (Cards() < 10 && std::chrono::steady_clock::now() < deadline) {
            engine_.Frame(0);
            std::this_thread::yield();
        }
        for (int i = 0; i < 10; ++i) Frame();
    }
    // The page stacker is reached through static calls and was given home_, so it is refreshed
    // while that page still exists. The current preferences are cleared last, before prefs_ itself
    // is destroyed.
    ~LobbyScreen() {
        UI::PageStacker::Refresh();
        engine_.Scenes().UnloadAll();
        Engine::Prefs::SetCurrent(nullptr);
    }

    // Counts only the filled slots, since the list can hold empty ones.
    int Cards() const {
        return static_cast<int>(std::count_if(home_->tournamentItems.begin(), home_->tournamentItems.end(),
                                              [](const auto& card) { return static_cast<bool>(card); }));
    }
    void Frame() { engine_.Frame(Dt, &screen_.Renderer()); }
    // A frame drawn in full whether or not anything changed, as a screenshot draws it.
    void DrawnFrame() {
        // Without a renderer this only advances the game; the separate Render call then draws
        // regardless of changes.
        engine_.Frame(Dt);
        engine_.Render(screen_.Renderer());
    }
    std::size_t TextureBytes() const { return screen_.Renderer().TextureBytes(); }

private:
    QuietLog quiet_;
    Zorvik::Testing::ScriptedHttpServer server_;
    Engine::Prefs prefs_;
    SoftwareScreen screen_;
    Scenes::GameContext context_;
    Engine::Engine engine_;
    // Not owned: the page belongs to its scene and is gone after UnloadAll.
    Lobby::HomeScreen* home_ = nullptr;
};

void BM_LobbyFrameDrawn(benchmark::State& state) {
    LobbyScreen lobby;
    for (auto _ : state) lobby.DrawnFrame();
    // Anything below 10 means that the list did not fully load and the timing is for an emptier
    // page.
    state.counters["cards"] = lobby.Cards();
}
BENCHMARK(BM_LobbyFrameDrawn)->Unit(benchmark::kMillisecond);

// A lobby frame in the real loop, where frames without a change are not drawn.
void BM_LobbyFrame(benchmark::State& state) {
    LobbyScreen lobby;
    for (auto _ : state) lobby.Frame();
}
BENCHMARK(BM_LobbyFrame)->Unit(benchmark::kMillisecond);

// Bytes held by the renderer's sprite and text textures once the lobby has been shown.
void BM_LobbyTextureCacheBytes(benchmark::State& state) {
    LobbyScreen lobby;
    for (auto _ : state) lobby.DrawnFrame();
    state.counters["textureMB"] = static_cast<double>(lobby.TextureBytes()) / (1 << 20);
}
// The byte count is the result here, not the time, so the number of frames is fixed at 60, one
// second of game time, to make runs comparable.
BENCHMARK(BM_LobbyTextureCacheBytes)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
