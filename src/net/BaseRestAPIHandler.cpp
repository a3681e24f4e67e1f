/*
 * Holds the parameter dictionary shared by the REST handlers and builds the text for a request
 * with no manager. CreateRestAPIParams must run before a handler adds its own keys, because it
 * clears the dictionary first.
 */
#include "net/BaseRestAPIHandler.h"

#include "engine/Log.h"
#include "l10n/LocaliserKeyConstants.h"

namespace Zorvik::Networking {

RequestParameters& BaseRestAPIHandler::RestParams() {
    static RequestParameters params;
    return params;
}

void BaseRestAPIHandler::CreateRestAPIParams(const std::string& apiName) {
    RestParams().Clear();
    RestParams().Set(RequestParameters::MethodName, apiName);
}

std::string UnsentText(const std::string& path) {
    Engine::Log::Error("Rest API Request not sent, no RestApiManager: ", path);
    return Localization::LocaliserKeyConstants::REQUEST_NOT_COMPLETED();
}

}  // namespace Zorvik::Networking
