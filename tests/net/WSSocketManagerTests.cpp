/*
 * Drives the socket manager against scripted loopback servers and checks its handshakes, send
 * queue, reconnections, push dispatch and logging. Nothing moves by itself: the tests run engine
 * frames, either at the pace of the real clock or, for the retry waits, in fixed steps of game
 * time. They steer the manager mostly through its static events and read the result from its
 * state, from the connection events the fixture records and from what the server has noted. The
 * base fixture must have its log, server, settings and session ready before the scene that creates
 * the manager is loaded. Lobby listeners that write what they hear into a list stand in for the
 * components that receive pushes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "account/SignInForm.h"
#include "core/DeploymentSettings.h"
#include "core/PlayerSettings.h"
#include "core/SecretFields.h"
#include "core/SecuredPlayerPrefs.h"
#include "core/Session.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "gameplay/MatchState.h"
#include "lobby/LobbyProgress.h"
#include "lobby/MainMenuManager.h"
#include "net/WSSocketManager.h"
#include "net/handlers/GameSocketEventsManager.h"
#include "support/ScriptedHttpServer.h"
#include "support/ScriptedReachability.h"
#include "support/ScriptedSocketServer.h"
#include "wallet/WalletData.h"

namespace Zorvik::Networking {
namespace {

using Testing::ScriptedSocketServer;

// Used for the session and, by default, for the header of each request, so that handshakes,
// messages and log lines can all be searched for the same value.
constexpr const char* Token = "tok-9f8e7d6c5b4a";
// The account signed in after the first one.
constexpr const char* NextToken = "tok-1a2b3c4d5e6f";

// The data is pasted in as raw JSON, without escaping, so it must itself be valid where a valid
// push is wanted. Push(20) gives socketData with eventType 20 and an empty data object.
std::string Push(int type, const std::string& data = "{}") {
    return R"({"event_name":"push","socketData":{"eventType":)" + std::to_string(type) + R"(,"data":)" +
           data + "}}";
}

class SocketTest : public ::testing::Test {
    // Declared first, so it is built before the other members and destroyed after them. Its
    // redactor works from the list of secret fields, and the test on logged lines listens to this
    // log.
    Engine::Log log_{Engine::Redactor(Core::SecretFields())};

protected:
    // The order matters: the server runs before its address is read, and settings and session are
    // filled before the scene is loaded. A fatal failure here makes GoogleTest skip the test body.
    void SetUp() override {
        Engine::Log::SetCurrent(&log_);
        ASSERT_TRUE(server_.Start());
        settings_.server.socketUrl = server_.Url();
        Core::DeploymentSettings::SetCurrent(&settings_);
        session_.loginData = std::make_shared<Core::LoginData>("u1", Token);
        // The builder runs when the scene is loaded below, so manager_ is null until then. The
        // session and the reachability source are handed over as plain pointers into this fixture.
        engine_.Scenes().RegisterScene("Init", [this](Engine::Scene& scene) {
            manager_ = scene.CreateRoot("WSSocketManager")->AddComponent<WSSocketManager>();
            manager_->session = &session_;
            manager_->reachability = &reachability_;
        });
        engine_.Scenes().LoadScene("Init");
        // Registered after the load, so that a manager exists to take the callbacks. All four
        // write into one list, which keeps the order in which the events came.
        for (const char* name : {SocketEvents::Connection, SocketEvents::Reconnection,
                                 SocketEvents::SocketClosed, SocketEvents::Disconnection}) {
            WSSocketManager::AddEvent.Invoke(
                name,
                MakeSocketCallback([this, name](Platform::WebSocket*, const std::vector<nlohmann::json>*,
                                                const std::string*) { connectionEvents_.push_back(name); }));
        }
    }

    // The current settings and the current log are static pointers into this fixture and must be
    // cleared before its members are destroyed.
    void TearDown() override {
        Core::DeploymentSettings::SetCurrent(nullptr);
        Engine::Log::SetCurrent(nullptr);
    }

    // Frames at the pace of the real clock, so the server and the watchdog both make progress.
    bool RunUntil(const std::function<bool()>& done, double limitSeconds = 30) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto last = start;
        // The condition is tested before the first frame and again after each one. A condition
        // that already holds costs no frame, and a caller sees the state exactly as the deciding
        // frame left it.
        while (!done()) {
            const auto now = Clock::now();
            if (now - start > std::chrono::duration<double>(limitSeconds)) return false;
            // The frame gets the real time that has passed since the frame before, so timers on
            // the engine clock keep step with the server's thread.
            engine_.Frame(std::chrono::duration<double>(now - last).count());
            last = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    bool Connected() {
        return RunUntil([this] { return manager_->IsConnected(); });
    }

    static SocketParameters Request(const std::string& action, const char* token = Token) {
        SocketParameters request;
        request["method"] = "POST";
        request["action"] = action;
        // nlohmann reads a list of pairs that begin with a string as an object, so this is an
        // object with one member and not an array.
        request["headers"] = {{"access_token", token}};
        return request;
    }

    // A logout and the next account's login, as the session code does them.
    void SignInAs(const char* token) {
        // The login data is replaced before Connect is raised, so that the new handshake can take
        // the new token. The user id is u2 even when the token is the first account's.
        session_.loginData = std::make_shared<Core::LoginData>("u2", token);
        WSSocketManager::Connect.Invoke();
    }

    int Count(const std::string& name) const {
        return static_cast<int>(std::count(connectionEvents_.begin(), connectionEvents_.end(), name));
    }

    // Members are destroyed in reverse order, so engine_ goes before the session and the
    // reachability source to which the manager was given pointers. Keep engine_ below them.
    Testing::ScriptedReachability reachability_;
    ScriptedSocketServer server_;
    Core::DeploymentSettings settings_;
    Core::PlayerSettings playerSettings_;
    Wallet::WalletData wallet_;
    Lobby::LobbyProgress lobbyProgress_;
    Core::Session session_;
    Account::SignInForm signIn_;
    GamePlay::MatchState match_;
    Engine::Engine engine_;
    WSSocketManager* manager_ = nullptr;
    // Nothing clears this list, so Count() covers the whole test up to the moment it is called.
    std::vector<std::string> connectionEvents_;
};

TEST_F(SocketTest, TheHandshakeCarriesTheTokenInTheAddressAndTheHeader) {
    EXPECT_FALSE(manager_->HasConnected());
    WSSocketManager::Connect.Invoke();
    // Checked before any frame has run: Connect itself must move the state on, not the first frame
    // after it.
    EXPECT_EQ(manager_->State(), ConnectionState::Connecting);
    ASSERT_TRUE(Connected());

    const auto handshakes = server_.Handshakes();
    ASSERT_EQ(handshakes.size(), 1u);
    EXPECT_EQ(handshakes[0].target, std::string("/ws?access_token=") + Token);
    ASSERT_TRUE(handshakes[0].headers.contains("access_token"));
    EXPECT_EQ(handshakes[0].headers.at("access_token"), Token);
    EXPECT_EQ(manager_->State(), ConnectionState::Connected);
    EXPECT_TRUE(manager_->HasConnected());
    // The whole list is compared, so a stray close or reconnection event during the first open
    // would fail here too.
    EXPECT_EQ(connectionEvents_, std::vector<std::string>{SocketEvents::Connection});

    WSSocketManager::Connect.Invoke();  // already open: no second socket
    engine_.Frame(1.0 / 60);
    EXPECT_EQ(server_.Handshakes().size(), 1u);
}

TEST_F(SocketTest, RequestsMadeBeforeTheOpenAreSentInOrderOnePerFrame) {
    SocketParameters first = Request("sockets/first");
    SocketParameters second = Request("sockets/second");
    // There is no socket yet, so this request and the next can only wait in the queue. Connect
    // comes between the second and the third, which shows that requests also wait while the open
    // is under way.
    WSSocketManager::Emit.Invoke("first", first);
    WSSocketManager::Emit.Invoke("second", second);
    WSSocketManager::Connect.Invoke();
    SocketParameters third = Request("sockets/third");
    third["body"] = {{"room_id", 7}};
    WSSocketManager::Emit.Invoke("third", third);
    third["body"]["room_id"] = 8;  // built on after the emit; the queued copy keeps 7
    SocketParameters empty = SocketParameters::object();
    WSSocketManager::Emit.Invoke("empty", empty);
    EXPECT_EQ(manager_->QueuedCount(), 4u);

    ASSERT_TRUE(Connected());
    // The frame that saw the open has sent one already.
    for (std::size_t left = manager_->QueuedCount(); left > 0; --left) {
        // With one of the four already sent, left runs 3, 2, 1. The count is checked before each
        // frame, so a frame that sends two requests or none is caught by the next pass or by the
        // check after the loop.
        EXPECT_EQ(manager_->QueuedCount(), left);
        engine_.Frame(1.0 / 60);
    }
    EXPECT_EQ(manager_->QueuedCount(), 0u);
    // An empty queue only means that the requests have left the manager; the server may still have
    // to read them.
    ASSERT_TRUE(RunUntil([this] { return server_.Messages().size() >= 3; }));

    const auto messages = server_.Messages();
    ASSERT_EQ(messages.size(), 3u);  // the empty request is dropped once the socket is open
    // The text is compared whole, so the order of the keys counts: method, action, headers, as
    // Request() set them. An object with sorted keys would put action first.
    EXPECT_EQ(messages[0], R"({"method":"POST","action":"sockets/first","headers":{"access_token":")" +
                               std::string(Token) + R"("}})");
    EXPECT_EQ(nlohmann::json::parse(messages[1])["action"], "sockets/second");
    const auto last = nlohmann::json::parse(messages[2]);
    EXPECT_EQ(last["action"], "sockets/third");
    EXPECT_EQ(last["body"]["room_id"], 7);
}

// The server and the fixture's RunUntil and Count are passed in as functions because the case
// lambdas stand outside the fixture and cannot reach its protected members.
struct ConnectCase {
    const char* name;
    // The token of the next login: the same account again, or another one.
    const char* token;
    // Brings the first account's socket to the state in which the next login's Connect comes.
    std::function<void(ScriptedSocketServer&, const std::function<bool(const std::function<bool()>&)>&,
                       const std::function<int(const std::string&)>&)>
        before;
};

// SocketTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class SocketConnectTest : public SocketTest, public ::testing::WithParamInterface<ConnectCase> {};

// Whatever state the old socket is in, the next login ends with one open socket for its own token
// that delivers pushes.
TEST_P(SocketConnectTest, TheNextLoginGetsOneLiveSocketForItsToken) {
    GetParam().before(
        server_, [this](const std::function<bool()>& done) { return RunUntil(done); },
        [this](const std::string& name) { return Count(name); });
    SignInAs(GetParam().token);
    ASSERT_TRUE(Connected());
    int wallets = 0;
    WSSocketManager::AddEvent.Invoke(
        EventTypeName(SocketResponseGameEventType::WalletBalanceUpdated),
        MakeSocketCallback([&wallets](Platform::WebSocket*, const std::vector<nlohmann::json>*,
                                      const std::string*) { ++wallets; }));
    // Arrival of this push is the proof that the new socket is being read. The state and the
    // handshake could both look right on a socket whose messages go nowhere.
    server_.Push(Push(18, R"({"user_id":"u2","amount_added":5})"));
    ASSERT_TRUE(RunUntil([&wallets] { return wallets == 1; }));

    // The cases may reach this point with different numbers of handshakes, so only the last one is
    // compared. An open count of 1 shows that the old socket is gone from the server as well.
    EXPECT_EQ(server_.Handshakes().back().target, std::string("/ws?access_token=") + GetParam().token);
    EXPECT_EQ(server_.OpenCount(), 1u);
    EXPECT_EQ(manager_->State(), ConnectionState::Connected);
}

INSTANTIATE_TEST_SUITE_P(
    Connects, SocketConnectTest,
    ::testing::Values(
        ConnectCase{"AfterAFailedFirstOpen", Token,
                    [](ScriptedSocketServer& s, const auto& runUntil, const auto& count) {
                        // The port is kept because the settings still hold the address read in
                        // SetUp; the restarted server must listen where the next Connect will
                        // look.
                        const std::uint16_t port = s.Port();
                        s.Stop();
                        WSSocketManager::Connect.Invoke();
                        // Waiting for the event makes sure that the first open has really failed
                        // before the server returns. Otherwise it might still succeed and the case
                        // would test something else.
                        ASSERT_TRUE(runUntil([&] { return count(SocketEvents::Disconnection) == 1; }));
                        ASSERT_TRUE(s.Start(port));
                    }},
        ConnectCase{"WhileTheOldSocketIsClosing", Token,
                    [](ScriptedSocketServer&, const auto& runUntil, const auto& count) {
                        WSSocketManager::Connect.Invoke();
                        ASSERT_TRUE(runUntil([&] { return count(SocketEvents::Connection) == 1; }));
                        // No frame runs between this and the next login's Connect, so the old
                        // socket is still in the middle of its close when the new one is asked
                        // for.
                        WSSocketManager::Close.Invoke();
                    }},
        ConnectCase{"WhileAnotherAccountsSocketIsOpen", NextToken,
                    [](ScriptedSocketServer&, const auto& runUntil, const auto& count) {
                        // A Connect with an unchanged token leaves an open socket alone. Here the
                        // token differs, so the open socket must be replaced and not kept.
                        WSSocketManager::Connect.Invoke();
                        ASSERT_TRUE(runUntil([&] { return count(SocketEvents::Connection) == 1; }));
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SocketTest, ARequestQueuedBeforeALogoutNeverLeavesOnTheNextAccountsSocket) {
    SocketParameters stale = Request("sockets/stale");
    WSSocketManager::Emit.Invoke("stale", stale);
    // Close has to empty the queue even though no socket was ever opened; the check below runs
    // before any frame could have sent the request.
    WSSocketManager::Close.Invoke();
    EXPECT_EQ(manager_->QueuedCount(), 0u);
    SocketParameters later = Request("sockets/later");
    WSSocketManager::Emit.Invoke("later", later);  // answered after the logout, still under the old token
    SignInAs(NextToken);
    SocketParameters own = Request("sockets/own", NextToken);
    WSSocketManager::Emit.Invoke("own", own);
    ASSERT_TRUE(Connected());
    // Both conditions are needed: the queue can be empty while the last request is still on its
    // way to the server.
    ASSERT_TRUE(RunUntil([this] { return manager_->QueuedCount() == 0 && !server_.Messages().empty(); }));
    // Ten more frames give a wrongly kept request the chance to leave before the messages are
    // counted.
    for (int i = 0; i < 10; ++i) engine_.Frame(1.0 / 60);

    const auto messages = server_.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(messages[0])["action"], "sockets/own");
    for (const std::string& message : messages) EXPECT_EQ(message.find(Token), std::string::npos) << message;
}

struct DropCase {
    const char* name;
    // Runs once the socket is open and ends the connection from the server's side.
    std::function<void(ScriptedSocketServer&)> drop;
};

class SocketDropTest : public SocketTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(SocketDropTest, TheSocketComesBackAndReportsAReconnection) {
    WSSocketManager::Connect.Invoke();
    ASSERT_TRUE(Connected());
    GetParam().drop(server_);
    // The handshake count is needed as well as the open state, because the manager may still
    // report the old socket as open until a frame has read the drop.
    ASSERT_TRUE(RunUntil([this] { return server_.Handshakes().size() >= 2 && manager_->IsConnected(); }));

    EXPECT_EQ(server_.Handshakes().back().target, std::string("/ws?access_token=") + Token);
    EXPECT_EQ(Count(SocketEvents::Connection), 1);
    EXPECT_EQ(Count(SocketEvents::Reconnection), 1);
    // Only a lower bound for the closes, while the first connection and the return must each be
    // reported exactly once.
    EXPECT_GE(Count(SocketEvents::SocketClosed), 1);
    EXPECT_EQ(manager_->State(), ConnectionState::Connected);

    // A request made after the reconnection goes out on the new socket.
    SocketParameters request = Request("sockets/after");
    WSSocketManager::Emit.Invoke("after", request);
    ASSERT_TRUE(RunUntil([this] {
        const auto messages = server_.Messages();
        return !messages.empty() && messages.back().find("sockets/after") != std::string::npos;
    }));
}

INSTANTIATE_TEST_SUITE_P(
    Drops, SocketDropTest,
    ::testing::Values(DropCase{"GoingAway", [](ScriptedSocketServer& s) { s.CloseAll(1001); }},
                      DropCase{"NormalClose", [](ScriptedSocketServer& s) { s.CloseAll(1000); }},
                      DropCase{"ServerStoppedAndStarted",
                               [](ScriptedSocketServer& s) {
                                   s.Stop();
                                   s.Start();
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SocketTest, AGoingAwayCloseReconnectsWithoutTheWatchdog) {
    WSSocketManager::Connect.Invoke();
    ASSERT_TRUE(Connected());
    server_.CloseAll(1001);
    // The wait ends right after the frame that reported the close, with no further frame before
    // the state is read. A try started by a later tick of the watchdog would therefore not pass.
    ASSERT_TRUE(RunUntil([this] { return Count(SocketEvents::SocketClosed) == 1; }));
    // The reconnection starts in the very frame of the close.
    EXPECT_EQ(manager_->State(), ConnectionState::Reconnecting);
}

TEST_F(SocketTest, AClientCloseLeavesTheWatchdogIdle) {
    WSSocketManager::Connect.Invoke();
    ASSERT_TRUE(Connected());
    WSSocketManager::Close.Invoke();
    // The flag must drop with the call itself, before the server has answered the close. The close
    // event is waited for only afterwards.
    EXPECT_FALSE(manager_->HasConnected());
    ASSERT_TRUE(RunUntil([this] { return Count(SocketEvents::SocketClosed) == 1; }));
    // Well past several watchdog periods on the engine clock.
    for (int i = 0; i < 240; ++i) engine_.Frame(0.1);
    // The 240 frames of 0.1 s above make 24 s of engine time, run without sleeping. A second
    // handshake would mean that something had tried to reconnect after a close the client wanted.
    EXPECT_EQ(server_.Handshakes().size(), 1u);
    EXPECT_TRUE(manager_->IsClosingOrClosed());
}

TEST_F(SocketTest, ARefusedConnectionIsRetriedUntilTheServerIsBack) {
    // Kept for the restart, since the manager goes on trying the address in the settings.
    const std::uint16_t port = server_.Port();
    // The user had connected before the server went away.
    WSSocketManager::Connect.Invoke();
    ASSERT_TRUE(Connected());
    server_.Stop();
    // A second refusal shows the watchdog keeps trying while the server is away.
    ASSERT_TRUE(RunUntil([this] { return Count(SocketEvents::Disconnection) >= 2; }));
    ASSERT_TRUE(server_.Start(port));
    ASSERT_TRUE(Connected());
    // Refused tries are reported as disconnections. However many there were, only the one that
    // opens counts as a reconnection.
    EXPECT_EQ(Count(SocketEvents::Reconnection), 1);
}

// Up first, then dropped by the server, whose address now refuses every handshake with 503. Game time
// runs in frames of 1/60 s; a try on its way gets frames of no time until it has ended, so loopback
// latency adds nothing to the game time between tries.
class SocketBackoffTest : public SocketTest {
protected:
    void SetUp() override {
        SocketTest::SetUp();
        refusing_.SetDefaultReply({503, "busy"});
    }

    // Changes only the address in the settings, so an open socket is not touched. This works
    // because the manager reads the address again for each try.
    void Refuse() {
        settings_.server.socketUrl = "ws://127.0.0.1:" + std::to_string(refusing_.Port()) + "/ws";
    }
    void Accept() { settings_.server.socketUrl = server_.Url(); }

    void UpThenDropped() {
        WSSocketManager::Connect.Invoke();
        ASSERT_TRUE(Connected());
        // The address is switched before the drop, so that the very first try already meets the
        // refusing server. The close code is 1000 because 1001 would start a try in the frame of
        // the close, without a wait.
        Refuse();
        server_.CloseAll(1000);
    }

    bool TryOnItsWay() const {
        const ConnectionState state = manager_->State();
        return state == ConnectionState::Connecting || state == ConnectionState::Reconnecting;
    }

    // Moves game time on by exactly 1/60 s, however long the network needs. The deadline is in
    // real time and only bounds a try that does not end.
    void Step() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (TryOnItsWay() && std::chrono::steady_clock::now() < deadline) {
            engine_.Frame(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        engine_.Frame(1.0 / 60);
    }

    // Steps game time until the socket is open again, at most the longest wait and a bit.
    bool Reopened() {
        // 40 * 60 steps of 1/60 s make 40 s, against a longest wait of 30 s.
        for (int frame = 0; frame < 40 * 60 && !manager_->IsConnected(); ++frame) Step();
        return manager_->IsConnected();
    }

    // The game times at which the refusing server sees its next `count` tries.
    std::vector<double> NextTries(std::size_t count, double limitSeconds = 200) {
        std::vector<double> times;
        // Starts from the tries already seen, so only new ones are given a time.
        std::size_t seen = refusing_.RequestCount();
        const double end = Engine::Time::realtimeSinceStartup() + limitSeconds;
        while (times.size() < count && Engine::Time::realtimeSinceStartup() < end) {
            Step();
            // A try begun by the last frame of one step may be counted only after the next step,
            // so a time can be a frame late. FrameSlack allows for that.
            for (; seen < refusing_.RequestCount(); ++seen)
                times.push_back(Engine::Time::realtimeSinceStartup());
        }
        // Holds fewer than count times if the limit ran out, so callers check the size before they
        // use the entries.
        return times;
    }

    static std::vector<double> Gaps(const std::vector<double>& times) {
        std::vector<double> gaps;
        // Starts at 1, so an empty list or a single time gives no gaps, and n times give n - 1.
        for (std::size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
        return gaps;
    }

    // The wait after the n-th failure in a row (0 first): equal jitter on 1 s doubling to 30 s.
    static double Wait(int failures, double random) {
        // Three failures with random 0.5 give 2^3 = 8 s, of which half is fixed and half is
        // jittered: 4 + 2 = 6 s. Five failures would give 32 s, which is cut to 30, so the wait
        // then lies between 15 and 30 s.
        const double full = std::min(30.0, std::ldexp(1.0, failures));
        return full / 2 + random * full / 2;
    }

    Testing::ScriptedHttpServer refusing_;
};

// Within a frame or two of game time: the waits are counted in frames.
constexpr double FrameSlack = 2.5 / 60;

TEST_F(SocketBackoffTest, RefusedReconnectionsWaitLongerEachTimeUpToTheCapAndStartOverOnceOpen) {
    // The bottom, the middle and nearly the top of the jitter range.
    for (const double random : {0.0, 0.5, 0.999}) {
        SCOPED_TRACE(random);
        manager_->reconnectBackoff = RetryBackoff([random] { return random; });
        // From the second round on, the socket is still open from the end of the round before. The
        // Connect inside then changes nothing, and the drop alone starts the round.
        UpThenDropped();
        // The drop is the first failure; each refused try is one more.
        const std::vector<double> gaps = Gaps(NextTries(8));
        // Eight tries have seven gaps between them. The wait after the drop itself, Wait(0), lies
        // before the first try and is not measured, so the first gap is Wait(1). The full waits
        // run 2, 4, 8, 16, 30, 30, 30 s, about 121 s with the first one, which fits the 200 s
        // limit.
        ASSERT_EQ(gaps.size(), 7u);
        for (std::size_t i = 0; i < gaps.size(); ++i)
            EXPECT_NEAR(gaps[i], Wait(static_cast<int>(i) + 1, random), FrameSlack) << "gap " << i;

        Accept();
        ASSERT_TRUE(Reopened());
        Refuse();
        server_.CloseAll(1000);
        const std::vector<double> afterOpen = Gaps(NextTries(2));
        // One gap is enough to tell the cases apart: Wait(1) is at most 2 s, while a count carried
        // on past the open would still wait 15 s or more.
        ASSERT_EQ(afterOpen.size(), 1u);
        EXPECT_NEAR(afterOpen[0], Wait(1, random), FrameSlack) << "an open starts the waits over";
        Accept();
        // Leaves the socket open for the next round.
        ASSERT_TRUE(Reopened());
    }
}

TEST_F(SocketBackoffTest, TheNetworkComingBackTriesAtOnceAndStartsTheWaitsOver) {
    manager_->reconnectBackoff = RetryBackoff([] { return 0.5; });
    UpThenDropped();
    // Three refusals in: the next wait would be 12 s.
    ASSERT_EQ(NextTries(3).size(), 3u);
    EXPECT_TRUE(manager_->IsReconnecting());
    // Without the network's return the next try would come only after Wait(3, 0.5), that is 4 + 2
    // = 6 s. A try within FrameSlack of this moment can therefore not be the ordinary one.
    const double before = Engine::Time::realtimeSinceStartup();
    reachability_.SetReachable(false);
    reachability_.SetReachable(true);
    const std::vector<double> tries = NextTries(2);
    ASSERT_EQ(tries.size(), 2u);
    EXPECT_LE(tries[0] - before, FrameSlack) << "tried at once";
    // 0.5 + 0.25 = 0.75 s. Here the refused try is itself the first failure, so the wait is
    // Wait(0); after a drop, the drop takes that place and the first refusal is followed by
    // Wait(1).
    EXPECT_NEAR(tries[1] - tries[0], Wait(0, 0.5), FrameSlack) << "the waits start over";
    Accept();
    ASSERT_TRUE(Reopened());
    EXPECT_FALSE(manager_->IsReconnecting());
}

TEST_F(SocketTest, NothingIsWaitedOnOrRetriedWhenTheSocketWasNeverUpOrTheClientClosedIt) {
    WSSocketManager::Connect.Invoke();
    ASSERT_TRUE(Connected());
    WSSocketManager::Close.Invoke();
    ASSERT_TRUE(RunUntil([this] { return Count(SocketEvents::SocketClosed) == 1; }));
    EXPECT_FALSE(manager_->IsReconnecting());
    // The same change of network that brings an immediate try in the back-off test must do nothing
    // after a close by the client.
    reachability_.SetReachable(false);
    reachability_.SetReachable(true);
    for (int i = 0; i < 120; ++i) engine_.Frame(0.5);
    // The 120 frames of 0.5 s above make 60 s of engine time, twice the longest retry wait.
    EXPECT_EQ(server_.Handshakes().size(), 1u) << "a logout stays closed, network or not";
}

TEST_F(SocketTest, EventsOfAReplacedSocketDoNotTouchTheCurrentOne) {
    WSSocketManager::Connect.Invoke();
    // No frame runs between these three calls, so the first two sockets are replaced while still
    // opening. Whatever they report later must not reach the state or the connection events.
    WSSocketManager::ReConnect.Invoke();
    WSSocketManager::ReConnect.Invoke();
    ASSERT_TRUE(Connected());
    // Gives late events of the two replaced sockets time to show up before the counts are checked.
    for (int i = 0; i < 30; ++i) engine_.Frame(1.0 / 60);
    EXPECT_EQ(manager_->State(), ConnectionState::Connected);
    EXPECT_EQ(Count(SocketEvents::SocketClosed), 0);
    EXPECT_EQ(Count(SocketEvents::Disconnection), 0);
}

// Holds a lobby listener set, as the lobby components do.
class LobbyListener : public Engine::Component {
public:
    // Set by the scene builder once AddComponent has returned. The handlers read it when an event
    // comes, not when Awake registers them, so it only has to be set before the first push.
    std::vector<std::string>* heard = nullptr;

protected:
    void Awake() override {
        events_ = std::make_unique<GameSocketEventsManager>();
        events_->PlayerBanned.Add([this](const nlohmann::json&) { heard->push_back("banned"); });
        // A push without the member is still written down: value() falls back to a null JSON
        // value, which dumps as "null". One of the dispatch cases counts on that.
        events_->TournamentDataUpdate.Add([this](const nlohmann::json& data) {
            heard->push_back("tournament " + data.value("tournament_id", nlohmann::json()).dump());
        });
        events_->OrderCompletedGame.Add([this](const nlohmann::json&) { heard->push_back("order"); });
        events_->TournamentCancelled.Add([this](const nlohmann::json&) { heard->push_back("cancelled"); });
        events_->AccountValidated.Add([this](const nlohmann::json&) { heard->push_back("validated"); });
        events_->OnWalletBalanceUpdated.Add([this](const nlohmann::json& data) {
            heard->push_back("wallet " + data.value("amount_added", nlohmann::json()).dump());
        });
        events_->OnServerMaintenance.Add([this](bool begun, std::int64_t start) {
            // std::to_string turns the bool into 1 or 0, so a maintenance that has begun at 100
            // reads "maintenance 1 100".
            heard->push_back("maintenance " + std::to_string(begun) + " " + std::to_string(start));
        });
        events_->OnUpdateAvailable.Add([this] { heard->push_back("update"); });
    }
    // Destroying the listener set is what ends the delivery when the scene unloads; the handlers
    // capture this and must not be called afterwards.
    void OnDestroy() override { events_.reset(); }

private:
    std::unique_ptr<GameSocketEventsManager> events_;
};

// Loads a "Lobby" scene whose listener writes down what it hears.
void LoadListeningLobby(Engine::Engine& engine, std::vector<std::string>& heard) {
    // The builder keeps a reference and the listener a pointer, so the list must live as long as
    // pushes can still be dispatched to this scene.
    engine.Scenes().RegisterScene("Lobby", [&heard](Engine::Scene& scene) {
        scene.CreateRoot("Listener")->AddComponent<LobbyListener>()->heard = &heard;
    });
    // The tests go on using manager_ after this, so the manager has to survive the load of another
    // scene.
    engine.Scenes().LoadScene("Lobby");
}

TEST_F(SocketTest, PushesReachTheReceiversOfTheirEventType) {
    std::vector<std::string> heard;
    LoadListeningLobby(engine_, heard);

    struct Case {
        std::string text;
        std::vector<std::string> expected;
    };
    // The expected strings are those LobbyListener writes; an empty list means that no listener
    // heard the push. The last case puts data before eventType, to show that the order of the
    // members does not matter.
    const std::vector<Case> cases = {
        {Push(18, R"({"user_id":"u1","amount_added":50,"cash_bonus":5,"total_winnings":1})"), {"wallet 50"}},
        {Push(13, R"({"tournament_id":4,"joined_player_count":3})"), {"tournament 4"}},
        {Push(14, R"({"user_id":"u1"})"), {"banned"}},
        {Push(11, R"({"order_id":9,"status":1,"amount_added":100})"), {"order"}},
        {Push(10, R"({"tournament_id":4})"), {"cancelled"}},
        {Push(15, R"({"user_id":"u1","bank_account_number_verified":true,"upi_id_verified":false})"),
         {"validated"}},
        {Push(16, R"({"server_maintenance_start_time":100,"current_time":120})"), {"maintenance 1 100"}},
        // Out of range for the time it is read into: the member keeps its default.
        {Push(16, R"({"server_maintenance_start_time":1e30,"current_time":120})"), {"maintenance 1 0"}},
        {Push(20), {"update"}},
        {Push(22), {}},
        // A chat line mentioning the word must not route the push by its text.
        {R"({"event_name":"eventType: 14, banned","socketData":{"eventType":19,"data":{"message":"\"eventType\":14,"}}})",
         {}},
        {R"({"socketData":{"data":{},"eventType":13}})", {"tournament null"}},
    };
    for (const Case& c : cases) {
        heard.clear();
        // Dispatched straight on the manager, with no connection. The handlers have run by the
        // time the call returns, so the list can be compared at once.
        manager_->DispatchMessage(c.text);
        EXPECT_EQ(heard, c.expected) << c.text;
    }
}

TEST_F(SocketTest, MalformedPushesAreIgnoredAndDispatchGoesOn) {
    int calls = 0;
    WSSocketManager::AddEvent.Invoke(
        EventTypeName(SocketResponseGameEventType::TurnUpdate),
        MakeSocketCallback(
            [&calls](Platform::WebSocket*, const std::vector<nlohmann::json>*, const std::string* message) {
                ++calls;
                ASSERT_NE(message, nullptr);
                // Only the push that carries the quoted word makes the callback throw, so one
                // callback serves both the throwing and the ordinary case.
                if (message->find("\"boom\"") != std::string::npos) throw std::runtime_error("boom");
            }));
    // Type 4 is used almost throughout because the callback above listens for it, so a text
    // accepted by mistake shows up in calls. In the two texts with a repeated key the later value
    // is the unusable one; a reader that took the first would dispatch them.
    const std::vector<std::string> malformed = {
        "",
        "not json",
        R"({"eventType":4})",
        R"({"socketData":{"eventType":"4"}})",
        R"({"socketData":{"eventType":4.5}})",
        R"({"socketData":{"eventType":99999999999}})",
        R"({"socketData":[4]})",
        R"([{"socketData":{"eventType":4}}])",
        R"({"socketData":{"eventType":4})",
        R"({"socketData":{"data":{"eventType":4}}})",
        R"({"socketData":{"eventType":4},"socketData":{"data":{}}})",
        R"({"socketData":{"eventType":4,"eventType":"4"}})",
        R"({"socketData":{"eventType":4}} trailing)",
    };
    for (const std::string& text : malformed) EXPECT_FALSE(manager_->DispatchMessage(text)) << text;
    EXPECT_EQ(calls, 0);

    EXPECT_TRUE(manager_->DispatchMessage(Push(4, R"({"boom":1})")));  // the callback throws
    EXPECT_TRUE(manager_->DispatchMessage(Push(4)));
    // The callback counts before it throws, so both pushes are in the number. The exception must
    // stay inside the dispatch and must not cost the callback its registration.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(manager_->DispatchMessage(Push(42)));  // no name: keyed by "42", nobody listens
}

TEST_F(SocketTest, PushesNestedTooDeepOrTooLargeAreRefused) {
    std::vector<std::string> heard;
    LoadListeningLobby(engine_, heard);
    WSSocketManager::Connect.Invoke();
    ASSERT_TRUE(Connected());

    // The arrays are balanced, so the text is valid JSON and only its depth can be the reason for
    // refusing it.
    const std::size_t depth = 20000;
    server_.Push(
        Push(13, R"({"tournament_id":1,"x":)" + std::string(depth, '[') + std::string(depth, ']') + "}"));
    server_.Push(Push(13, R"({"tournament_id":2})"));
    // The second push was sent after the deep one on the same socket. Hearing it first shows that
    // the deep one was skipped and that the connection survived.
    ASSERT_TRUE(RunUntil([&heard] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<std::string>{"tournament 2"});

    heard.clear();
    // 2 << 20 is 2,097,152 characters of padding. Unlike the deep push, a message of this size
    // ends the connection, which is why the wait below is for the close event.
    server_.Push(Push(13, R"({"tournament_id":3,"pad":")" + std::string(2 << 20, 'x') + "\"}"));
    ASSERT_TRUE(RunUntil([this] { return Count(SocketEvents::SocketClosed) == 1; }));
    EXPECT_TRUE(heard.empty());
}

TEST_F(SocketTest, AReceiverIsGoneOnceItsSceneUnloads) {
    std::vector<std::string> heard;
    LoadListeningLobby(engine_, heard);
    WSSocketManager::Connect.Invoke();
    ASSERT_TRUE(Connected());
    server_.Push(Push(14, R"({"user_id":"u1"})"));
    // Shows that the listener works while its scene is loaded; without this, the silence after the
    // unload would prove nothing.
    ASSERT_TRUE(RunUntil([&heard] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<std::string>{"banned"});

    auto unload = engine_.Scenes().UnloadSceneAsync("Lobby");
    // The unload needs frames to finish, so the list is cleared and the next pushes are sent only
    // once it is done.
    ASSERT_TRUE(RunUntil([&unload] { return unload->isDone; }));
    heard.clear();
    server_.Push(Push(14, R"({"user_id":"u1"})"));
    server_.Push(Push(13, R"({"tournament_id":1})"));
    SocketParameters marker = Request("sockets/marker");
    // The answer to the marker follows the two pushes on the same connection, and WebSocket
    // messages keep their order. Once it is seen, the earlier pushes have been handled. Its
    // callback may be added after the emit because no frame runs in between.
    server_.SetScript([](const std::string&) { return std::vector<std::string>{Push(20)}; });
    WSSocketManager::Emit.Invoke("marker", marker);
    bool updateSeen = false;
    // Nobody listens to the update push now either; the answer to the marker only shows the earlier pushes
    // have been read.
    WSSocketManager::AddEvent.Invoke(
        "UpdateAvailable",
        MakeSocketCallback([&updateSeen](Platform::WebSocket*, const std::vector<nlohmann::json>*,
                                         const std::string*) { updateSeen = true; }));
    ASSERT_TRUE(RunUntil([&updateSeen] { return updateSeen; }));
    EXPECT_TRUE(heard.empty());
}

// The main menu's controller with a dozen tournament cards beside it, each card with its own listener set.
class LobbyPushTest : public SocketTest {
protected:
    void SetUp() override {
        SocketTest::SetUp();
        // The preferences and the lobby flag are in place before the main menu scene is loaded, so
        // its components find them from the start.
        Engine::Prefs::SetCurrent(&prefs_);
        Core::SecuredPlayerPrefs::Initialise({"0123456789abcdef", "", {}});
        lobbyProgress_.hasCheckedForceUpdate = true;
        engine_.Scenes().RegisterScene("MainMenu", [this](Engine::Scene& scene) {
            mainMenu_ = scene.CreateRoot("MainMenuManager")
                            ->AddComponent<Lobby::MainMenuManager>(playerSettings_, wallet_, lobbyProgress_,
                                                                   signIn_, match_, session_);
            // All twelve cards write into the same list, so a push that reaches each card once
            // adds twelve entries.
            for (int card = 0; card < 12; ++card)
                scene.CreateRoot("TournamentItem" + std::to_string(card))
                    ->AddComponent<LobbyListener>()
                    ->heard = &heard_;
        });
        engine_.Scenes().LoadScene("MainMenu");
        // Only possible after the load, because the scene builder sets mainMenu_.
        mainMenu_->OnWalletUpdated.Add([this] { ++walletUpdates_; });
    }
    void TearDown() override {
        // The scenes are unloaded here and not left to engine_. As a member of the base class,
        // engine_ is destroyed after heard_ and prefs_, so the cards would outlive the list they
        // point to.
        engine_.Scenes().UnloadAll();
        Engine::Prefs::SetCurrent(nullptr);
        SocketTest::TearDown();
    }

    Engine::Prefs prefs_;
    std::vector<std::string> heard_;
    Lobby::MainMenuManager* mainMenu_ = nullptr;
    int walletUpdates_ = 0;
};

TEST_F(LobbyPushTest, OneWalletPushHasOneEffectAndReachesEachCardOnce) {
    WSSocketManager::Connect.Invoke();
    ASSERT_TRUE(Connected());
    server_.Push(Push(18, R"({"user_id":"u1","amount_added":50,"cash_bonus":5,"total_winnings":1})"));
    ASSERT_TRUE(RunUntil([this] { return walletUpdates_ > 0; }));
    // A second, unwanted update could come a frame or more after the first; these frames let it
    // show up before the count is checked.
    for (int i = 0; i < 10; ++i) engine_.Frame(1.0 / 60);

    EXPECT_EQ(walletUpdates_, 1);
    EXPECT_DOUBLE_EQ(wallet_.balance.amount_added, 50);
    EXPECT_EQ(std::count(heard_.begin(), heard_.end(), "wallet 50"), 12);
    // The total equals the number of wallet entries, so the cards heard nothing else.
    EXPECT_EQ(heard_.size(), 12u);
}

TEST_F(SocketTest, NoLoggedLineOfAnExchangeCarriesTheToken) {
    std::vector<std::string> lines;
    // The lambda holds a reference to the local list, so the listener must be removed before the
    // test returns.
    const auto listener = Engine::Log::Current().AddListener(
        [&lines](Engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    // Each message the server receives is answered with a push that carries secret fields, so
    // received text is covered as well as sent text.
    server_.SetScript([](const std::string&) {
        return std::vector<std::string>{Push(18, std::string(R"({"access_token":")") + Token +
                                                     R"(","otp":"482913","mobile_number":"9876543210"})")};
    });
    // Queued before the connection exists, so its secrets pass through the queue as well as
    // through the send.
    SocketParameters early = Request("sockets/early");
    early["body"] = {{"otp", "482913"}, {"password", "hunter22"}};
    WSSocketManager::Emit.Invoke("early", early);
    WSSocketManager::Connect.Invoke();
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(RunUntil([this] { return server_.Messages().size() == 1 && manager_->QueuedCount() == 0; }));
    // Waits for a logged line about a received message. Without one, the check below could pass
    // merely because nothing of that kind had been logged.
    ASSERT_TRUE(RunUntil([&lines] {
        return std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("Received Message") != std::string::npos;
        });
    }));
    // Forces a second handshake, whose address carries the token again, so the lines of a
    // reconnection are searched too.
    server_.CloseAll(1001);
    ASSERT_TRUE(RunUntil([this] { return Count(SocketEvents::Reconnection) == 1; }));
    Engine::Log::Current().RemoveListener(listener);

    // An empty list would let the loop pass without checking anything.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        for (const char* secret : {Token, "482913", "hunter22", "9876543210"}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

}  // namespace
}  // namespace Zorvik::Networking
