/*
 * Test doubles and two ways to run the server. CoreHarness calls it directly on the test's thread,
 * with a manual clock and recorded codes and socket pushes. RunningServer puts it behind a real
 * listener on its own thread, with HandoffCore between the two to choose whether work posted to
 * the core is merely queued or waited for. The recorders are filled by the server and read back by
 * the test.
 */
#include "Harness.h"

#include <memory>
#include <stdexcept>

#include "FormBody.h"

namespace Zorvik::Server::Testing {

OtpSink OtpCapture::Sink() {
    // The sink keeps a pointer to this capture, so the capture must outlive whatever holds the
    // sink. The lock lets a server thread add codes while the test reads them.
    return [this](const std::string& phone, const std::string& code) {
        std::lock_guard lock(mutex_);
        codes_[phone].push_back(code);
    };
}

std::optional<std::string> OtpCapture::Last(const std::string& phone) const {
    std::lock_guard lock(mutex_);
    const auto it = codes_.find(phone);
    if (it == codes_.end() || it->second.empty()) return std::nullopt;
    return it->second.back();
}

int OtpCapture::Count(const std::string& phone) const {
    std::lock_guard lock(mutex_);
    const auto it = codes_.find(phone);
    return it == codes_.end() ? 0 : static_cast<int>(it->second.size());
}

void RecordingSocketOut::Send(ConnectionId id, PushText text) {
    // Parses without exceptions: text that is not JSON is stored as a discarded value, still
    // counts in Pushes and has event type -1.
    sent_[id].push_back(nlohmann::json::parse(*text, nullptr, false));
}

void RecordingSocketOut::Close(ConnectionId id, std::uint16_t code, std::string) { closed_[id] = code; }

const std::vector<nlohmann::json>& RecordingSocketOut::Pushes(ConnectionId id) const {
    // Gives an unknown connection a lasting empty list, so the returned reference stays valid.
    static const std::vector<nlohmann::json> none;
    const auto it = sent_.find(id);
    return it == sent_.end() ? none : it->second;
}

std::vector<nlohmann::json> RecordingSocketOut::PushesOfType(ConnectionId id, int eventType) const {
    std::vector<nlohmann::json> found;
    for (const nlohmann::json& push : Pushes(id)) {
        if (EventTypeOf(push) == eventType) found.push_back(push);
    }
    return found;
}

std::optional<std::uint16_t> RecordingSocketOut::CloseCode(ConnectionId id) const {
    const auto it = closed_.find(id);
    if (it == closed_.end()) return std::nullopt;
    return it->second;
}

int EventTypeOf(const nlohmann::json& push) {
    // The key is checked first because indexing a const json object with a missing key is
    // undefined.
    if (!push.is_object() || !push.contains("socketData")) return -1;
    const nlohmann::json& data = push["socketData"];
    return data.is_object() && data.contains("eventType") && data["eventType"].is_number_integer()
               ? data["eventType"].get<int>()
               : -1;
}

ServerOptions TestOptions() {
    ServerOptions options;
    options.port = 0;
    options.seed = 42;
    options.adminToken = "test-admin-token";
    options.googleClientId = "test-client";
    options.googleSigningKey = "test-google-signing-key";
    return options;
}

CoreHarness::CoreHarness(ServerOptions options) : server(std::move(options), clock, otp.Sink()) {
    server.SetSocketOut(&out);
}

nlohmann::json CoreHarness::CallRaw(const HttpRequest& request) {
    const HttpResponse response = server.HandleHttp(request);
    // Throws on a body that is not JSON, unlike the socket recorder.
    return nlohmann::json::parse(response.body);
}

nlohmann::json CoreHarness::Call(const std::string& path, const Fields& fields, const std::string& token,
                                 const std::string& method) {
    HttpRequest request;
    request.method = method;
    // The query stays empty; the fields travel form-encoded in the body, whatever the method.
    request.target = "/api/" + path + "?";
    request.accessToken = token;
    request.body = FormEncode(fields);
    return CallRaw(request);
}

std::string CoreHarness::GuestLogin(const std::string& deviceId) {
    const nlohmann::json answer = Call("user/login", {{"login_type", "4"}, {"device_id", deviceId}});
    if (answer["responseCode"] != 100001) throw std::runtime_error("guest login failed: " + answer.dump());
    return answer["data"]["access_token"].get<std::string>();
}

std::string CoreHarness::UserId(const std::string& token) {
    // If the answer carries no user id, the string conversion throws instead of returning an empty
    // id.
    return Call("user/details", {}, token)["data"]["user_id"].get<std::string>();
}

std::optional<ConnectionId> CoreHarness::OpenSocket(const std::string& token) {
    HttpRequest upgrade;
    upgrade.method = "GET";
    upgrade.target = "/ws?access_token=" + token;
    // Admission is asked for directly, without a network connection; the id it yields is the key
    // for looking up pushes and close codes in out.
    const SocketAdmission admission = server.AdmitSocket(upgrade);
    if (!admission.accepted) return std::nullopt;
    return admission.id;
}

void CoreHarness::Advance(std::chrono::milliseconds delta) {
    // The clock moves first so that the tick sees the new time.
    clock.Advance(delta);
    server.Tick();
}

void HandoffCore::Release() {
    // Setting the flag under the mutex keeps a waiter from missing it between its check and its
    // sleep. Waiters then return even if their task has not run.
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

void HandoffCore::SetLoops(ILoops* loops) {
    loops_ = loops;
    // The server gets this object in place of the real loops, so its posts pass through PostToCore
    // below; null is passed on as null.
    server_.SetLoops(loops ? this : nullptr);
}

void HandoffCore::PostToCore(std::function<void()> task) {
    // Waiting on the core thread would deadlock, as the task needs that same thread to run.
    if (handoff_ == CoreHandoff::Queued || std::this_thread::get_id() == coreThread_.load())
        return loops_->PostToCore(std::move(task));
    // Shared because a release can end the wait early, and the task may then run after this call
    // has returned.
    auto ran = std::make_shared<bool>(false);
    loops_->PostToCore([this, task = std::move(task), ran] {
        // Runs before the lock is taken, so the task does not hold up other waiters.
        task();
        std::lock_guard lock(mutex_);
        *ran = true;
        changed_.notify_all();
    });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return *ran || released_; });
}

RunningServer::RunningServer(ServerOptions options, CoreHandoff handoff)
    : server_(std::move(options), clock_, otp_.Sink()),
      core_(server_, handoff),
      listener_(core_, server_.State().options.socketIdleTime, kLoops),
      adminToken_(server_.AdminToken()) {
    std::string error;
    // Port 0 lets the system pick a free one. Listening before the thread starts means a failure
    // can throw with no thread left to join.
    const auto port = listener_.Listen(0, error);
    if (!port) throw std::runtime_error(error);
    port_ = *port;
    thread_ = std::thread([this] { listener_.Run(false); });
    core_.SetCoreThread(thread_.get_id());
}

RunningServer::~RunningServer() {
    // Release comes first: a loop still blocked in PostToCore could otherwise wait for a core that
    // has stopped, and join would never return.
    core_.Release();
    listener_.Stop();
    thread_.join();
}

}  // namespace Zorvik::Server::Testing
