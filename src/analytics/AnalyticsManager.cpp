/*
 * Fans each event out to the event log service and the engine's analytics service, and feeds
 * logged errors back in as events of their own. CallEvent adds the session and user ids, strips
 * secrets, masks digit runs and passes the result to Send. Error lines take a detour: HandleLog
 * queues them under sharedMutex on whatever thread logged them, and Update drains the queue
 * through CallEvent on the main thread. The services are plain pointers set through UseServices;
 * they are checked for null before use, and must be in place before Start, which asks for them
 * once.
 */
#include "analytics/AnalyticsManager.h"

#include <cctype>
#include <deque>
#include <exception>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>

#include "analytics/AnalyticsConstants.h"
#include "core/GlobalConstants.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecretFields.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Redactor.h"
#include "engine/Routine.h"

namespace Zorvik::Analytics {

namespace {

// Not covered by sharedMutex. HandleLog, which may run on any thread, does not touch it.
AnalyticsManager::Services services;

struct QueuedEvent {
    std::string name;
    EventParams params;
};

// Shared between the log listener's threads and the main thread.
std::mutex sharedMutex;
std::deque<QueuedEvent> logQueue;
// Replaced as a whole by Send, so it holds the texts of one event and never a mix of two.
std::map<std::string, std::string> appsFlyerParameters;

// True while this thread sends an event: what the sending logs must not come back as an event.
thread_local bool sending = false;

// Resets the flag in the destructor, so it is cleared even when a service throws. Scopes must not
// nest: the inner one would clear the flag for the outer one too.
struct SendingScope {
    SendingScope() { sending = true; }
    ~SendingScope() { sending = false; }
    SendingScope(const SendingScope&) = delete;
    SendingScope& operator=(const SendingScope&) = delete;
};

// Ten or more digits in a row read as a phone or account number.
constexpr std::size_t MaskedDigitRun = 10;

// The index runs one past the last character, so a run that ends the text is closed as well. "call
// 9876543210" ends with run = 10 at i = 15 and becomes "call **********"; a run of nine digits
// stays as it is.
std::string MaskDigitRuns(std::string text) {
    std::size_t run = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++run;
            continue;
        }
        // One asterisk replaces one digit, so the length does not change and i still stands just
        // past the run.
        if (run >= MaskedDigitRun) text.replace(i - run, run, run, '*');
        run = 0;
    }
    return text;
}

// Catalogue keys about the phone sign-in that hold a timing or a counter, never a number.
bool IsCatalogueFlag(std::string_view key) {
    return key == AnalyticsConstants::PhoneLoginSuccess ||
           key == AnalyticsConstants::PhoneNumberInputFieldValue ||
           key == AnalyticsConstants::EnterNewPhoneNumberClicked;
}

// No secret or personal number reaches a service, whatever a caller put in.
EventParams Sanitised(const EventParams& properties) {
    const Engine::Redactor redactor(Core::SecretFields());
    EventParams clean;
    for (const auto& [key, value] : properties.Entries()) {
        // The exemption keeps catalogue keys whose names the redactor may take for secrets. If
        // such a key holds text, that text still goes through the masking below.
        if (redactor.IsSecretKey(key) && !IsCatalogueFlag(key)) continue;
        // The two ids skip the masking: an id with ten or more digits in a row would turn into
        // asterisks and no longer tell one player or session from another.
        const bool identity = key == AnalyticsConstants::SessionId || key == AnalyticsConstants::UserId;
        if (const auto* text = std::get_if<std::string>(&value); text && !identity) {
            clean.Add(key, MaskDigitRuns(redactor.Redact(*text)));
            continue;
        }
        clean.Add(key, value);
    }
    return clean;
}

// Keeps the value's own type for the engine service, where the event log gets text. A separate
// overload for each alternative stops a bool or an integer from being converted to another type on
// the way.
nlohmann::ordered_json Typed(const AnalyticsValue& value) {
    struct Visitor {
        nlohmann::ordered_json operator()(const std::string& text) const { return text; }
        nlohmann::ordered_json operator()(bool flag) const { return flag; }
        nlohmann::ordered_json operator()(int number) const { return number; }
        nlohmann::ordered_json operator()(std::int64_t number) const { return number; }
        // Through its text, so 0.1f stays 0.1 rather than its double expansion.
        nlohmann::ordered_json operator()(float number) const {
            // A whole value such as 5.0f has the text "5" and so arrives as a JSON integer. Large
            // values may have an exponent, as in 1e+10, which JSON also reads as a number.
            return nlohmann::ordered_json::parse(ToText(number), nullptr, false);
        }
        nlohmann::ordered_json operator()(double number) const { return number; }
    };
    return std::visit(Visitor{}, value);
}

// Without a saved session the key is still added, with empty text, whereas the user id is left out
// entirely until there is login data.
void AddIdentity(EventParams& properties) {
    if (!properties.Contains(AnalyticsConstants::SessionId)) {
        const auto key = Core::PlayerPrefsConstants::SessionId;
        properties.Add(AnalyticsConstants::SessionId, Core::SecuredPlayerPrefs::HasKey(key)
                                                          ? Core::SecuredPlayerPrefs::GetString(key)
                                                          : std::string());
    }
    const Core::LoginData* login = services.session ? services.session->loginData.get() : nullptr;
    if (login && !properties.Contains(AnalyticsConstants::UserId))
        properties.Add(AnalyticsConstants::UserId, login->user_id);
}

// Builds three forms of the properties in one pass: ordered text pairs for the event log, typed
// JSON for the engine service and the map that AppsFlyerParameters returns. The values are also
// written to the log, so properties must be sanitised before they get here.
void Send(const std::string& eventName, const EventParams& properties) {
    Engine::Log::Info("Analytics Event Name ", eventName);
    std::map<std::string, std::string> texts;
    Platform::AnalyticsParameters parameters;
    nlohmann::ordered_json typed = nlohmann::ordered_json::object();
    for (const auto& [key, value] : properties.Entries()) {
        std::string text = ToText(value);
        Engine::Log::Info("Analytics Event Parameter ", eventName, " -> ", key, " : ", text);
        // Copied, because the next line moves the text away.
        texts[key] = text;
        parameters.emplace_back(key, std::move(text));
        typed[key] = Typed(value);
    }
    {
        // Just the move happens under the lock. It is released before the services run, so another
        // thread's HandleLog does not wait for a slow send.
        const std::lock_guard lock(sharedMutex);
        appsFlyerParameters = std::move(texts);
    }
    if (services.eventLog) services.eventLog->LogEvent(eventName, parameters);
    if (services.engineService) {
        services.engineService->CustomData(eventName, typed);
        services.engineService->Flush();
    }
}

// The prefix counts only at the very start: "Exception: bad state" is an exception, "Caught
// Exception" an error.
LogType TypeOfLine(std::string_view line) {
    return line.starts_with(AnalyticsManager::ExceptionPrefix) ? LogType::Exception : LogType::Error;
}

}  // namespace

// Counts code points, not bytes: after each first byte the inner loop takes in the continuation
// bytes, which have the bit form 10xxxxxx. With limit 2, "aéb" is cut after three bytes, to "aé".
std::string CutText(std::string_view text, std::size_t limit) {
    std::size_t end = 0;
    for (std::size_t count = 0; end < text.size() && count < limit; ++count) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return std::string(text.substr(0, end));
}

// Copies the pointers but owns nothing: the services must stay alive until another call replaces
// them. An empty struct clears them.
void AnalyticsManager::UseServices(const Services& given) { services = given; }

const AnalyticsManager::Services& AnalyticsManager::GetServices() { return services; }

void AnalyticsManager::CallEvent(const std::string& eventName, EventParams properties) {
    AddIdentity(properties);
    // Declared outside the try, so it still holds while the catch logs the failure. Otherwise that
    // error line would come back through HandleLog as a new event, and a service that fails each
    // time would keep the cycle going.
    const SendingScope scope;
    try {
        Send(eventName, Sanitised(properties));
    } catch (const std::exception& error) {
        Engine::Log::Error("Error :", error.what());
    }
}

void AnalyticsManager::HandleLog(std::string_view logString, std::string_view stackTrace, LogType type) {
    if (type != LogType::Error && type != LogType::Exception) return;
    // The flag is per thread, so an error that another thread logs during a send is still queued.
    if (sending) return;
    QueuedEvent event;
    event.name = std::string(AnalyticsConstants::VmPrefix) + (type == LogType::Error ? "error" : "exception");
    event.params.Add(AnalyticsConstants::LogMessage, CutText(logString, LogTextLimit));
    event.params.Add(AnalyticsConstants::StackTrace, CutText(stackTrace, LogTextLimit));
    // The event is built before this point, so the lock covers only the size check and the push.
    // When the queue is full the new event is dropped and the older ones stay.
    const std::lock_guard lock(sharedMutex);
    if (logQueue.size() < MaxQueuedLogEvents) logQueue.push_back(std::move(event));
}

// Takes the whole queue and sends after the lock is released: Send locks the same mutex, which is
// not recursive, so sending under the lock would deadlock. Errors queued meanwhile by other
// threads wait for the next call.
void AnalyticsManager::SendQueuedLogEvents() {
    std::deque<QueuedEvent> taken;
    {
        const std::lock_guard lock(sharedMutex);
        taken.swap(logQueue);
    }
    for (auto& event : taken) CallEvent(event.name, std::move(event.params));
}

std::size_t AnalyticsManager::QueuedLogEvents() {
    const std::lock_guard lock(sharedMutex);
    return logQueue.size();
}

std::map<std::string, std::string> AnalyticsManager::AppsFlyerParameters() {
    const std::lock_guard lock(sharedMutex);
    return appsFlyerParameters;
}

// Without a reachability service the answer is No.
const char* AnalyticsManager::WifiValue() {
    return services.reachability && services.reachability->IsReachable() ? AnalyticsConstants::Yes
                                                                         : AnalyticsConstants::No;
}

void AnalyticsManager::Awake() {
    // Kept so that OnDestroy takes the listener off this same log, even if another one is current
    // by then.
    log_ = &Engine::Log::Current();
    // Errors count even in builds that write no log.
    listener_ = log_->AddListener(
        [](Engine::LogLevel, std::string_view line) {
            // The log has no stack traces; a multi-line error carries its trace after the first line.
            const std::size_t newline = line.find('\n');
            // Without a newline the position is npos, so the message is the whole line and the
            // trace stays empty.
            const std::string_view message = line.substr(0, newline);
            const std::string_view trace =
                newline == std::string_view::npos ? std::string_view() : line.substr(newline + 1);
            HandleLog(message, trace, TypeOfLine(line));
        },
        Engine::LogLevel::Error, Engine::LogDelivery::Always);
}

void AnalyticsManager::Start() {
    if (services.eventLog) {
        // The id may arrive after this component is gone, so the callback holds a reference it can
        // test instead of a bare this.
        const Engine::Ref<AnalyticsManager> self(this);
        services.eventLog->GetAppInstanceId([self](const std::string& id) {
            Engine::Log::Info("Analytics Id: ", id);
            if (AnalyticsManager* live = self.Get()) live->StartRoutine(live->GiveIdToScreenRecorder(id));
        });
    }
    InitialiseEngineService();
}

void AnalyticsManager::Update() { SendQueuedLogEvents(); }

void AnalyticsManager::OnDestroy() {
    if (log_) log_->RemoveListener(listener_);
    log_ = nullptr;
}

// Takes the id by value, because the routine runs on long after the callback's reference has
// ended. The recorder is looked up after the wait, since the services may have been cleared in
// between.
Engine::Routine AnalyticsManager::GiveIdToScreenRecorder(std::string id) {
    co_await Engine::Seconds{SmartlookDelaySeconds};
    if (services.screenRecorder) services.screenRecorder->SetUserIdentifier(id);
}

// A chain of callbacks: initialisation, then the consent check, then HandleConsent. A non-empty
// error text at either of the first two steps is logged and ends the chain.
void AnalyticsManager::InitialiseEngineService() {
    if (!services.engineService) return;
    const Engine::Ref<AnalyticsManager> self(this);
    services.engineService->Initialize(
        std::string(Core::GlobalConstants::Production), [self](const std::string& error) {
            if (!error.empty()) {
                Engine::Log::Error("Analytics consent check failed: services did not start: ", error);
                return;
            }
            // Tested again, because the services may have been cleared before this callback ran.
            if (!services.engineService) return;
            services.engineService->CheckForRequiredConsents(
                [self](const std::vector<std::string>& laws, const std::string& failure) {
                    if (!failure.empty()) {
                        Engine::Log::Error("Analytics consent check failed: ", failure);
                        return;
                    }
                    if (AnalyticsManager* live = self.Get()) live->HandleConsent(laws);
                });
        });
}

// Goes by the first identifier alone. If it is "pipl", the flag turns true and the service is told
// that opt-in consent is not given; for another identifier the flag is false and the service gets
// no call. An empty list leaves both fields as they were.
void AnalyticsManager::HandleConsent(const std::vector<std::string>& consentIdentifiers) {
    if (consentIdentifiers.empty()) return;
    consentIdentifier = consentIdentifiers.front();
    isOptInConsentRequired = consentIdentifier == "pipl";
    Engine::Log::Info("Analytics opt-in consent required: ", isOptInConsentRequired ? "True" : "False");
    if (isOptInConsentRequired && services.engineService)
        services.engineService->ProvideOptInConsent(consentIdentifier, false);
}

}  // namespace Zorvik::Analytics
