#pragma once

#include <functional>
#include <string>
#include <utility>

#include "core/RESTApiConstants.h"
#include "engine/Object.h"
#include "net/RequestParameters.h"
#include "net/RestApiManager.h"

namespace Zorvik::Networking {

// The player's text for a request that could not be sent; logs why.
std::string UnsentText(const std::string& path);

// Base of the REST handlers. The parameter dictionary is shared by all of them, so a handler fills
// and sends it in one step: the next handler's CreateRestAPIParams empties it.
class BaseRestAPIHandler {
public:
    static constexpr int maxParameters = Core::RESTApiConstants::maxParameters;

    virtual ~BaseRestAPIHandler() = default;
    BaseRestAPIHandler(const BaseRestAPIHandler&) = delete;
    BaseRestAPIHandler& operator=(const BaseRestAPIHandler&) = delete;

    static RequestParameters& RestParams();

    // Empties the shared dictionary and sets "methodName"; handlers add their own keys after it.
    virtual void CreateRestAPIParams(const std::string& apiName);
    virtual void SendGetRequest() {}
    virtual void SendPostRequest() {}

    // The manager handed to the handler; null once it is gone.
    RestApiManager* Manager() const { return restManager_.Get(); }

protected:
    explicit BaseRestAPIHandler(Engine::Ref<RestApiManager> manager) : restManager_(std::move(manager)) {}

    Engine::Ref<RestApiManager> restManager_;
};

// A REST handler answering with Record. Each request captures the callbacks held when it is sent,
// so a later request through the same handler cannot redirect an earlier answer.
template <class Record>
class RestAPIHandler : public BaseRestAPIHandler {
public:
    using Callback = RestApiManager::Callback<Record>;

    explicit RestAPIHandler(Engine::Ref<RestApiManager> manager) : BaseRestAPIHandler(std::move(manager)) {}

    Callback onSuccess = [](const Record&) {};
    Callback onFail = [](const Record&) {};

protected:
    // Stores the callbacks of the next request; an absent one does nothing.
    void SetCallbacks(Callback success, Callback fail) {
        onSuccess = success ? std::move(success) : [](const Record&) {};
        onFail = fail ? std::move(fail) : [](const Record&) {};
    }

    // Sends the shared dictionary as a GET. Without a manager the request fails at once.
    void Get() {
        if (RestApiManager* manager = Manager()) {
            manager->CreateRequestGet<Record>(RestParams(), onSuccess, onFail, false, true, false, false);
            return;
        }
        FailUnsent();
    }

    // Sends the shared dictionary as a POST, as form fields when asked.
    void Post(bool asFormFields = false) {
        if (RestApiManager* manager = Manager()) {
            manager->CreateRequestPost<Record>(RestParams(), onSuccess, onFail, true, asFormFields);
            return;
        }
        FailUnsent();
    }

private:
    void FailUnsent() {
        const std::string path = RestParams().Get(RequestParameters::MethodName).value_or("");
        RestParams().Clear();
        Record result{};
        result.isError = true;
        result.infoMessage = UnsentText(path);
        onFail(result);
    }
};

}  // namespace Zorvik::Networking
