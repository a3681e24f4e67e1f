/*
 * Runs a socket manager against a local scripted server under FrameLoop, to show that a message
 * arriving between two frames is handled there and does not wait for the next frame. A handler at
 * the start of each frame raises inFrame_ and the loop's afterFrame hook lowers it, so the socket
 * callback can tell which side of the frame boundary it runs on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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

namespace Zorvik::App {
namespace {

// Sends one request from its Update when asked, as a tap on the die does.
class Requester : public Engine::Component {
public:
    bool send = false;

protected:
    // Clearing the flag before emitting limits this to one request each time the test raises it.
    void Update() override {
        if (!send) return;
        send = false;
        Networking::SocketParameters request = {{"method", "POST"}, {"action", "sockets/dice/throw"}};
        Networking::WSSocketManager::Emit.Invoke("dice", request);
    }
};

class FrameLoopTest : public testing::Test {
protected:
    void SetUp() override {
        server_.Start();
        // The reply ignores the request's text, so whatever the client sends is answered with the
        // same single event.
        server_.SetScript([](const std::string&) {
            return std::vector<std::string>{
                R"({"event_name":"turn","socketData":{"eventType":4,"data":{}}})"};
        });
        // The server has to be started before this point, as its address goes into the settings
        // the manager connects with.
        settings_.server.socketUrl = server_.Url();
        Core::DeploymentSettings::SetCurrent(&settings_);
        session_.loginData = std::make_shared<Core::LoginData>("u1", "t1");
        // First of all frame-start handlers, before the socket's poll.
        engine_.OnBeforeUpdate.Add([this] { inFrame_ = true; });
        loop_.afterFrame = [this] { inFrame_ = false; };
        // Both pointers stay null until this builder runs, so tests may use them only after the
        // scene is loaded.
        engine_.Scenes().RegisterScene("Init", [this](Engine::Scene& scene) {
            manager_ = scene.CreateRoot("WSSocketManager")->AddComponent<Networking::WSSocketManager>();
            manager_->session = &session_;
            requester_ = scene.CreateRoot("Requester")->AddComponent<Requester>();
        });
        engine_.Scenes().LoadScene("Init");
    }

    // The scene goes first, while the session its manager points to still exists. The global
    // settings pointer is then cleared because it refers to a member of this fixture.
    void TearDown() override {
        engine_.Scenes().UnloadAll();
        Core::DeploymentSettings::SetCurrent(nullptr);
    }

    Testing::ScriptedSocketServer server_;
    Core::DeploymentSettings settings_;
    Core::Session session_;
    std::unique_ptr<Backends::Backend> backend_ = Backends::CreateHeadlessBackend({});
    Engine::Engine engine_;
    // Must stay declared after engine_ and backend_: members are built in declaration order, and
    // this initializer uses both.
    FrameLoop loop_{engine_, *backend_};
    Networking::WSSocketManager* manager_ = nullptr;
    Requester* requester_ = nullptr;
    bool inFrame_ = false;
};

TEST_F(FrameLoopTest, APushArrivingWhileTheLoopWaitsIsHandledThenNotAtTheNextFrame) {
    Networking::WSSocketManager::Connect.Invoke();
    // The tick limit turns a connection that never opens into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 600 && !manager_->IsConnected(); ++i) loop_.Tick();
    ASSERT_TRUE(manager_->IsConnected());
    int pushes = 0;
    bool handledInFrame = false;
    Networking::WSSocketManager::AddEvent.Invoke(
        "TurnUpdate", Networking::MakeSocketCallback(
                          [&](Platform::WebSocket*, const std::vector<nlohmann::json>*, const std::string*) {
                              ++pushes;
                              // Sampled inside the callback, since by the time Tick returns the
                              // flag no longer tells when the event was handled.
                              handledInFrame = inFrame_;
                          }));

    // The answer leaves the server while the frame that asked for it ends, or during the wait after it.
    requester_->send = true;
    for (int i = 0; i < 600 && pushes == 0; ++i) loop_.Tick();
    ASSERT_EQ(pushes, 1);
    EXPECT_FALSE(handledInFrame) << "the loop woke for the push instead of leaving it to the next frame";
}

}  // namespace
}  // namespace Zorvik::App
