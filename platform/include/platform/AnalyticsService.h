#pragma once

#include <map>
#include <string>

namespace Zorvik::Platform {

// One analytics back end; the game reports each event to every service it has.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void LogEvent(const std::string& name, const std::map<std::string, std::string>& params) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
};

}  // namespace Zorvik::Platform
