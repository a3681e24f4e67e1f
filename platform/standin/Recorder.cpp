/*
 * Logs platform calls as JSON until a reader takes them, and hands script commands to the handler
 * registered under their service name. Services also use the current pointer to tell whether their
 * recorder still exists before they unregister.
 */
#include "platform/Recorder.h"

namespace Zorvik::Platform {

namespace {
PlatformRecorder* current = nullptr;
}

PlatformRecorder::~PlatformRecorder() {
    // Clears the pointer only if it is this one, so destroying an older recorder leaves its
    // successor current.
    if (current == this) current = nullptr;
}

PlatformRecorder* PlatformRecorder::Current() { return current; }

void PlatformRecorder::SetCurrent(PlatformRecorder* recorder) { current = recorder; }

void PlatformRecorder::Record(nlohmann::json record) {
    if (records_.size() == MaxRecords) records_.pop_front();
    records_.push_back(std::move(record));
}

nlohmann::json PlatformRecorder::TakeRecords() {
    nlohmann::json taken = nlohmann::json::array();
    for (auto& record : records_) taken.push_back(std::move(record));
    records_.clear();
    return taken;
}

void PlatformRecorder::RegisterScript(std::string service, ScriptHandler handler) {
    // Registering a name again replaces its handler.
    scripts_.insert_or_assign(std::move(service), std::move(handler));
}

void PlatformRecorder::UnregisterScript(const std::string& service) { scripts_.erase(service); }

std::string PlatformRecorder::Script(const nlohmann::json& command) const {
    if (!command.is_object()) return "a script command is an object";
    const auto service = command.find("service");
    if (service == command.end() || !service->is_string()) return "script needs a \"service\" text";
    const auto found = scripts_.find(service->get_ref<const std::string&>());
    if (found == scripts_.end()) return "no scriptable service \"" + service->get<std::string>() + "\"";
    // The handler's answer is passed on as it is.
    return found->second(command);
}

}  // namespace Zorvik::Platform
