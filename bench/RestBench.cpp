/*
 * Times one GET through the REST manager, from filling in the parameters to the callback, pumping
 * engine frames until the answer is in. Preferences, server and scene are set up once before the
 * timed loop, so they cost the samples nothing. The engine lives in an inner block, so it is gone
 * before the current preferences are cleared.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "QuietLog.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "net/RestApiManager.h"
#include "support/ScriptedHttpServer.h"

namespace {

using namespace Zorvik;

// Adds no fields of its own, which keeps the record's share of the decoding close to nothing.
struct BenchRecord : Networking::ResponseMessage {};
// The JSON library finds this by argument-dependent lookup, so it has to stay in the same
// namespace as BenchRecord.
void from_json(const nlohmann::json&, BenchRecord&) {}

// A whole REST exchange on loopback: parameters, request, scripted answer, envelope decode, callback.
void BM_RestRoundTrip(benchmark::State& state) {
    const Bench::QuietLog quiet;
    Engine::Prefs prefs;
    Engine::Prefs::SetCurrent(&prefs);
    Core::SecuredPlayerPrefs::Initialise({"0123456789abcdef", "", {}});
    Testing::ScriptedHttpServer server;
    {
        Engine::Engine engine;
        engine.Scenes().RegisterScene("Bench", [](Engine::Scene&) {});
        Engine::Scene* scene = engine.Scenes().LoadScene("Bench");
        auto* manager = scene->CreateRoot("RestApiManager")->AddComponent<Networking::RestApiManager>();
        manager->serverSettings.apiUrl = server.BaseUrl();

        std::vector<double> micros;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            Networking::RequestParameters parameters;
            parameters.Set(Networking::RequestParameters::MethodName, "config/get");
            bool done = false;
            const auto finish = [&done](const BenchRecord&) { done = true; };
            // The same lambda serves as both callbacks, so whichever is called ends the wait.
            manager->CreateRequestGet<BenchRecord>(parameters, finish, finish);
            while (!done) engine.Frame(1.0 / 60);
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(micros.begin(), micros.end());
        if (!micros.empty()) {
            state.counters["p50_us"] = micros[micros.size() / 2];
            state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
        }
        engine.Scenes().UnloadAll();
    }
    Engine::Prefs::SetCurrent(nullptr);
}
// With 2000 samples p99 is index 1980.
BENCHMARK(BM_RestRoundTrip)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
