/*
 * Drives the REST handlers end to end: a real engine runs frames while a scripted local HTTP
 * server supplies replies, and the tests compare both the raw request text and the records handed
 * to the callbacks. A request fills a parameter dictionary shared through a static accessor, the
 * send empties it, and the answer arrives while frames are pumped. The fixture therefore builds
 * the scene, the manager and the popup wiring first, and the tests then script replies, send, and
 * pump until the expected number of answers is in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "net/BaseRestAPIHandler.h"
#include "net/ForceUpdateEventHandler.h"
#include "net/RestApiManager.h"
#include "scenes/NetworkPopupWiring.h"
#include "support/ScriptedHttpServer.h"
#include "ui/GenericPopup.h"
#include "ui/PopupBuilders.h"

namespace Zorvik::Networking {
namespace {

using Core::PlayerPrefsConstants;
using Reply = Testing::ScriptedHttpServer::Reply;

// A handler with parameters of its own, in the shape of the list requests.
class PagedListHandler : public RestAPIHandler<ForceUpdateEventData> {
public:
    using RestAPIHandler::RestAPIHandler;

    // Read by CreateRestAPIParams when a request is built, so they have to be set before the send;
    // later changes do not belong to a request already on its way.
    int page = 0;
    int limit = 0;
    std::string search;

    // Stores the arguments and callbacks before sending, because SendGetRequest takes no arguments
    // and builds the parameters from the fields.
    void RequestList(int pageNumber, int pageSize, std::string text, Callback onSuccess, Callback onFail) {
        page = pageNumber;
        limit = pageSize;
        search = std::move(text);
        SetCallbacks(std::move(onSuccess), std::move(onFail));
        SendGetRequest();
    }
    // The base call comes first and supplies the methodName entry; the own parameters follow in
    // the order page, limit, search, which is the order the tests expect in the dictionary and in
    // the body.
    void CreateRestAPIParams(const std::string& apiName) override {
        RestAPIHandler::CreateRestAPIParams(apiName);
        RestParams().Set("page", page);
        RestParams().Set("limit", limit);
        RestParams().Set("search", search);
    }
    // Filling and sending stay together in one call, since the dictionary is shared with other
    // handlers and must not hold another request's entries in between.
    void SendGetRequest() override {
        CreateRestAPIParams("tournament/list");
        Get();
    }
};

// Collects what the callbacks receive. Success() and Failure() capture this object's address, so
// it must stay in place and outlive the requests that were given them.
struct Answers {
    std::vector<ForceUpdateEventData> successes;
    std::vector<ForceUpdateEventData> failures;
    std::size_t Count() const { return successes.size() + failures.size(); }

    ForceUpdateEventHandler::Callback Success() {
        return [this](const ForceUpdateEventData& data) { successes.push_back(data); };
    }
    ForceUpdateEventHandler::Callback Failure() {
        return [this](const ForceUpdateEventData& data) { failures.push_back(data); };
    }
};

// Sets up one scene with a manager pointing at the scripted server. The log is the first member,
// so it is destroyed last, after the engine and the server.
class RestHandlerTest : public testing::Test {
    Engine::Log log_;

protected:
    static constexpr double Dt = 1.0 / 60;

    // The log and prefs become current before the code that may use them runs. Loading the scene
    // runs the builder that fills overlays_, so the popup wiring has to come after it.
    RestHandlerTest() {
        log_.SetWritesToStderr(false);
        Engine::Log::SetCurrent(&log_);
        Engine::Prefs::SetCurrent(&prefs_);
        Core::SecuredPlayerPrefs::Initialise({"0123456789abcdef", "", {}});
        engine_.Scenes().RegisterScene(
            "Test", [this](Engine::Scene& scene) { overlays_ = UI::BuildPersistentPopups(scene); });
        scene_ = engine_.Scenes().LoadScene("Test");
        manager_ = scene_->CreateRoot("RestApiManager")->AddComponent<RestApiManager>();
        Zorvik::Scenes::ReportRequestErrorsWithPopups(*manager_, overlays_);
        manager_->serverSettings.apiUrl = server_.BaseUrl();
    }
    // Scenes are unloaded while the log and prefs are still current; the global pointers are
    // cleared before the members they point to are destroyed.
    ~RestHandlerTest() override {
        engine_.Scenes().UnloadAll();
        Engine::Prefs::SetCurrent(nullptr);
        Engine::Log::SetCurrent(nullptr);
    }

    // Frames until `count` answers came; the deadline only keeps a broken exchange from hanging the run.
    void PumpUntil(const Answers& answers, std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (answers.Count() < count && std::chrono::steady_clock::now() < deadline) {
            engine_.Frame(Dt);
            std::this_thread::yield();
        }
        // A fatal assertion leaves only this function, not the calling test, which is why the
        // tests check the sizes again before indexing.
        ASSERT_EQ(answers.Count(), count) << "the exchange did not finish";
        // A few extra frames give a second, unwanted answer the chance to show up, so the count is
        // checked twice.
        for (int i = 0; i < 5; ++i) engine_.Frame(Dt);
        EXPECT_EQ(answers.Count(), count) << "one answer per request";
    }

    // The parameters that follow a request's own ones. The build id is "1.0.0 (1)"
    // percent-encoded: the space becomes %20 and the parentheses %28 and %29. The text ends in
    // "&", as each pair is closed by one.
    std::string StandardText() const {
        return "session_id=" + Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::SessionId) +
               "&original_device_id=" + Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::DeviceId) +
               "&build_id=1.0.0%20%281%29&";
    }
    // Skips the four characters of the blank line that ends the headers.
    static std::string Body(const std::string& request) {
        return request.substr(request.find("\r\n\r\n") + 4);
    }
    static std::string RequestLine(const std::string& request) {
        return request.substr(0, request.find("\r\n"));
    }

    // Members are destroyed in reverse order, so the engine goes before the prefs and the server
    // it works with.
    Testing::ScriptedHttpServer server_;
    Engine::Prefs prefs_;
    Engine::Engine engine_;
    Engine::Scene* scene_ = nullptr;
    UI::Overlays overlays_;
    RestApiManager* manager_ = nullptr;
};

// Covers the plainest request, with no parameters of its own, and the decoding of a full record.
TEST_F(RestHandlerTest, ConfigCheckIsABareGetWithTheStandardBodyAndDecodesItsRecord) {
    server_.Script(
        {200, R"({"responseCode":100001,"responseMessage":"ok","data":{"android_build_version":"1.0.94",)"
              R"("ios_build_version":null,"server_maintenance_status":"planned",)"
              R"("server_maintenance_start_time":1700003600,"current_time":1700000000}})"});
    ForceUpdateEventHandler handler(manager_);
    Answers answers;
    handler.RequestForceUpdate(answers.Success(), answers.Failure());
    // Checked before a frame has run, so it is the send itself that must empty the dictionary, not
    // the arrival of the reply.
    EXPECT_TRUE(BaseRestAPIHandler::RestParams().Empty()) << "the shared dictionary is emptied by the send";
    PumpUntil(answers, 1);

    ASSERT_EQ(answers.successes.size(), 1u);
    const ForceUpdateEventData& data = answers.successes[0];
    EXPECT_EQ(data.responseCode, 100001);
    EXPECT_EQ(data.android_build_version, "1.0.94");
    // A JSON null for a text field decodes to an empty string and does not make the request fail.
    EXPECT_EQ(data.ios_build_version, "");
    EXPECT_EQ(data.server_maintenance_status, "planned");
    EXPECT_EQ(data.server_maintenance_start_time, 1700003600);
    EXPECT_EQ(data.current_time, 1700000000);

    const std::string request = server_.Requests().at(0);
    // The question mark stays although nothing follows it; the parameters travel in the body, even
    // for a GET.
    EXPECT_EQ(RequestLine(request), "GET /api/config/get? HTTP/1.1");
    EXPECT_EQ(Body(request), StandardText());
    EXPECT_EQ(request.find("access_token"), std::string::npos);
}

// Runs one request per row. An empty message in a row means the text is not compared, and popup
// tells whether the error popup should be showing afterwards: code 230 raises it, while 1017 is
// left to the caller.
TEST_F(RestHandlerTest, AnswersReachTheRightCallbackWithTheirRecord) {
    const struct {
        const char* name;
        Reply reply;
        bool success;
        int code;
        std::string message;
        bool popup;
    } cases[] = {
        {"success",
         {200, R"({"responseCode":100001,"data":{"android_build_version":"2.0.0"}})"},
         true,
         100001,
         "",
         false},
        {"success without data", {200, R"({"responseCode":100001,"data":null})"}, true, 100001, "", false},
        {"server error",
         {200, R"({"responseCode":230,"responseMessage":"Invalid account","data":null})"},
         false,
         230,
         "Invalid account",
         true},
        {"code the caller presents",
         {200, R"({"responseCode":1017,"responseMessage":"Low balance"})"},
         false,
         1017,
         "Low balance",
         false},
        {"not an envelope", {200, "<html>bad gateway</html>"}, false, 0, "", false},
        {"connection refused", {}, false, 0, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The popup is shared by the rows, so one left open by an earlier row would spoil the next
        // check.
        overlays_.popup->DeactivatePopup();
        // A row with an empty reply body stands for a refused connection: nothing is scripted, and
        // the address uses a port without a listener.
        const bool refused = c.reply.body.empty();
        manager_->serverSettings.apiUrl =
            refused
                ? "http://127.0.0.1:" + std::to_string(Testing::ScriptedHttpServer::UnusedPort()) + "/api/"
                : server_.BaseUrl();
        if (!refused) server_.Script(c.reply);
        ForceUpdateEventHandler handler(manager_);
        Answers answers;
        handler.RequestForceUpdate(answers.Success(), answers.Failure());
        PumpUntil(answers, 1);
        const auto& records = c.success ? answers.successes : answers.failures;
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].isError, !c.success);
        EXPECT_EQ(records[0].responseCode, c.code);
        if (!c.message.empty()) {
            EXPECT_EQ(records[0].infoMessage, c.message);
        }
        // A failure carries some text for the player even when the server sent none, as with the
        // HTML page and the refused connection.
        if (!c.success) {
            EXPECT_FALSE(records[0].infoMessage.empty());
        }
        EXPECT_EQ(overlays_.popup->IsShowing(), c.popup);
    }
}

// Checks the parameter order first on the dictionary, then on the wire with two requests sent
// before a frame runs.
TEST_F(RestHandlerTest, OwnParametersComeFirstAndRequestsOfOneFrameDoNotMix) {
    PagedListHandler list(manager_);
    list.page = 2;
    list.limit = 10;
    list.search = "a&b=c d";
    // Building without sending leaves the entries in the dictionary, where they can be compared.
    // Numbers are held as text and the search text is not yet encoded.
    list.CreateRestAPIParams("tournament/list");
    const std::vector<RequestParameters::Entry> expected{
        {"methodName", "tournament/list"}, {"page", "2"}, {"limit", "10"}, {"search", "a&b=c d"}};
    EXPECT_EQ(BaseRestAPIHandler::RestParams().Entries(), expected);

    server_.SetDefaultReply({200, R"({"responseCode":100001,"data":{}})"});
    Answers answers;
    // The previous entries are still in the dictionary here, yet the body must show page 3 and
    // limit 20 once. The "&" and "=" in the search text become %26 and %3D, so it cannot add a
    // session_id pair of its own.
    list.RequestList(3, 20, "x&session_id=evil", answers.Success(), answers.Failure());
    ForceUpdateEventHandler config(manager_);
    config.RequestForceUpdate(answers.Success(), answers.Failure());
    PumpUntil(answers, 2);

    std::vector<std::string> bodies;
    for (const std::string& request : server_.Requests())
        bodies.push_back(RequestLine(request) + " " + Body(request));
    // The two requests may arrive in either order. Sorting puts the config line before the
    // tournament line.
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies, (std::vector<std::string>{
                          "GET /api/config/get? HTTP/1.1 " + StandardText(),
                          "GET /api/tournament/list? HTTP/1.1 page=3&limit=20&search=x%26session_id%3Devil&" +
                              StandardText(),
                      }));
}

// Uses one handler for two overlapping requests. If the callbacks were looked up on the handler
// when a reply came, the second pair would receive both answers.
TEST_F(RestHandlerTest, EachRequestKeepsTheCallbacksItWasSentWith) {
    // The first to arrive gets the first reply, held back until the second request is on its way.
    server_.Script({200, R"({"responseCode":100001,"data":{"android_build_version":"1.0.1"}})",
                    std::chrono::milliseconds(100)});
    server_.Script({200, R"({"responseCode":100001,"data":{"android_build_version":"1.0.2"}})"});
    ForceUpdateEventHandler handler(manager_);
    Answers first;
    Answers second;
    handler.RequestForceUpdate(first.Success(), first.Failure());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits until the server has counted the first request, which ties reply 1.0.1 to it; sending
    // both at once would leave the pairing open.
    while (server_.RequestCount() < 1 && std::chrono::steady_clock::now() < deadline) {
        engine_.Frame(Dt);
        std::this_thread::yield();
    }
    handler.RequestForceUpdate(second.Success(), second.Failure());
    // PumpUntil watches a single Answers, so the loop is written out here. Both loops share the
    // one deadline of 20 seconds.
    while (first.Count() + second.Count() < 2 && std::chrono::steady_clock::now() < deadline) {
        engine_.Frame(Dt);
        std::this_thread::yield();
    }
    ASSERT_EQ(first.successes.size(), 1u);
    ASSERT_EQ(second.successes.size(), 1u);
    EXPECT_EQ(first.successes[0].android_build_version, "1.0.1");
    EXPECT_EQ(second.successes[0].android_build_version, "1.0.2");
}

TEST_F(RestHandlerTest, WithoutAManagerTheRequestFailsAtOnceAndLeavesNoParameters) {
    // The reference is taken while the manager still exists, and the frame after Destroy lets the
    // destruction take effect, so the handler starts with a reference whose target is gone.
    const Engine::Ref<RestApiManager> handed(manager_);
    Engine::Destroy(manager_->gameObject());
    engine_.Frame(Dt);
    ForceUpdateEventHandler handler(handed);
    EXPECT_EQ(handler.Manager(), nullptr);
    Answers answers;
    handler.RequestForceUpdate(answers.Success(), answers.Failure());
    // No frame was pumped after the request, so the failure has to be delivered inside the call
    // itself.
    ASSERT_EQ(answers.failures.size(), 1u);
    EXPECT_TRUE(answers.failures[0].isError);
    EXPECT_EQ(answers.failures[0].responseCode, 0);
    // The failing path must empty the shared dictionary too, or the next request would inherit
    // these entries.
    EXPECT_TRUE(BaseRestAPIHandler::RestParams().Empty());
    EXPECT_EQ(server_.RequestCount(), 0u);
}

}  // namespace
}  // namespace Zorvik::Networking
