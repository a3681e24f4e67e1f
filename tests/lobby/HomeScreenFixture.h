/*
 * Builds the home page and its menu manager against a scripted HTTP server, and gives tests the
 * means to script answers, run frames and read back what was sent and shown. The constructor
 * prepares log, prefs and wallet, then loads a scene with the REST and socket managers, then the
 * menu scene that uses them. Nothing is opened until a test calls Open. Waiting is done in real
 * time with frames of zero game time, so a test moves the page's timers only by running longer
 * frames itself.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "account/SignInForm.h"
#include "core/PlayerSettings.h"
#include "core/SecuredPlayerPrefs.h"
#include "core/Session.h"
#include "engine/Engine.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "gameplay/MatchState.h"
#include "lobby/HomeScreen.h"
#include "lobby/LobbyProgress.h"
#include "lobby/MainMenuManager.h"
#include "net/RestApiManager.h"
#include "net/WSSocketManager.h"
#include "scenes/NetworkPopupWiring.h"
#include "support/ScriptedHttpServer.h"
#include "ui/PageStacker.h"
#include "wallet/WalletData.h"

namespace Zorvik::Lobby::Testing {

using Reply = Zorvik::Testing::ScriptedHttpServer::Reply;

// One card of a list answer.
inline nlohmann::json Card(int id, int type = 1, int fee = 10) {
    // Tests lean on these values: the countdown starts from 30 seconds and the card shows two
    // players until a push changes that.
    return {{"tournament_type", type},
            {"tournament_id", id},
            {"registration_duration", 60},
            {"registration_remaining_time", 30},
            {"entry_amount", fee},
            {"prize_pool", 36},
            {"prize_distribution", {{"_1", 18}, {"_2", 10.8}, {"_3", 7.2}, {"_4", 0}}},
            {"participant_count", 2},
            {"has_joined", 0}};
}

// A "tournament/list" answer with cards first..first+count-1.
inline Reply ListReply(int first, int count, int total, std::int64_t joined = 0,
                       std::chrono::milliseconds delay = {}) {
    // The total is sent as given and need not match the cards, which lets a test script a stale
    // one. ListReply(11, 10, 25) carries ids 11 to 20 and claims 25.
    nlohmann::json cards = nlohmann::json::array();
    for (int i = 0; i < count; ++i) cards.push_back(Card(first + i));
    const nlohmann::json body = {
        {"responseCode", 100001},
        {"data", {{"joined_tournament_id", joined}, {"total_count", total}, {"tournament_list", cards}}}};
    return {200, body.dump(), delay};
}

inline std::string Push(int type, const nlohmann::json& data) {
    return nlohmann::json{{"event_name", "lobby"}, {"socketData", {{"eventType", type}, {"data", data}}}}
        .dump();
}

// The home page in a "MainMenu" scene of its own, against a scripted server; pushes go through the
// socket manager's dispatch.
class HomeScreenFixture : public testing::Test {
    // Declared first, so it is built before the other members and destroyed after them.
    Engine::Log log_;

protected:
    HomeScreenFixture() {
        log_.SetWritesToStderr(false);
        Engine::Log::SetCurrent(&log_);
        Engine::Prefs::SetCurrent(&prefs_);
        Core::SecuredPlayerPrefs::Initialise({"0123456789abcdef", "", {}});
        // The three parts add up to 85.5, the amount the wallet label is expected to show.
        wallet_.balance = {25.5, 50, 10};
        engine_.Scenes().RegisterScene("Init", [this](Engine::Scene& scene) {
            auto* rest = scene.CreateRoot("RestApiManager")->AddComponent<Networking::RestApiManager>();
            restManager_ = Engine::Ref<Networking::RestApiManager>(rest);
            Zorvik::Scenes::ReportRequestErrorsWithPopups(*rest, UI::Overlays{});
            // Both sets of settings point at the scripted server, so the requests reach it
            // whichever set is used.
            rest->serverSettings.apiUrl = server_.BaseUrl();
            rest->mobileServerSettings.apiUrl = server_.BaseUrl();
            socket_ = scene.CreateRoot("WSSocketManager")->AddComponent<Networking::WSSocketManager>();
        });
        // The controller past its start-up check: it only answers pushes.
        progress_.hasCheckedForceUpdate = true;
        engine_.Scenes().RegisterScene("MainMenu", [this](Engine::Scene& scene) {
            home_ = BuildHomeScreen(scene, wallet_, match_, session_, restManager_);
            home_->socket = Engine::Ref<Networking::WSSocketManager>(socket_);
            auto* manager =
                scene.CreateRoot("MainMenuManager")
                    ->AddComponent<MainMenuManager>(settings_, wallet_, progress_, signIn_, match_, session_);
            home_->mainMenu = Engine::Ref<MainMenuManager>(manager);
        });
        // The builders registered above run only now, and the order matters: the "MainMenu"
        // builder uses restManager_ and socket_, which the "Init" builder fills in.
        engine_.Scenes().LoadScene("Init");
        menu_ = engine_.Scenes().LoadScene("MainMenu");
    }
    ~HomeScreenFixture() override {
        // The scenes go while the wallet, match and session they refer to still exist; prefs and
        // log are detached after that, before the members themselves are destroyed.
        UI::PageStacker::Refresh();
        engine_.Scenes().UnloadAll();
        Engine::Prefs::SetCurrent(nullptr);
        Engine::Log::SetCurrent(nullptr);
    }

    void Open() {
        UI::PageStacker::AddPage(home_);
        engine_.Frame(1.0 / 60);
    }

    // Frames that let no game time pass (the refresh and the countdowns stand still) while the
    // network answers.
    template <class Condition>
    void PumpUntil(Condition done) {
        // Reaching the limit ends the wait without failing the test, so callers must check the
        // result themselves.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            engine_.Frame(0);
            std::this_thread::yield();
        }
    }
    // Frames for a fifth of a second of real time: long enough for a request and its answer on loopback.
    void Settle() {
        // There is no event to wait for when a test expects that nothing is sent, so a fixed
        // stretch of real time has to do.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        PumpUntil([until] { return std::chrono::steady_clock::now() >= until; });
    }
    // Frames until the server has seen that many requests and nothing more is on its way.
    void PumpUntilRequests(std::size_t count) {
        // The count is the server's total, not the number of new requests. The fetch flag keeps
        // the wait going until the last page is handled, and Settle then gives an unwanted extra
        // request time to show up.
        PumpUntil([&] { return server_.RequestCount() >= count && !home_->isTournamentFetch; });
        Settle();
    }

    // The form fields of each "tournament/list" request, in order.
    std::vector<std::map<std::string, std::string>> ListRequests() const {
        std::vector<std::map<std::string, std::string>> out;
        for (const std::string& request : server_.Requests()) {
            if (request.find("tournament/list") == std::string::npos) continue;
            // The body starts after the blank line, four characters past where "\r\n\r\n" is
            // found.
            out.push_back(FormFields(request.substr(request.find("\r\n\r\n") + 4)));
        }
        return out;
    }
    static std::map<std::string, std::string> FormFields(const std::string& body) {
        std::map<std::string, std::string> fields;
        std::size_t at = 0;
        while (at < body.size()) {
            // The last pair has no '&' after it, so npos is cut to the body's size and the loop
            // ends after it. In "page=1&limit=10" the first pair ends at 6 and the next starts at
            // 7.
            const std::size_t end = std::min(body.find('&', at), body.size());
            const std::string pair = body.substr(at, end - at);
            const std::size_t eq = pair.find('=');
            // A piece without '=' is dropped, and a repeated name keeps its last value.
            if (eq != std::string::npos) fields[Decode(pair.substr(0, eq))] = Decode(pair.substr(eq + 1));
            at = end + 1;
        }
        return fields;
    }
    static std::string Decode(const std::string& text) {
        std::string out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // "%5B1%5D" becomes "[1]". A '%' without two characters after it is kept as it stands.
            if (text[i] == '%' && i + 2 < text.size()) {
                out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
                // Skips the two hex digits; the loop's own step passes the '%'.
                i += 2;
            } else {
                out += text[i] == '+' ? ' ' : text[i];
            }
        }
        return out;
    }

    // The tournament ids of the cards shown, in order.
    std::vector<std::int64_t> CardIds() const {
        std::vector<std::int64_t> ids;
        // Empty references are skipped, so the result can be shorter than tournamentItems.
        for (const auto& card : home_->tournamentItems)
            if (card) ids.push_back(card->TournamentId());
        return ids;
    }
    static std::vector<std::int64_t> Range(int first, int count) {
        std::vector<std::int64_t> ids;
        for (int i = 0; i < count; ++i) ids.push_back(first + i);
        return ids;
    }

    // Members are destroyed from the bottom up, so the engine goes before the wallet, match,
    // session and settings objects its scenes were built with, and the server goes after all of
    // those.
    Zorvik::Testing::ScriptedHttpServer server_;
    Engine::Prefs prefs_;
    Wallet::WalletData wallet_;
    GamePlay::MatchState match_;
    Core::Session session_;
    Core::PlayerSettings settings_;
    Account::SignInForm signIn_;
    LobbyProgress progress_;
    Engine::Engine engine_;
    Engine::Scene* menu_ = nullptr;
    HomeScreen* home_ = nullptr;
    Networking::WSSocketManager* socket_ = nullptr;
    Engine::Ref<Networking::RestApiManager> restManager_;
};

}  // namespace Zorvik::Lobby::Testing
