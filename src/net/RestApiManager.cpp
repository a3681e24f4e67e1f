/*
 * Builds REST requests from a parameter dictionary, sends them through the platform's HTTP client
 * and turns the answers into records. A Build method adds the standard parameters, takes the
 * method path into the address, adds the token header and empties the dictionary. Send sets the
 * timeouts and passes the answer on only while the session it was sent in still lasts. ReadAnswer
 * then fills the record, either with data or with an error. Awake must run before requests are
 * sent, since it creates the client and the ids they carry.
 */
#include "net/RestApiManager.h"

#include <openssl/evp.h>

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "core/DeploymentSettings.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "l10n/LocaliserKeyConstants.h"
#include "net/ResponseString.h"
#include "net/WSSocketManager.h"
#include "platform/DesktopDevice.h"
#include "platform/Device.h"

namespace Zorvik::Networking {

namespace {

using Core::PlayerPrefsConstants;

// Shared by the whole process and not owned here. While it is null, the device id comes from the
// stored preferences and the version from FallbackVersion.
Platform::Device* device = nullptr;

constexpr const char* TokenHeader = "access_token";
constexpr int WebSocketDisconnected = 1012;
// Without a device to ask, the build's own version.
constexpr const char* FallbackVersion = "1.0.0";

std::string Base64(std::span<const std::uint8_t> bytes) {
    // Four characters for every three bytes begun: 5 bytes give 4 * ((5 + 2) / 3) = 8 characters.
    // EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator and
    // is not counted in its result.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

std::string DeviceId() {
    if (device) return device->UniqueId();
    return Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::DeviceId);
}

std::string AppVersion() { return device ? device->AppVersion() : FallbackVersion; }

void LogException(const std::exception& error) {
    Engine::Log::Error("Exception Caught SERVER API -> ", error.what());
}

// Gives nullopt for a transport failure, an empty body or a text that Parse rejects. The exception
// ends here, so callers only have to test for a missing envelope.
std::optional<ResponseString> ReadEnvelope(const Platform::HttpResponse& response) {
    if (response.state != Platform::HttpState::Ok || response.body.empty()) return std::nullopt;
    try {
        return ResponseString::Parse(response.body);
    } catch (const std::exception& error) {
        LogException(error);
        return std::nullopt;
    }
}

// Describes the transport only: an answer in which the server refuses the request still counts as
// Finished.
int StateOf(const Platform::HttpResponse& response) {
    switch (response.state) {
        case Platform::HttpState::Ok:
            return static_cast<int>(RequestState::Finished);
        case Platform::HttpState::TimedOut:
            return static_cast<int>(RequestState::TimedOut);
        case Platform::HttpState::NotSecure:
            return static_cast<int>(RequestState::NotSecure);
        case Platform::HttpState::ConnectionError:
            break;
    }
    return static_cast<int>(RequestState::ConnectionError);
}

// Passes the refusal to the listener, using the raw text when the server sent no message, and logs
// it. Code 1012 also asks the socket manager to reconnect.
void OnServerError(const ResponseString& envelope, const std::string& text, RequestErrorListener* listener,
                   WSSocketManager* socket) {
    if (listener) listener->OnServerError(envelope.responseCode, envelope.responseMessage.value_or(text));
    Engine::Log::Error("RestAPI Encrypted Error Response: ", text);
    Engine::Log::Error("<color=red>Is Error: True,Response Code: ", envelope.responseCode, "</color>");
    if (envelope.hasData) Engine::Log::Error("RestAPI  Decrypted responseData Error: ", envelope.data.dump());
    // Without a socket manager there is nothing to reconnect.
    if (envelope.responseCode == WebSocketDisconnected && socket) socket->ReConnectSocket();
}

void LogPayload(const ResponseString& envelope) {
    Engine::Log::Info("RestAPI  Decrypted responseData: ", envelope.hasData ? envelope.data.dump() : "null");
}

// The player's text for an answer that could not be read; a failed secure connection says so.
std::string NotCompletedText(const Platform::HttpResponse& response, const std::string& url) {
    if (response.state != Platform::HttpState::NotSecure)
        return Localization::LocaliserKeyConstants::REQUEST_NOT_COMPLETED();
    // The transport's reason names the certificate problem; the address carries no token.
    Engine::Log::Error("Secure connection to ", url, " failed: ", response.error);
    return Localization::LocaliserKeyConstants::CONNECTION_NOT_SECURE();
}

}  // namespace

void RestApiManager::UseDevice(Platform::Device* newDevice) { device = newDevice; }

void RestApiManager::Awake() {
    // Requests read serverSettings, so this copy has to be in place before the first address is
    // built.
    serverSettings = mobileServerSettings;
    http_ = Platform::CreateHttpClient({Core::DeploymentSettings::Current().caBundlePath});
    if (Engine::Engine::HasCurrent())
        pollToken_ = Engine::Engine::Current().OnBeforeUpdate.Add([this] { http_->Poll(); });
    GenerateDeviceId();
    GenerateSessionId();
}

void RestApiManager::OnDestroy() {
    // The subscription goes before the client, because its callback dereferences http_ without a
    // test. The optional token tells whether Awake subscribed at all.
    if (pollToken_ && Engine::Engine::HasCurrent())
        Engine::Engine::Current().OnBeforeUpdate.Remove(*pollToken_);
    pollToken_.reset();
    http_.reset();
}

// Written only when missing, so the id stays the same from one run to the next for as long as the
// preferences keep it.
void RestApiManager::GenerateDeviceId() {
    if (!Core::SecuredPlayerPrefs::HasKey(PlayerPrefsConstants::DeviceId))
        Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::DeviceId, Platform::NewUuid());
}

// Overwrites the stored id, so each Awake begins a new session id.
void RestApiManager::GenerateSessionId() {
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::SessionId, Platform::NewUuid());
}

std::string RestApiManager::CreateURL(RequestParameters& parameters) const {
    // Take removes the path from the dictionary, so it ends up in the address and not among the
    // parameters. ParameterText must therefore run after this.
    const std::string method = parameters.Take(RequestParameters::MethodName).value_or("");
    return serverSettings.apiUrl + method + "?";
}

std::string RestApiManager::ParameterText(const RequestParameters& parameters) {
    // With two or more parameters each pair is followed by "&", the last one too: a=1 and b=2 give
    // "a=1&b=2&", while a=1 alone gives "a=1".
    const bool separated = parameters.Count() >= 2;
    std::string text;
    for (const auto& [name, value] : parameters.Entries()) {
        text += Platform::FormEncode(name);
        text += '=';
        text += Platform::FormEncode(value);
        if (separated) text += '&';
    }
    return text;
}

std::size_t RestApiManager::RequestsInFlight() const { return http_ ? http_->InFlight() : 0; }

// Set replaces values in place, so these override entries of the same name that a handler added.
// With version 1.0.0 and buildId 7, build_id reads "1.0.0 (7)".
void RestApiManager::AddStandardParameters(RequestParameters& parameters) const {
    parameters.Set("session_id", Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::SessionId));
    parameters.Set("original_device_id", DeviceId());
    parameters.Set("build_id", AppVersion() + " (" + std::to_string(buildId) + ")");
}

// Without a session, a login or a token the header is left out, so requests made before login go
// without it.
void RestApiManager::AddTokenHeader(Platform::HttpRequest& request) const {
    const Core::LoginData* login = session ? session->loginData.get() : nullptr;
    if (login && !login->access_token.empty()) request.headers.emplace_back(TokenHeader, login->access_token);
}

Platform::HttpRequest RestApiManager::BuildRequest(RequestParameters& parameters, Platform::HttpMethod method,
                                                   bool isAddFields) {
    AddStandardParameters(parameters);
    Platform::HttpRequest request;
    request.method = method;
    request.url = CreateURL(parameters);
    const std::string text = ParameterText(parameters);
    // Form fields take the plain values, while the text built above is already form encoded. Only
    // a POST that asks for fields uses them; other requests, GETs included, carry the text as
    // their body.
    if (isAddFields && method == Platform::HttpMethod::Post) {
        for (const auto& [name, value] : parameters.Entries()) request.formFields.push_back({name, value});
    } else {
        request.body = text;
    }
    AddTokenHeader(request);
    Engine::Log::Info("Rest API Request ->", request.url, text);
    // The dictionary may be the one shared by the handlers. The request holds its own copies by
    // now, so emptying it loses nothing.
    parameters.Clear();
    return request;
}

Platform::HttpRequest RestApiManager::BuildImageRequest(std::span<const std::uint8_t> imageData,
                                                        RequestParameters& parameters) {
    AddStandardParameters(parameters);
    Platform::HttpRequest request;
    request.method = Platform::HttpMethod::Post;
    request.url = CreateURL(parameters);
    // The image travels as Base64 text in a single form field named "file".
    request.formFields.push_back({"file", Base64(imageData)});
    AddTokenHeader(request);
    Engine::Log::Info("Rest API Request ->", request.url);
    parameters.Clear();
    return request;
}

void RestApiManager::Send(Platform::HttpRequest request,
                          std::function<void(const Platform::HttpResponse&, const std::string&)> completion) {
    // Replaces whatever timeouts the request came with, so the manager's two settings apply to
    // everything sent here.
    request.timeout = requestTimeout;
    request.connectTimeout = connectTimeout;
    // After OnDestroy there is no client: the request is logged and dropped, and its completion is
    // not called.
    if (!http_) {
        Engine::Log::Warning("Rest API request dropped, the manager is gone: ", request.url);
        return;
    }
    // Copied in a statement of its own, because the request is moved away in the call below and
    // the address is still needed for the answer.
    std::string url = request.url;
    // Remembers how many sessions had ended at the time of sending. If it was 2 and a logout makes
    // it 3 before the answer arrives, the answer is dropped and neither success nor failure is
    // reported, so old data cannot reach the next login.
    const std::uint64_t ended = session ? session->sessionsEnded : 0;
    http_->Send(std::move(request), [completion = std::move(completion), url = std::move(url),
                                     session = session, ended](const Platform::HttpResponse& response) {
        if (session && session->sessionsEnded != ended) {
            Engine::Log::Info("Rest API answer dropped, its session has ended: ", url);
            return;
        }
        completion(response, url);
    });
}

// Works on the base record so that one body serves the different record types; the caller's read
// function fills the members of the actual type. There are three ways out: no readable answer, a
// refusal by the server, or success with or without data.
void RestApiManager::ReadAnswer(const Platform::HttpResponse& response, const std::string& url,
                                RequestErrorListener* listener, WSSocketManager* socket,
                                ResponseMessage& result,
                                void (*read)(const nlohmann::json& data, ResponseMessage& record)) {
    // Shared by an unreadable envelope and by data that does not fit the record. For the second
    // the transport did succeed, so the state is Finished although isError is set.
    const auto notCompleted = [&] {
        result.isError = true;
        result.infoMessage = NotCompletedText(response, url);
        result.lastRequest = url;
        result.SetState(StateOf(response));
    };
    const std::optional<ResponseString> envelope = ReadEnvelope(response);
    if (!envelope) return notCompleted();
    if (!envelope->IsSuccess()) {
        result.isError = true;
        result.responseCode = envelope->responseCode;
        // Without a server message the whole answer body becomes the error text, the same fallback
        // the listener gets.
        result.infoMessage = envelope->responseMessage.value_or(response.body);
        result.lastRequest = url;
        result.SetState(StateOf(response));
        OnServerError(*envelope, response.body, listener, socket);
        return;
    }
    LogPayload(*envelope);
    if (envelope->hasData) {
        try {
            // May throw after filling some members, so a record marked as an error can hold part
            // of the data and should not be used for its values.
            read(envelope->data, result);
        } catch (const std::exception& error) {
            LogException(error);
            return notCompleted();
        }
    } else {
        // Not an error: the caller gets a success whose record holds only defaults, and this flag
        // tells it apart from one with real data.
        result.noData = true;
    }
    // Reached only on success, after the data was read, so a failed read does not leave a success
    // code in the record through this line.
    result.responseCode = envelope->responseCode;
}

void RestApiManager::LogFailure(const std::string& infoMessage) { Engine::Log::Warning(infoMessage); }

}  // namespace Zorvik::Networking
