#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "core/DeploymentSettings.h"
#include "core/RESTApiConstants.h"
#include "core/ServerSettings.h"
#include "core/Session.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "net/RequestErrorListener.h"
#include "net/RequestParameters.h"
#include "net/ResponseMessage.h"
#include "net/WSSocketManager.h"
#include "platform/Http.h"

namespace Zorvik::Platform {
class Device;
}

namespace Zorvik::Networking {

// Every request-and-answer exchange with the game server: adds the standard parameters, sends with
// the player's token, decodes the answer envelope into the caller's record and calls back exactly
// once, on the main thread. One lives in "Init"; its builder hands it to the handlers.
// Records T derive from ResponseMessage and read the "data" object through their from_json.
class RestApiManager : public Engine::Component {
public:
    template <class T>
    using Callback = std::function<void(const T&)>;

    // Settings as the scene assigns them; adopted as serverSettings when the component wakes.
    Core::ServerSettings mobileServerSettings = Core::DeploymentSettings::Current().server;
    Core::ServerSettings serverSettings;
    // Sent inside "build_id" after the app's version.
    int buildId = 1;
    std::chrono::milliseconds requestTimeout{std::chrono::seconds(Core::RESTApiConstants::maxTimeoutSeconds)};
    std::chrono::milliseconds connectTimeout{
        std::chrono::seconds(Core::RESTApiConstants::maxConnectTimeoutSeconds)};
    // Whose token authorises the requests; handed on by the scene's builder and outliving the
    // manager. Without one the requests go without a token. An answer to a request sent before the
    // session ended is dropped, with no callback and no error popup.
    const Core::Session* session = nullptr;
    // Told of every error answer of the server; without one the errors are only logged.
    std::unique_ptr<RequestErrorListener> errorListener;
    // Asked to reconnect when the server reports the socket gone; set by the scene's builder.
    Engine::Ref<WSSocketManager> socket;

    // The device whose id and version the requests carry. Without one the stored "device_id" stands
    // in for the device id.
    static void UseDevice(Platform::Device* device);

    template <class T>
    void CreateRequestGet(RequestParameters& parameters, Callback<T> success, Callback<T> fail,
                          [[maybe_unused]] bool shouldAuth = false,
                          [[maybe_unused]] bool showResponseError = true,
                          [[maybe_unused]] bool urlWithParameters = false,
                          [[maybe_unused]] bool isLoginReg = false) {
        Send(BuildRequest(parameters, Platform::HttpMethod::Get, false), Completion<T>(success, fail));
    }

    template <class T>
    void CreateRequestPost(RequestParameters& parameters, Callback<T> success, Callback<T> fail,
                           [[maybe_unused]] bool showResponseError = true, bool isAddFields = false) {
        Send(BuildRequest(parameters, Platform::HttpMethod::Post, isAddFields), Completion<T>(success, fail));
    }

    template <class T>
    void SendImage(std::span<const std::uint8_t> imageData, RequestParameters& parameters,
                   Callback<T> success, Callback<T> fail, [[maybe_unused]] bool showResponseError = true) {
        Send(BuildImageRequest(imageData, parameters), Completion<T>(success, fail));
    }

    // The record of a finished exchange. Server errors raise their side effects here: the listener
    // hears of them, 1012 asks the socket to reconnect.
    template <class T>
    static T GetResponse(const Platform::HttpResponse& response, const std::string& url = {},
                         RequestErrorListener* listener = nullptr, WSSocketManager* socket = nullptr) {
        static_assert(std::is_base_of_v<ResponseMessage, T>);
        T result{};
        ReadAnswer(response, url, listener, socket, result,
                   [](const nlohmann::json& data, ResponseMessage& record) {
                       // Into a fresh record: one refused half-way leaves none of its members behind.
                       T read{};
                       from_json(data, read);
                       static_cast<T&>(record) = std::move(read);
                   });
        return result;
    }

    // A new random id as "device_id" when none is stored.
    static void GenerateDeviceId();
    // A new random id as "session_id", every time.
    static void GenerateSessionId();

    // "config/get?" after the base address, "methodName" taken out of the parameters.
    std::string CreateURL(RequestParameters& parameters) const;
    // The form text of the entries: "a=1&b=2&" for two or more, "a=1" for one.
    static std::string ParameterText(const RequestParameters& parameters);

    std::size_t RequestsInFlight() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    template <class T>
    std::function<void(const Platform::HttpResponse&, const std::string&)> Completion(Callback<T> success,
                                                                                      Callback<T> fail) {
        return [self = Engine::Ref<RestApiManager>(this), success = std::move(success),
                fail = std::move(fail)](const Platform::HttpResponse& response, const std::string& url) {
            const T result =
                self ? GetResponse<T>(response, url, self->errorListener.get(), self->socket.Get())
                     : GetResponse<T>(response, url);
            if (result.isError) {
                LogFailure(result.infoMessage);
                if (fail) fail(result);
                return;
            }
            if (success) success(result);
        };
    }

    void AddStandardParameters(RequestParameters& parameters) const;
    Platform::HttpRequest BuildRequest(RequestParameters& parameters, Platform::HttpMethod method,
                                       bool isAddFields);
    Platform::HttpRequest BuildImageRequest(std::span<const std::uint8_t> imageData,
                                            RequestParameters& parameters);
    void AddTokenHeader(Platform::HttpRequest& request) const;
    void Send(Platform::HttpRequest request,
              std::function<void(const Platform::HttpResponse&, const std::string&)> completion);

    // Fills `result` from the answer: its "data" through `read`, or the error it carries.
    static void ReadAnswer(const Platform::HttpResponse& response, const std::string& url,
                           RequestErrorListener* listener, WSSocketManager* socket, ResponseMessage& result,
                           void (*read)(const nlohmann::json& data, ResponseMessage& record));
    static void LogFailure(const std::string& infoMessage);

    std::unique_ptr<Platform::HttpClient> http_;
    std::optional<Engine::EventToken> pollToken_;
};

}  // namespace Zorvik::Networking
