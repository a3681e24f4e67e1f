/*
 * Measures what a server push costs at several depths: parsing its JSON alone, decoding and
 * dispatching it through the socket manager, and full round trips over loopback. The parse and
 * dispatch runs share one set of texts, and the two round trips share one scripted answer, so the
 * runs of each pair can be set side by side. One round trip goes through the manager and engine
 * frames, the other through a plain blocking Beast client. Both hand their samples to the same
 * percentile helper.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

// The test server is built into this one Beast unit rather than into a library of its own.
#include "QuietLog.h"
#include "core/DeploymentSettings.h"
#include "core/Session.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "net/WSSocketManager.h"
#include "support/ScriptedSocketServer.h"

namespace {

using namespace Zorvik;
using Clock = std::chrono::steady_clock;

// Builds 64 pushes of the same shape with differing values: i = 3 gives user_id "3", amount_added
// 30 and total_winnings 4.5.
std::vector<std::string> PushTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < 64; ++i) {
        nlohmann::json data = {{"user_id", std::to_string(i)},
                               {"amount_added", i * 10},
                               {"cash_bonus", 5},
                               {"total_winnings", 1.5 * i},
                               {"players", nlohmann::json::array({"a", "b", "c", "d"})}};
        texts.push_back(
            nlohmann::json{{"event_name", "push"}, {"socketData", {{"eventType", 18}, {"data", data}}}}
                .dump());
    }
    return texts;
}

using Bench::QuietLog;

// The texts are built before the timed loop, so only the parse is measured. The index wraps round,
// so iteration 64 uses text 0 again.
void BareParse(benchmark::State& state) {
    const auto texts = PushTexts();
    std::size_t i = 0;
    for (auto _ : state) {
        auto value = nlohmann::json::parse(texts[i++ % texts.size()]);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BareParse);

// Hands the texts straight to DispatchMessage without connecting, so no network time is included.
// The scene builder sets `manager` while the scene loads, so the pointer is usable only after
// LoadScene.
void DecodeAndDispatch(benchmark::State& state) {
    QuietLog quiet;
    Engine::Engine engine;
    Networking::WSSocketManager* manager = nullptr;
    engine.Scenes().RegisterScene("Init", [&manager](Engine::Scene& scene) {
        manager = scene.CreateRoot("WSSocketManager")->AddComponent<Networking::WSSocketManager>();
    });
    engine.Scenes().LoadScene("Init");
    std::size_t calls = 0;
    Networking::WSSocketManager::AddEvent.Invoke(
        "WalletBalanceUpdated",
        Networking::MakeSocketCallback([&calls](Platform::WebSocket*, const std::vector<nlohmann::json>*,
                                                const std::string*) { ++calls; }));
    const auto texts = PushTexts();
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(manager->DispatchMessage(texts[i++ % texts.size()]));
    // A push that missed the handler would make dispatch look cheaper than it is, so the count
    // must match the iterations exactly. A push delivered twice fails the check too.
    if (calls != static_cast<std::size_t>(state.iterations())) state.SkipWithError("pushes lost");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DecodeAndDispatch);

// Sorts the caller's samples in place. An empty list returns early, since even the median would
// index past the end. With 200 samples p50 is index 100 and p99 is index 198.
void Percentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

// Every request is answered with one push.
void AnswerWithPush(Testing::ScriptedSocketServer& server) {
    server.SetScript([](const std::string&) {
        return std::vector<std::string>{R"({"event_name":"pong","socketData":{"eventType":4,"data":{}}})"};
    });
}

// Runs engine frames back to back with no pacing in the loop, unlike BM_RoundTripInFrameLoop. With
// no fixed iteration count the library may call this several times with growing counts, and each
// call sets up its own server and connection.
void ManagerRoundTrip(benchmark::State& state) {
    QuietLog quiet;
    Testing::ScriptedSocketServer server;
    server.Start();
    AnswerWithPush(server);
    Core::DeploymentSettings settings;
    settings.server.socketUrl = server.Url();
    Core::DeploymentSettings::SetCurrent(&settings);
    Core::Session session;
    session.loginData = std::make_shared<Core::LoginData>("u", "t");
    Engine::Engine engine;
    Networking::WSSocketManager* manager = nullptr;
    engine.Scenes().RegisterScene("Init", [&manager, &session](Engine::Scene& scene) {
        manager = scene.CreateRoot("WSSocketManager")->AddComponent<Networking::WSSocketManager>();
        manager->session = &session;
    });
    engine.Scenes().LoadScene("Init");
    bool answered = false;
    Networking::WSSocketManager::AddEvent.Invoke(
        "TurnUpdate",
        Networking::MakeSocketCallback([&answered](Platform::WebSocket*, const std::vector<nlohmann::json>*,
                                                   const std::string*) { answered = true; }));
    Networking::WSSocketManager::Connect.Invoke();
    // The limit is in time because these frames are not paced, so a frame count would say little
    // about how long the wait lasted.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!manager->IsConnected() && Clock::now() < deadline) engine.Frame(0);
    if (!manager->IsConnected()) return state.SkipWithError("no connection");

    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = Clock::now();
        // Cleared before the emit, so the answer to the previous request cannot end this wait.
        answered = false;
        Networking::SocketParameters request = {{"method", "POST"}, {"action", "sockets/ping"}};
        Networking::WSSocketManager::Emit.Invoke("ping", request);
        while (!answered) engine.Frame(0);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    Percentiles(state, micros);
    Core::DeploymentSettings::SetCurrent(nullptr);
}
BENCHMARK(ManagerRoundTrip)->UseRealTime();

// The baseline without manager or engine. All its calls are synchronous, so the io_context is
// never run.
void BareBeastRoundTrip(benchmark::State& state) {
    namespace beast = boost::beast;
    Testing::ScriptedSocketServer server;
    server.Start();
    AnswerWithPush(server);
    boost::asio::io_context context;
    boost::asio::ip::tcp::resolver resolver(context);
    beast::websocket::stream<beast::tcp_stream> ws(context);
    beast::get_lowest_layer(ws).connect(resolver.resolve("127.0.0.1", std::to_string(server.Port())));
    ws.handshake("127.0.0.1", "/ws");
    beast::flat_buffer buffer;
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = Clock::now();
        // The temporary string lives until the end of the full expression, and the write blocks,
        // so its bytes stay valid for the whole send.
        ws.write(boost::asio::buffer(std::string(R"({"method":"POST","action":"sockets/ping"})")));
        ws.read(buffer);
        benchmark::DoNotOptimize(nlohmann::json::parse(beast::buffers_to_string(buffer.data())));
        // A read appends to the buffer. Without this the next parse would see two JSON documents
        // in a row and throw.
        buffer.consume(buffer.size());
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    Percentiles(state, micros);
    // The samples are already reported, so a failed close is ignored through the error code
    // overload instead of throwing.
    beast::error_code ignored;
    ws.close(beast::websocket::close_code::normal, ignored);
}
BENCHMARK(BareBeastRoundTrip)->UseRealTime();

}  // namespace
