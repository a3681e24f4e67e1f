/*
 * Holds analytics events, consent answers and the screen recorder's calls where a driver can read
 * them back. Callbacks run before the call that takes them returns. Event logging and the engine
 * service are separate: consent given to the engine service decides what CustomData keeps and has
 * no effect on LogEvent. The engine service takes its laws and failures from Script commands,
 * which stay in force until replaced.
 */
#include "platform/StandinAnalytics.h"

namespace Zorvik::Platform {

namespace {

constexpr const char* EngineServiceName = "analyticsConsent";
// Past this many names a long session keeps only counting flushes.
constexpr std::size_t MaxReceived = 10000;

}  // namespace

StandinAnalyticsService::StandinAnalyticsService(const std::filesystem::path& file, std::string instanceId)
    : instanceId_(std::move(instanceId)) {
    if (!file.empty()) out_.open(file, std::ios::app);
}

void StandinAnalyticsService::LogEvent(const std::string& name, const AnalyticsParameters& params) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    // The written line keeps the order of params; the copy in pending_ is plain json, which sorts
    // its keys.
    for (const auto& [key, value] : params) values[key] = value;
    nlohmann::ordered_json event = {{"name", name}, {"params", std::move(values)}};
    // A stream that was never opened still tests true the first time; that write then fails and
    // sets its error state, so later events skip the block.
    if (out_) {
        // Cut texts may end in broken UTF-8; the line stays valid JSON anyway.
        out_ << event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        out_.flush();
    }
    if (pending_.size() == MaxPending) pending_.pop_front();
    // Dumping and parsing turns ordered_json into plain json and replaces broken UTF-8, on which a
    // strict dump of the taken events would throw.
    pending_.push_back(
        nlohmann::json::parse(event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
}

void StandinAnalyticsService::GetAppInstanceId(std::function<void(const std::string& id)> done) {
    if (done) done(instanceId_);
}

nlohmann::json StandinAnalyticsService::TakeEvents() {
    nlohmann::json taken = nlohmann::json::array();
    for (auto& event : pending_) taken.push_back(std::move(event));
    pending_.clear();
    return taken;
}

StandinAnalyticsEngineService::StandinAnalyticsEngineService(PlatformRecorder* recorder)
    : recorder_(recorder) {
    if (recorder_)
        recorder_->RegisterScript(EngineServiceName,
                                  [this](const nlohmann::json& command) { return Script(command); });
}

StandinAnalyticsEngineService::~StandinAnalyticsEngineService() {
    if (recorder_ && PlatformRecorder::Current() == recorder_) recorder_->UnregisterScript(EngineServiceName);
}

void StandinAnalyticsEngineService::Initialize(const std::string& environment,
                                               std::function<void(const std::string& error)> done) {
    Record("Initialize", {{"environment", environment}});
    if (done) done(failStep_ == "initialize" ? "scripted initialisation failure" : "");
}

void StandinAnalyticsEngineService::CheckForRequiredConsents(
    std::function<void(const std::vector<std::string>& laws, const std::string& error)> done) {
    // The record lists the laws even when the check is scripted to fail.
    Record("CheckForRequiredConsents", {{"laws", laws_}});
    if (!done) return;
    if (failStep_ == "consent") {
        done({}, "scripted consent check failure");
        return;
    }
    done(laws_, "");
}

void StandinAnalyticsEngineService::ProvideOptInConsent(const std::string& identifier, bool consent) {
    Record("ProvideOptInConsent", {{"identifier", identifier}, {"consent", consent}});
    // The identifier is recorded but not compared: the latest answer for any law decides, and a
    // later consent lets events through again.
    optedOut_ = !consent;
}

void StandinAnalyticsEngineService::CustomData(const std::string& name, const nlohmann::ordered_json&) {
    // At the limit new names are dropped and the oldest stay, the reverse of LogEvent.
    if (optedOut_ || received_.size() == MaxReceived) return;
    received_.push_back(name);
}

void StandinAnalyticsEngineService::Flush() { ++flushes_; }

std::string StandinAnalyticsEngineService::Script(const nlohmann::json& command) {
    bool understood = false;
    if (const auto laws = command.find("laws"); laws != command.end()) {
        if (!laws->is_array()) return "analyticsConsent \"laws\" is an array of texts";
        std::vector<std::string> parsed;
        for (const auto& law : *laws) {
            if (!law.is_string()) return "analyticsConsent \"laws\" is an array of texts";
            parsed.push_back(law.get<std::string>());
        }
        laws_ = std::move(parsed);
        understood = true;
    }
    if (const auto fail = command.find("fail"); fail != command.end()) {
        // A value that is not text becomes "?", which matches no step and is refused; an empty
        // text clears the failure.
        const std::string step = fail->is_string() ? fail->get<std::string>() : "?";
        if (step != "initialize" && step != "consent" && !step.empty())
            return "analyticsConsent \"fail\" is initialize, consent or empty";
        failStep_ = step;
        understood = true;
    }
    return understood ? "" : "analyticsConsent needs \"laws\" or \"fail\"";
}

void StandinAnalyticsEngineService::Record(const char* call, nlohmann::json details) {
    if (!recorder_) return;
    details["service"] = EngineServiceName;
    details["call"] = call;
    recorder_->Record(std::move(details));
}

void StandinScreenRecorder::SetupAndStart(const std::string&) {
    started_ = true;
    if (recorder_) recorder_->Record({{"service", "screenRecorder"}, {"call", "SetupAndStart"}});
}

void StandinScreenRecorder::SetUserIdentifier(const std::string& userId) {
    userId_ = userId;
    // The identifier is kept for UserIdentifier() even without a recorder.
    if (recorder_)
        recorder_->Record({{"service", "screenRecorder"}, {"call", "SetUserIdentifier"}, {"userId", userId}});
}

}  // namespace Zorvik::Platform
