/*
 * Tests the HTTP API client against a scripted server on the loopback interface: the exact bytes
 * sent, how answers become success or failure callbacks and popups, connection reuse, limits,
 * certificate errors, ended sessions and what the log may contain. The fixture sets up log, prefs,
 * scene and manager in that order and points the manager at the server. A typical test queues
 * replies, which are used in the order scripted, sends a request with one callback for each
 * result, and runs engine frames until one of them has been called. Callbacks write into locals of
 * the test, so the exchange has to end before those go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "account/LoginHandler.h"
#include "core/LoginData.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecretFields.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "l10n/LocaliserKeyConstants.h"
#include "lobby/join/TournamentJoinHandlers.h"
#include "net/ForceUpdateEventHandler.h"
#include "net/RestApiManager.h"
#include "net/UserDataEventData.h"
#include "net/WSSocketManager.h"
#include "scenes/NetworkPopupWiring.h"
#include "support/IdleSocket.h"
#include "support/ScriptedHttpServer.h"
#include "support/TlsTestServer.h"
#include "ui/GenericPopup.h"
#include "ui/PopupBuilders.h"

namespace Zorvik::Networking {

// An answer record that reads what it finds and ignores the rest.
struct TestRecord : ResponseMessage {
    // The envelope's fields, such as responseCode, isError and infoMessage, come from the base;
    // the two members here are read from the answer's data.
    std::string name;
    double amount = 0;
};

// The JSON library finds this function by argument-dependent lookup, so it has to stay in the
// namespace of TestRecord. A member of the wrong type is skipped and keeps its default. Data that
// is no object at all, such as a plain string, has nothing to find and leaves both members
// untouched.
void from_json(const nlohmann::json& json, TestRecord& record) {
    if (const auto it = json.find("name"); it != json.end() && it->is_string())
        record.name = it->get<std::string>();
    if (const auto it = json.find("amount"); it != json.end() && it->is_number())
        record.amount = it->get<double>();
}

namespace {

using Core::PlayerPrefsConstants;
using Reply = Testing::ScriptedHttpServer::Reply;
using UI::GenericPopup;

// The record is overwritten by whichever callback ran last, so it means something only together
// with the counts.
struct Outcome {
    int successes = 0;
    int failures = 0;
    TestRecord record;
};

class RestApiTest : public testing::Test {
    // Declared first, so it is destroyed last and outlives the engine and everything that logs
    // through it. It redacts the fields listed by Core::SecretFields(), and the listener below
    // collects the lines that result.
    Engine::Log log_{Engine::Redactor(Core::SecretFields())};

protected:
    static constexpr double Dt = 1.0 / 60;

    RestApiTest() {
        log_.SetWritesToStderr(false);
        log_.AddListener([this](Engine::LogLevel, std::string_view line) { lines_.emplace_back(line); });
        Engine::Log::SetCurrent(&log_);
        Engine::Prefs::SetCurrent(&prefs_);
        // The stored preferences have to be ready before the manager is added, because the manager
        // writes its session id and device id there when it is created.
        Core::SecuredPlayerPrefs::Initialise({"0123456789abcdef", "", {}});
        // Registering only stores the builder; it runs during LoadScene and fills overlays_. The
        // popups therefore exist by the time the manager is connected to them below.
        engine_.Scenes().RegisterScene(
            "Test", [this](Engine::Scene& scene) { overlays_ = UI::BuildPersistentPopups(scene); });
        scene_ = engine_.Scenes().LoadScene("Test");
        manager_ = scene_->CreateRoot("RestApiManager")->AddComponent<RestApiManager>();
        manager_->session = &session_;
        Scenes::ReportRequestErrorsWithPopups(*manager_, overlays_);
        manager_->serverSettings.apiUrl = server_.BaseUrl();
    }

    ~RestApiTest() override {
        // The scene is unloaded while the log and the prefs are still current, so components can
        // use both as they go. After that the two global pointers are cleared, since they would
        // otherwise point at destroyed members when the next fixture starts.
        engine_.Scenes().UnloadAll();
        Engine::Prefs::SetCurrent(nullptr);
        Engine::Log::SetCurrent(nullptr);
    }

    // Frames until the predicate holds; the deadline only keeps a broken exchange from hanging the run.
    template <class Predicate>
    void PumpUntil(Predicate done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            // The engine is told that a fixed Dt has passed, however long the loop really took,
            // while the deadline counts real time. The yield lets other threads run between
            // frames.
            engine_.Frame(Dt);
            std::this_thread::yield();
        }
        // A failed ASSERT leaves only this helper, not the test that called it. The caller goes on
        // and its own checks fail too.
        ASSERT_TRUE(done()) << "the exchange did not finish";
    }

    // The parameters are taken by value because sending a request empties the set it is given. The
    // caller's own set is left as it was, so one set can serve several calls.
    Outcome Get(RequestParameters parameters) {
        Outcome outcome;
        manager_->CreateRequestGet<TestRecord>(parameters, Recorder(outcome, true), Recorder(outcome, false),
                                               0, 1, 0, 0);
        EXPECT_TRUE(parameters.Empty());
        Finish(outcome);
        return outcome;
    }

    void Finish(const Outcome& outcome) {
        PumpUntil([&] { return outcome.successes + outcome.failures > 0; });
        // A few frames more: a second callback would show here.
        for (int i = 0; i < 5; ++i) engine_.Frame(Dt);
        EXPECT_EQ(outcome.successes + outcome.failures, 1);
    }

    // Builds either callback of a pair; the flag picks the counter to raise. The callback holds a
    // reference to the outcome, so the outcome has to live until the exchange has ended.
    static RestApiManager::Callback<TestRecord> Recorder(Outcome& outcome, bool success) {
        return [&outcome, success](const TestRecord& record) {
            ++(success ? outcome.successes : outcome.failures);
            outcome.record = record;
        };
    }

    static RequestParameters Method(const std::string& path) {
        RequestParameters parameters;
        // This entry is not sent as a parameter: it becomes the end of the URL, so "config/get" is
        // requested as /api/config/get.
        parameters.Set(RequestParameters::MethodName, path);
        return parameters;
    }

    // The standard entries as they go on the wire.
    std::string StandardText() const {
        // The build id is "1.0.0 (1)" percent-encoded: the space is %20 and the parentheses are
        // %28 and %29. The ids are read back from the prefs, since the manager makes them up anew
        // and no fixed text could match. The closing "&" belongs to the format.
        return "session_id=" + Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::SessionId) +
               "&original_device_id=" + Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::DeviceId) +
               "&build_id=1.0.0%20%281%29&";
    }

    std::string Head(const std::string& requestLine, const std::string& extraHeaders,
                     std::size_t length) const {
        // The header order is part of the expectation, as the result is compared as one string.
        // extraHeaders goes between two header lines and must end with its own line break when it
        // is not empty.
        return requestLine + "\r\nHost: 127.0.0.1:" + std::to_string(server_.Port()) + "\r\nAccept: */*\r\n" +
               extraHeaders + "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
               std::to_string(length) + "\r\n\r\n";
    }

    bool PopupShowing() const { return overlays_.popup && overlays_.popup->IsShowing(); }

    // Members are destroyed in reverse order, so the engine goes before the session, the prefs and
    // the server that its components were given.
    Testing::ScriptedHttpServer server_;
    Engine::Prefs prefs_;
    std::vector<std::string> lines_;
    Core::Session session_;
    Engine::Engine engine_;
    Engine::Scene* scene_ = nullptr;
    UI::Overlays overlays_;
    RestApiManager* manager_ = nullptr;
};

// Sends one request of each kind and compares everything the server received, from request line to
// body, with text put together by hand. A GET also carries its parameters in the body, with a
// Content-Length, and leaves nothing after the "?" of the URL.
TEST_F(RestApiTest, RequestsGoOnTheWireByteForByte) {
    enum class Kind { Get, PostRaw, PostFields, Image };
    const struct {
        const char* name;
        Kind kind;
        bool loggedIn;
        std::string requestLine;
        // Parameter text of the handler's own entries, before the standard ones.
        std::string ownText;
    } cases[] = {
        {"config GET without a login", Kind::Get, false, "GET /api/config/get? HTTP/1.1", ""},
        {"GET after a login", Kind::Get, true, "GET /api/user/get? HTTP/1.1",
         "user_name=A%20B%26c%3Dd&count=3&"},
        {"raw POST", Kind::PostRaw, true, "POST /api/wallet/add? HTTP/1.1",
         "user_name=A%20B%26c%3Dd&count=3&"},
        {"POST as form fields", Kind::PostFields, false, "POST /api/kyc/upload? HTTP/1.1",
         "user_name=A%20B%26c%3Dd&count=3&"},
        {"image upload", Kind::Image, true, "POST /api/profile/image? HTTP/1.1", ""},
    };
    for (const auto& c : cases) {
        // The server counts over the whole test, so each case checks only the increase.
        const std::size_t before = server_.RequestCount();
        auto& login = session_.loginData;
        if (c.loggedIn)
            login = std::make_shared<Core::LoginData>("u1", "tok-123");
        else
            login.reset();
        // Cuts the method path out of the expected request line. In "GET /api/config/get?
        // HTTP/1.1" the prefix starts at 4 and the "?" is at 19, so the 10 characters from 9 on
        // give "config/get".
        const std::string path = c.requestLine.substr(
            c.requestLine.find("/api/") + 5, c.requestLine.find('?') - c.requestLine.find("/api/") - 5);
        RequestParameters parameters = Method(path);
        if (!c.ownText.empty()) {
            // The value contains a space, "&" and "=", which would break the parameter text apart
            // if they were not encoded.
            parameters.Set("user_name", "A B&c=d");
            parameters.Set("count", 3);
        }
        Outcome outcome;
        std::string body;
        switch (c.kind) {
            case Kind::Get:
                manager_->CreateRequestGet<TestRecord>(parameters, Recorder(outcome, true),
                                                       Recorder(outcome, false));
                body = c.ownText + StandardText();
                break;
            case Kind::PostRaw:
                manager_->CreateRequestPost<TestRecord>(parameters, Recorder(outcome, true),
                                                        Recorder(outcome, false));
                body = c.ownText + StandardText();
                break;
            case Kind::PostFields:
                // The two closing arguments are what set this call apart from the raw POST above;
                // with them the parameters go out as form fields.
                manager_->CreateRequestPost<TestRecord>(parameters, Recorder(outcome, true),
                                                        Recorder(outcome, false), 1, 1);
                body = c.ownText + StandardText();
                // Form fields are joined without the "&" that ends the raw text, so the expected
                // body loses its last character.
                body.pop_back();
                break;
            case Kind::Image: {
                const std::vector<std::uint8_t> image{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0xFB};
                manager_->SendImage<TestRecord>(image, parameters, Recorder(outcome, true),
                                                Recorder(outcome, false));
                // The bytes are sent as base64 and then percent-encoded, which turns "/", "+" and
                // "=" into %2F, %2B and %3D. Seven bytes leave one over after two groups of three,
                // hence the two "=" at the end. No standard entries are added to an upload.
                body = "file=%2F9j%2F4AAQ%2Bw%3D%3D";
                break;
            }
        }
        EXPECT_TRUE(parameters.Empty()) << c.name;
        Finish(outcome);
        EXPECT_EQ(outcome.successes, 1) << c.name;
        // This has to stop the test on failure: without a new request, back() would return that of
        // an earlier case, or nothing valid at all.
        ASSERT_EQ(server_.RequestCount(), before + 1) << c.name;
        // The token header is expected only with login data present. The cases switch between
        // logged in and logged out, so a token kept from an earlier case would show up here.
        const std::string token = c.loggedIn ? "access_token: tok-123\r\n" : "";
        EXPECT_EQ(server_.Requests().back(), Head(c.requestLine, token, body.size()) + body) << c.name;
    }
    // Every exchange went over the one kept-alive connection.
    EXPECT_EQ(server_.ConnectionCount(), 1u);
}

// A single entry stands alone, as in "a=1", while with two or more each entry is followed by "&",
// the last one included. Names are encoded as well as values, so "k=&" becomes k%3D%26. The
// characters ~ . _ - stay as they are, and a character outside ASCII is encoded byte by byte in
// UTF-8.
TEST_F(RestApiTest, ParameterTextSeparatesOnlyTwoOrMoreEntries) {
    const struct {
        std::vector<std::pair<std::string, std::string>> entries;
        std::string text;
    } cases[] = {
        {{}, ""},
        {{{"a", "1"}}, "a=1"},
        {{{"a", "1"}, {"b", "x y"}}, "a=1&b=x%20y&"},
        {{{"k=&", "v&w=1"}, {"n", "\xc3\xa9~._-"}}, "k%3D%26=v%26w%3D1&n=%C3%A9~._-&"},
    };
    for (const auto& c : cases) {
        RequestParameters parameters;
        for (const auto& [name, value] : c.entries) parameters.Set(name, value);
        EXPECT_EQ(RestApiManager::ParameterText(parameters), c.text);
    }
    RequestParameters withoutMethod;
    // Without a method entry nothing is put between the base URL and the "?".
    EXPECT_EQ(manager_->CreateURL(withoutMethod), server_.BaseUrl() + "?");
}

TEST_F(RestApiTest, SessionIdIsNewPerManagerAndDeviceIdIsKept) {
    const std::string device = Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::DeviceId);
    const std::string session = Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::SessionId);
    EXPECT_EQ(device.size(), 36u);
    EXPECT_EQ(session.size(), 36u);
    // Creating a second manager is enough to renew the session id: it replaces the stored one and
    // keeps the device id it finds. The strings above are copies and still hold the first
    // manager's values.
    scene_->CreateRoot("Second")->AddComponent<RestApiManager>();
    EXPECT_EQ(Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::DeviceId), device);
    EXPECT_NE(Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::SessionId), session);
}

// The response code decides the result, not the HTTP status: a 500 with a readable envelope is
// treated like any other server error. Of the codes tried, 100001 and 1005 succeed. The others
// fail with the server's message, or with the whole body when there is none, and show a popup
// except for 1004, 1006, 1017 and 1058. A body that is no usable envelope fails with code 0 and
// the general text, without a popup.
TEST_F(RestApiTest, EnvelopesDecideSuccessFailureAndPopup) {
    const std::string missing = Localization::LocaliserKeyConstants::REQUEST_NOT_COMPLETED();
    const struct {
        const char* name;
        Reply reply;
        bool success;
        int code;
        std::string info;
        std::string recordName;
        // Expected only for a success whose data is null or absent. Data of another type, such as
        // text, counts as present, and errors leave the flag false even when their data is null.
        bool noData;
        bool popup;
        std::string popupText;
    } cases[] = {
        {"success",
         {200, R"({"responseCode":100001,"responseMessage":"OK","data":{"name":"Asha","amount":12.5}})"},
         true,
         100001,
         "",
         "Asha",
         false,
         false,
         ""},
        {"otp sent is a success",
         {200, R"({"responseCode":1005,"responseMessage":"sent","data":{"name":"B"}})"},
         true,
         1005,
         "",
         "B",
         false,
         false,
         ""},
        {"null data", {200, R"({"responseCode":100001,"data":null})"}, true, 100001, "", "", true, false, ""},
        {"no data", {200, R"({"responseCode":100001})"}, true, 100001, "", "", true, false, ""},
        {"data of another shape",
         {200, R"({"responseCode":100001,"data":"text"})"},
         true,
         100001,
         "",
         "",
         false,
         false,
         ""},
        {"server error",
         {200, R"({"responseCode":1002,"responseMessage":"Bad input","data":null})"},
         false,
         1002,
         "Bad input",
         "",
         false,
         true,
         "Bad input"},
        {"server error on a 500",
         {500, R"({"responseCode":1500,"responseMessage":"Down"})"},
         false,
         1500,
         "Down",
         "",
         false,
         true,
         "Down"},
        {"error without a message",
         {200, R"({"responseCode":1003})"},
         false,
         1003,
         R"({"responseCode":1003})",
         "",
         false,
         true,
         R"({"responseCode":1003})"},
        {"another device",
         {200, R"({"responseCode":1004,"responseMessage":"elsewhere"})"},
         false,
         1004,
         "elsewhere",
         "",
         false,
         false,
         ""},
        {"invalid otp",
         {200, R"({"responseCode":1006,"responseMessage":"wrong"})"},
         false,
         1006,
         "wrong",
         "",
         false,
         false,
         ""},
        {"insufficient balance",
         {200, R"({"responseCode":1017,"responseMessage":"low"})"},
         false,
         1017,
         "low",
         "",
         false,
         false,
         ""},
        {"guest data present",
         {200, R"({"responseCode":1058,"responseMessage":"out"})"},
         false,
         1058,
         "out",
         "",
         false,
         false,
         ""},
        {"invalid JSON", {200, R"({"responseCode":100001,)"}, false, 0, missing, "", false, false, ""},
        {"not an object", {200, "[1,2]"}, false, 0, missing, "", false, false, ""},
        {"code is text", {200, R"({"responseCode":"100001"})"}, false, 0, missing, "", false, false, ""},
        {"code beyond every integer",
         {200, R"({"responseCode":18446744073709551615})"},
         false,
         0,
         missing,
         "",
         false,
         false,
         ""},
        {"empty body", {200, ""}, false, 0, missing, "", false, false, ""},
    };
    for (const auto& c : cases) {
        // A popup left open by the case before would otherwise be taken for one shown by this
        // answer.
        overlays_.popup->DeactivatePopup();
        server_.Script(c.reply);
        const Outcome outcome = Get(Method("config/get"));
        EXPECT_EQ(outcome.successes, c.success ? 1 : 0) << c.name;
        EXPECT_EQ(outcome.record.isError, !c.success) << c.name;
        EXPECT_EQ(outcome.record.responseCode, c.code) << c.name;
        EXPECT_EQ(outcome.record.infoMessage, c.info) << c.name;
        EXPECT_EQ(outcome.record.name, c.recordName) << c.name;
        EXPECT_EQ(outcome.record.noData, c.noData) << c.name;
        EXPECT_EQ(PopupShowing(), c.popup) << c.name;
        // The texts are compared only when a popup is due, because a hidden one may still hold
        // those of an earlier case.
        if (c.popup) {
            EXPECT_EQ(overlays_.popup->title->Text(), "ERROR") << c.name;
            EXPECT_EQ(overlays_.popup->content->Text(), c.popupText) << c.name;
        }
    }
}

// What reached the callbacks of one request: the count of each and the record, shown as text.
struct Heard {
    int successes = 0;
    int failures = 0;
    std::string record;
};

// Does for any answer type what Recorder does for TestRecord. T has to be named at each call,
// since a lambda is not itself a std::function and T cannot be deduced from it. The callback keeps
// its own copy of show but only a reference to heard.
template <class T>
std::function<void(const T&)> Hear(Heard& heard, bool success, std::function<std::string(const T&)> show) {
    return [&heard, success, show](const T& record) {
        ++(success ? heard.successes : heard.failures);
        heard.record = show(record);
    };
}

// Sends answers with members of the wrong type through four real answer types. Such a member keeps
// its default, the rest is still read and the request succeeds; a login without a usable token is
// refused as a whole.
TEST_F(RestApiTest, MembersOfTheWrongKindKeepTheirDefaultsAndOnlyAnUnusableIdRefusesTheAnswer) {
    const auto join = [this](Heard& heard) {
        const auto show = [](const Lobby::TournamentJoinEventData& d) {
            return std::to_string(d.tournament_id) + " " + std::to_string(d.has_joined);
        };
        auto handler = std::make_shared<Lobby::TournamentJoinEventHandler>(
            manager_, 7, Hear<Lobby::TournamentJoinEventData>(heard, true, show),
            Hear<Lobby::TournamentJoinEventData>(heard, false, show));
        handler->SendPostRequest();
        // The handler is returned so that the caller keeps it alive until the answer has arrived.
        // As a shared_ptr<void> it fits one signature for all senders and still destroys the right
        // type.
        return std::shared_ptr<void>(handler);
    };
    const auto config = [this](Heard& heard) {
        const auto show = [](const ForceUpdateEventData& d) {
            return d.android_build_version + " " + std::to_string(d.server_maintenance_start_time) + " " +
                   std::to_string(d.current_time);
        };
        auto handler = std::make_shared<ForceUpdateEventHandler>(manager_);
        handler->RequestForceUpdate(Hear<ForceUpdateEventData>(heard, true, show),
                                    Hear<ForceUpdateEventData>(heard, false, show));
        return std::shared_ptr<void>(handler);
    };
    const auto login = [this](Heard& heard) {
        const auto show = [](const Account::LoginResponse& d) { return d.user_id + " " + d.user_name; };
        RequestParameters parameters = Method("user/login");
        manager_->CreateRequestPost<Account::LoginResponse>(parameters,
                                                            Hear<Account::LoginResponse>(heard, true, show),
                                                            Hear<Account::LoginResponse>(heard, false, show));
        // This request goes straight to the manager, so there is no handler to keep and the
        // pointer is empty.
        return std::shared_ptr<void>();
    };
    const auto userData = [this](Heard& heard) {
        const auto show = [](const UserDataEventData& d) {
            return d.user_details.user_name + " " + std::to_string(d.user_details.kill_count) + " " +
                   std::to_string(d.room_active.room_id);
        };
        RequestParameters parameters = Method("user/master/data");
        manager_->CreateRequestGet<UserDataEventData>(parameters, Hear<UserDataEventData>(heard, true, show),
                                                      Hear<UserDataEventData>(heard, false, show));
        return std::shared_ptr<void>();
    };
    const struct {
        const char* name;
        std::function<std::shared_ptr<void>(Heard&)> send;
        std::string data;
        bool success;
        std::string record;
        // The number of log lines expected to say that a member kept its default. The
        // configuration check has two: a time given as text, and 1e30, which is too large for its
        // field. The refused login has none, and its record is only the separating blank because
        // neither the id nor the name is handed on.
        int keptDefaults;
    } cases[] = {
        {"a join whose flag is text", join, R"({"tournament_id":7,"has_joined":"yes"})", true, "7 0", 1},
        {"a check with a time as text and one out of range", config,
         R"({"android_build_version":"1.0.5","server_maintenance_start_time":"soon","current_time":1e30})",
         true, "1.0.5 0 0", 2},
        {"user data with a count as text", userData,
         R"({"user_details":{"user_name":"Asha","kill_count":"many"},"room_active":{"room_id":[4]}})", true,
         "Asha 0 0", 2},
        {"a login with its name as a number", login,
         R"({"user_id":"u-9","user_name":12,"access_token":"tok-1","is_new_user":false})", true, "u-9 ", 1},
        {"a login whose token is unusable", login,
         R"({"user_id":"u-9","user_name":"Ravi","access_token":12})", false, " ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The lines are counted for each case, so those of the previous one have to go.
        lines_.clear();
        server_.Script({200, R"({"responseCode":100001,"data":)" + c.data + "}"});
        Heard heard;
        const auto handler = c.send(heard);
        PumpUntil([&] { return heard.successes + heard.failures > 0; });
        // Leaves room for a second callback, which the exact counts below would then reveal.
        for (int i = 0; i < 5; ++i) engine_.Frame(Dt);
        EXPECT_EQ(heard.successes, c.success ? 1 : 0);
        EXPECT_EQ(heard.failures, c.success ? 0 : 1);
        EXPECT_EQ(heard.record, c.record);
        EXPECT_FALSE(PopupShowing());
        int kept = 0;
        for (const std::string& line : lines_) {
            if (line.find("keeps its default") == std::string::npos) continue;
            ++kept;
            // The log may say that a member kept its default, but must not repeat the text that
            // was turned down.
            for (const char* value : {"yes", "soon", "many"})
                EXPECT_EQ(line.find(value), std::string::npos) << line;
        }
        EXPECT_EQ(kept, c.keptDefaults);
    }
}

// Shows that a request is sent as soon as it is created, and that an answer which has arrived is
// handed over in the very next frame, both on a new connection and on a reused one.
TEST_F(RestApiTest, AnAnswerAlreadyThereCompletesInTheNextFrame) {
    // The first request opens the connection, the second travels on the kept-alive one.
    for (const char* connection : {"new connection", "kept-alive connection"}) {
        // Taken before sending, so the wait below ends on the answer to this request and not on an
        // earlier one.
        const std::size_t answered = server_.AnswerCount();
        Outcome outcome;
        RequestParameters parameters = Method("config/get");
        manager_->CreateRequestGet<TestRecord>(parameters, Recorder(outcome, true), Recorder(outcome, false),
                                               0, 1, 0, 0);
        // No frame runs until the server has answered: the request must already be on the wire.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (server_.AnswerCount() == answered && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Exactly one frame runs before the check, so an answer picked up a frame late fails the
        // test. Finish is called afterwards to look for a second callback.
        engine_.Frame(Dt);
        EXPECT_EQ(outcome.successes, 1) << connection;
        Finish(outcome);
    }
    EXPECT_EQ(server_.ConnectionCount(), 1u);
}

// A connection kept from an earlier request may turn out to be closed by the server. The next
// request then has to succeed all the same, by being sent again on a new connection, and the
// caller must not notice.
TEST_F(RestApiTest, AServerClosingAKeptConnectionDoesNotFailTheNextRequest) {
    const std::string ok = R"({"responseCode":100001,"data":{"name":"Asha"}})";
    const struct {
        const char* name;
        // After status and body, a Reply takes a delay, then a flag to close without answering,
        // then one to close after the answer.
        Reply first;
        Reply second;
        // Both numbers are increases over the case. In the second case the server sees three
        // requests, the first, the one it drops and its repetition, but only one new connection,
        // since the first request travels on the one kept from before.
        std::size_t requests;
        std::size_t connections;
    } cases[] = {
        // Both on connections of their own: the first is closed after its answer.
        {"closed after its answer", {200, ok, {}, false, true}, {200, ok}, 2, 2},
        // The first goes on the connection the case above kept; the second finds it closed once it is
        // sent, and goes again on a fresh one.
        {"closed as the next request arrives", {200, ok}, {200, "", {}, true}, 3, 1},
    };
    for (const auto& c : cases) {
        const std::size_t requests = server_.RequestCount();
        const std::size_t connections = server_.ConnectionCount();
        server_.Script(c.first);
        server_.Script(c.second);
        EXPECT_EQ(Get(Method("config/get")).successes, 1) << c.name;
        // In the second case both scripted replies are used up by the time the request is
        // repeated, so the repetition gets the server's default answer, which counts as a success.
        EXPECT_EQ(Get(Method("config/get")).successes, 1) << c.name;
        EXPECT_EQ(server_.RequestCount() - requests, c.requests) << c.name;
        EXPECT_EQ(server_.ConnectionCount() - connections, c.connections) << c.name;
    }
}

// When no answer arrives, the failure callback has to run once, with code 0, the general text and
// the state that tells the reasons apart. No popup is shown, as with answers that cannot be read.
TEST_F(RestApiTest, TransportFailuresReachFailOnce) {
    // Far below the 3000 ms delay of the first reply, so the time-out is certain to come before
    // the answer.
    manager_->requestTimeout = std::chrono::milliseconds(300);
    const struct {
        const char* name;
        Reply reply;
        bool refused;
        RequestState state;
    } cases[] = {
        {"time-out", {200, "{}", std::chrono::milliseconds(3000)}, false, RequestState::TimedOut},
        {"closed without an answer", {200, "", {}, true}, false, RequestState::ConnectionError},
        {"connection refused", {}, true, RequestState::ConnectionError},
    };
    for (const auto& c : cases) {
        // The changed URL is not put back, so this case has to stay the last in the table; one
        // after it would be refused as well.
        if (c.refused)
            manager_->serverSettings.apiUrl =
                "http://127.0.0.1:" + std::to_string(Testing::ScriptedHttpServer::UnusedPort()) + "/api/";
        else
            server_.Script(c.reply);
        const Outcome outcome = Get(Method("config/get"));
        EXPECT_EQ(outcome.failures, 1) << c.name;
        EXPECT_TRUE(outcome.record.isError) << c.name;
        EXPECT_EQ(outcome.record.responseCode, 0) << c.name;
        EXPECT_EQ(outcome.record.infoMessage, Localization::LocaliserKeyConstants::REQUEST_NOT_COMPLETED())
            << c.name;
        EXPECT_EQ(outcome.record.state, static_cast<int>(c.state)) << c.name;
        // A failure without any answer still has to say which request it belongs to.
        EXPECT_FALSE(outcome.record.lastRequest.empty()) << c.name;
        EXPECT_FALSE(PopupShowing()) << c.name;
    }
}

// The large bodies are all well-formed JSON, so depth or size is the only reason to refuse them.
// They put the excess into the data, the whole answer, the message and a long string, because each
// of those could be read at a different point.
TEST_F(RestApiTest, AnswersNestedTooDeepOrTooLargeFailWithoutBeingBuilt) {
    // Gives as many opening brackets as closing ones, so nested(2) is "[[]]".
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const std::string wellFormed = R"({"responseCode":100001,"data":{"name":"Asha","amount":1}})";
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"data nested 20,000 deep",
         R"({"responseCode":100001,"data":{"name":"Asha","x":)" + nested(20000) + "}}"},
        {"the whole answer nested 20,000 deep", nested(20000)},
        {"an error message nested 20,000 deep",
         R"({"responseCode":1002,"responseMessage":)" + nested(20000) + "}"},
        {"a 5 MB answer",
         R"({"responseCode":100001,"data":{"name":"Asha","pad":")" + std::string(5 << 20, 'x') + "\"}}"},
    };
    for (const auto& c : cases) {
        // The same body is tried on two methods, so the limits are shown not to depend on which
        // one is asked for.
        for (const RequestParameters& parameters : {Method("config/get"), Method("tournament/list")}) {
            server_.Script({200, c.body});
            const Outcome outcome = Get(parameters);
            EXPECT_EQ(outcome.failures, 1) << c.name;
            EXPECT_EQ(outcome.record.infoMessage,
                      Localization::LocaliserKeyConstants::REQUEST_NOT_COMPLETED())
                << c.name;
            EXPECT_FALSE(PopupShowing()) << c.name;
        }
    }
    // Nesting within the limit still reads.
    server_.Script({200, R"({"responseCode":100001,"data":{"name":"Asha","x":)" + nested(200) + "}}"});
    // The nested member is unknown to TestRecord and is ignored, but it still has to be parsed.
    // The limit thus lies somewhere between about 200 and 20,000 levels.
    EXPECT_EQ(Get(Method("config/get")).record.name, "Asha");
    server_.Script({200, wellFormed});
    // An ordinary answer after all the refused ones shows that they left the manager in working
    // order.
    EXPECT_EQ(Get(Method("config/get")).successes, 1);
}

TEST_F(RestApiTest, AnUntrustedCertificateSaysTheConnectionIsNotSecureAndLogsWhy) {
    // The server is a local of the test and listens until the end of it, which covers the whole
    // exchange.
    Testing::TlsTestServer secure;
    manager_->serverSettings.apiUrl = "https://127.0.0.1:" + std::to_string(secure.Port()) + "/api/";
    const Outcome outcome = Get(Method("config/get"));
    EXPECT_EQ(outcome.failures, 1);
    // A certificate problem has its own text and state, so the user is not told merely that the
    // request was not completed.
    EXPECT_EQ(outcome.record.infoMessage, Localization::LocaliserKeyConstants::CONNECTION_NOT_SECURE());
    EXPECT_EQ(outcome.record.state, static_cast<int>(RequestState::NotSecure));
    // Both pieces have to be in the same line: a message about the connection and a separate one
    // about a certificate would not do.
    const bool reasonLogged = std::any_of(lines_.begin(), lines_.end(), [](const std::string& line) {
        return line.find("Secure connection to") != std::string::npos &&
               line.find("certificate") != std::string::npos;
    });
    EXPECT_TRUE(reasonLogged);
}

// Code 1012 fails the request like other errors, and also makes the manager reconnect its socket
// when it has one. The same answer is sent first without a socket and then with one, to show both
// sides.
TEST_F(RestApiTest, SocketDisconnectedAsksForOneReconnectWhenASocketListens) {
    const std::string answer = R"({"responseCode":1012,"responseMessage":"socket gone"})";
    server_.Script({200, answer});
    const Outcome alone = Get(Method("game/join"));
    EXPECT_EQ(alone.failures, 1);
    EXPECT_EQ(alone.record.responseCode, 1012);

    // Each reconnection opens a new socket.
    int reconnects = 0;
    auto* socket = scene_->CreateRoot("WSSocketManager")->AddComponent<WSSocketManager>();
    socket->socketFactory = [&reconnects] {
        ++reconnects;
        return std::make_unique<Testing::IdleSocket>();
    };
    // Only from here on does the manager know the socket; the first request had to cope with an
    // empty reference.
    manager_->socket = Engine::Ref<WSSocketManager>(socket);
    server_.Script({200, answer});
    const Outcome withSocket = Get(Method("game/join"));
    EXPECT_EQ(withSocket.failures, 1);
    // Get runs a few frames after the callback, so a second reconnection started in those would be
    // counted as well.
    EXPECT_EQ(reconnects, 1);
}

// An answer that belongs to a session which has ended must reach neither callback and show no
// popup, or the next user would see an error caused by the previous one.
TEST_F(RestApiTest, AnswersFromAnEndedSessionAreDropped) {
    // The server forgets the token at logout; a list request still on its way comes back refused.
    server_.Script({200, R"({"responseCode":202,"responseMessage":"Invalid or expired access token"})",
                    std::chrono::milliseconds(200)});
    Outcome outcome;
    RequestParameters parameters = Method("tournament/list");
    manager_->CreateRequestGet<TestRecord>(parameters, Recorder(outcome, true), Recorder(outcome, false), 0,
                                           1, 0, 0);
    // Stands for a logout while the request is on its way. The reply is held back for 200 ms, so
    // the count has changed before the answer is there.
    ++session_.sessionsEnded;
    // No callback is expected, so Finish would wait in vain. The number of requests in flight
    // shows that the answer came in and was dealt with.
    PumpUntil([&] { return manager_->RequestsInFlight() == 0; });
    for (int i = 0; i < 5; ++i) engine_.Frame(Dt);
    EXPECT_EQ(outcome.successes + outcome.failures, 0);
    EXPECT_FALSE(PopupShowing());

    // Requests of the next session are answered as usual.
    server_.Script({200, R"({"responseCode":100001,"data":{}})"});
    EXPECT_EQ(Get(Method("config/get")).successes, 1);
}

// Sends the same secrets in requests and answers over three rounds, a success, an error and an
// answer cut off in the middle, and then searches every collected log line for each of them.
TEST_F(RestApiTest, NoSecretReachesTheLog) {
    const std::vector<std::string> secrets = {"tok-SECRET-77", "482913",      "9876501234", "ABCDE1234F",
                                              "001122334455",  "SBIN0001234", "asha@upi"};
    session_.loginData = std::make_shared<Core::LoginData>("u1", secrets[0]);
    // The answers name their fields in snake case, while most of the request parameters below use
    // camel case or a short name. Redaction has to know both spellings.
    const nlohmann::json data = {{"access_token", secrets[0]},   {"otp", secrets[1]},
                                 {"mobile_number", secrets[2]},  {"pan_number", secrets[3]},
                                 {"account_number", secrets[4]}, {"ifsc_code", secrets[5]},
                                 {"upi_id", secrets[6]},         {"name", "Asha"}};
    server_.Script({200, nlohmann::json{{"responseCode", 100001}, {"data", data}}.dump()});
    server_.Script(
        {200, nlohmann::json{{"responseCode", 1002}, {"responseMessage", "no"}, {"data", data}}.dump()});
    // The closing braces are left out, so this is not valid JSON. Redaction cannot depend on the
    // body being parsed, since the raw text may be logged when parsing fails.
    server_.Script({200, "{\"responseCode\":100001,\"data\":{\"access_token\":\"" + secrets[0] + "\""});

    for (int round = 0; round < 3; ++round) {
        RequestParameters parameters = Method("user/verify");
        parameters.Set("access_token", secrets[0]);
        parameters.Set("otp", secrets[1]);
        parameters.Set("mobileNumber", secrets[2]);
        parameters.Set("panNumber", secrets[3]);
        parameters.Set("accountNumber", secrets[4]);
        parameters.Set("ifsc", secrets[5]);
        parameters.Set("upi", secrets[6]);
        Outcome outcome;
        // The last argument is true only in the second round, so both of its values are covered.
        manager_->CreateRequestPost<TestRecord>(parameters, Recorder(outcome, true), Recorder(outcome, false),
                                                1, round == 1);
        Finish(outcome);
    }
    // With no lines at all the loop below would check nothing and the test would pass without
    // proof.
    ASSERT_FALSE(lines_.empty());
    bool sawRequest = false;
    bool sawPayload = false;
    bool sawError = false;
    for (const std::string& line : lines_) {
        // The three flags show that the request, the payload and the error were really logged.
        // Otherwise the search would also succeed if those lines were simply missing. The prefixes
        // must match the log texts exactly, down to the double space in the second.
        sawRequest |= line.starts_with("Rest API Request ->");
        sawPayload |= line.starts_with("RestAPI  Decrypted responseData: ");
        sawError |= line.starts_with("RestAPI Encrypted Error Response: ");
        for (const std::string& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
    EXPECT_TRUE(sawRequest);
    EXPECT_TRUE(sawPayload);
    EXPECT_TRUE(sawError);
}

}  // namespace
}  // namespace Zorvik::Networking
