#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/AudioTestSupport.h"
#include "core/LoginData.h"
#include "core/PlayerSettings.h"
#include "core/RecordingSceneSwitcher.h"
#include "core/SecuredPlayerPrefs.h"
#include "core/Session.h"
#include "engine/Engine.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "gameplay/MatchState.h"
#include "gameplay/protocol/MatchEventData.h"
#include "l10n/Localizer.h"
#include "net/TournamentData.h"
#include "net/WSSocketManager.h"
#include "support/Registration.h"
#include "support/ShippedAssets.h"
#include "ui/PageStacker.h"

namespace Zorvik::GamePlay::Testing {

using Zorvik::Testing::RegisteredTournament;
using Zorvik::Testing::RegisterIn;

// An engine with a fake audio device and the sound manager on "Init", the socket manager there (never
// connected: pushes are handed to it directly), a signed-in local user "me", a memory-only
// preference store, captured log lines, and the match fields of the session cleared before and after.
// Content goes into the "Gameplay" scene through `build`.
class MatchPanelsFixture : public testing::Test {
    Engine::Log log_;
    Zorvik::Testing::ShippedAssets assets_;

protected:
    static constexpr double Dt = 1.0 / 60;

    MatchPanelsFixture() {
        log_.SetWritesToStderr(false);
        log_.AddListener([this](Engine::LogLevel, std::string_view line) { lines_.emplace_back(line); });
        Engine::Log::SetCurrent(&log_);
        Engine::Prefs::SetCurrent(&prefs_);
        Core::SecuredPlayerPrefs::Initialise({"0123456789abcdef", "", {}});
        session_.loginData = std::make_shared<Core::LoginData>("me", "token-1");
        match_.session = &session_;
        RegisterIn(match_, RegisteredTournament);
        UI::PageStacker::Refresh();
        engine_.SetAudio(&device_);
        engine_.Scenes().RegisterScene("Init", [this](Engine::Scene& scene) {
            auto data = std::make_shared<Audio::AudioDataObject>();
            for (const auto type : Audio::AllAudioClipsTypes()) {
                Audio::AudioData entry;
                entry.clipType = type;
                const std::string name(Audio::ToString(type));
                entry.audioAssetReference = name;
                entry.audioClip = Engine::AudioClip{name, "/clips/" + name + ".wav", 1};
                data->audiosDataList.push_back(entry);
            }
            audio_ = Audio::AttachAudioManager(scene.CreateRoot("AudioManager"), settings_, data);
            socket_ = scene.CreateRoot("WSSocketManager")->AddComponent<Networking::WSSocketManager>();
            socket_->session = &session_;
            sceneSwitcher_ =
                scene.CreateRoot("SceneSwitcher")->AddComponent<Core::Testing::RecordingSceneSwitcher>();
            sceneSwitcher_->onLoadScene = [this](const std::string& name, Engine::LoadSceneMode) {
                sceneLoads_.push_back(name);
            };
            if (initExtras_) initExtras_(scene);
        });
        engine_.Scenes().RegisterScene("Gameplay", [this](Engine::Scene& scene) {
            if (build_) build_(scene);
        });
    }

    ~MatchPanelsFixture() override {
        UI::PageStacker::Refresh();
        engine_.Scenes().UnloadAll();
        Engine::Prefs::SetCurrent(nullptr);
        Engine::Log::SetCurrent(nullptr);
    }

    // Loads "Init" and runs a frame (its music starts and is forgotten), then "Gameplay" and a frame.
    void Load() {
        engine_.Scenes().LoadScene("Init");
        engine_.Frame(Dt);
        device_.Take();
        scene_ = engine_.Scenes().LoadScene("Gameplay");
        engine_.Frame(Dt);
    }

    void RunFor(double seconds) {
        const long long frames = std::llround(seconds / Dt);
        for (long long i = 0; i < frames; ++i) engine_.Frame(Dt);
    }

    // Times the clip was played since the last call.
    int Played(std::string_view clip) {
        int count = 0;
        for (const std::string& call : device_.Take())
            if (call == "play " + std::string(clip)) ++count;
        return count;
    }

    bool Logged(std::string_view part) const {
        for (const std::string& line : lines_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // A push as the server frames it.
    static std::string Push(int eventType, const std::string& data) {
        return R"({"event_name":"x","socketData":{"eventType":)" + std::to_string(eventType) + R"(,"data":)" +
               data + "}}";
    }

    Engine::Prefs prefs_;
    // Fresh for each test: vibration, effects and music on, no language chosen.
    Core::PlayerSettings settings_;
    // Fresh for each test: signed in as "me".
    Core::Session session_;
    // Fresh for each test: registered in the match tests' tournament, nothing else set.
    MatchState match_;
    Audio::Testing::FakeAudioDevice device_;
    // The sound manager on "Init", to hand to what the test builds.
    Engine::Ref<Audio::AudioManager> audio_;
    Engine::Engine engine_;
    Engine::Scene* scene_ = nullptr;
    Networking::WSSocketManager* socket_ = nullptr;
    // Stands in for the init scene's switcher: the scenes asked for, none loaded.
    Core::Testing::RecordingSceneSwitcher* sceneSwitcher_ = nullptr;
    std::vector<std::string> sceneLoads_;
    std::function<void(Engine::Scene&)> build_;
    std::function<void(Engine::Scene&)> initExtras_;
    std::vector<std::string> lines_;
};

}  // namespace Zorvik::GamePlay::Testing
