/*
 * Measures how long a socket request takes from a component's Update to the callback of the push
 * that answers it, with the whole frame loop in between. The component sends one request when
 * armed and notes the time, a scripted server on loopback replies, and the registered callback
 * notes the arrival. The benchmark body arms it, ticks the loop until the arrival time is set, and
 * keeps the difference. Percentiles are computed once the timed loop has ended.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "QuietLog.h"
#include "app/FrameLoop.h"
#include "backends/Backend.h"
#include "core/DeploymentSettings.h"
#include "core/Session.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "net/WSSocketManager.h"
#include "support/ScriptedSocketServer.h"

namespace {

using namespace Zorvik;
using Clock = std::chrono::steady_clock;

// Emits one request from its Update when armed, as a tap on the die does.
class Pinger : public Engine::Component {
public:
    bool armed = false;
    // Taken just before the emit, so the wait between arming and this Update is not part of the
    // sample.
    Clock::time_point emitted;

protected:
    void Update() override {
        if (!armed) return;
        // Disarmed before sending, so one arming gives one request however many frames pass before
        // the push arrives.
        armed = false;
        emitted = Clock::now();
        Networking::SocketParameters request = {{"method", "POST"}, {"action", "sockets/ping"}};
        Networking::WSSocketManager::Emit.Invoke("ping", request);
    }
};

// Emit to push in the game's own 60 fps frame loop: the request leaves from a component's Update and
// the push is timed when its callback runs. The bare Beast client beside it is BareBeastRoundTrip.
void BM_RoundTripInFrameLoop(benchmark::State& state) {
    const Bench::QuietLog quiet;
    Testing::ScriptedSocketServer server;
    server.Start();
    server.SetScript([](const std::string&) {
        return std::vector<std::string>{R"({"event_name":"pong","socketData":{"eventType":4,"data":{}}})"};
    });
    Core::DeploymentSettings settings;
    settings.server.socketUrl = server.Url();
    Core::DeploymentSettings::SetCurrent(&settings);
    Core::Session session;
    session.loginData = std::make_shared<Core::LoginData>("u", "t");
    {
        auto backend = Backends::CreateHeadlessBackend({});
        Engine::Engine engine;
        Networking::WSSocketManager* manager = nullptr;
        Pinger* pinger = nullptr;
        engine.Scenes().RegisterScene("Init", [&](Engine::Scene& scene) {
            manager = scene.CreateRoot("WSSocketManager")->AddComponent<Networking::WSSocketManager>();
            // The manager gets the address of a local, which is why the session is declared
            // outside the block that owns the engine.
            manager->session = &session;
            pinger = scene.CreateRoot("Pinger")->AddComponent<Pinger>();
        });
        engine.Scenes().LoadScene("Init");
        Clock::time_point answered{};
        Networking::WSSocketManager::AddEvent.Invoke(
            "TurnUpdate", Networking::MakeSocketCallback(
                              [&answered](Platform::WebSocket*, const std::vector<nlohmann::json>*,
                                          const std::string*) { answered = Clock::now(); }));
        App::FrameLoop loop(engine, *backend);
        Networking::WSSocketManager::Connect.Invoke();
        for (int frame = 0; frame < 600 && !manager->IsConnected(); ++frame) loop.Tick();
        if (!manager->IsConnected()) {
            state.SkipWithError("no connection");
        } else {
            std::vector<double> micros;
            for (auto _ : state) {
                // The zero time point means "not answered yet". It is reset before arming, or the
                // previous answer would end the wait at once.
                answered = {};
                pinger->armed = true;
                while (answered == Clock::time_point{}) loop.Tick();
                micros.push_back(
                    std::chrono::duration<double, std::micro>(answered - pinger->emitted).count());
            }
            std::sort(micros.begin(), micros.end());
            state.counters["min_us"] = micros.front();
            state.counters["p50_us"] = micros[micros.size() / 2];
            // With 120 samples the median is index 60 and p99 is index 118, the second slowest.
            state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
            state.counters["max_us"] = micros.back();
        }
    }
    // Cleared while `settings` still exists, so the current pointer does not outlive it.
    Core::DeploymentSettings::SetCurrent(nullptr);
}
BENCHMARK(BM_RoundTripInFrameLoop)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
