#pragma once

#include <string>
#include <vector>

namespace Zorvik::Platform {

struct LocalNotification {
    int id = 0;
    std::string title;
    std::string body;
    double delaySeconds = 0;  // from scheduling to delivery
};

// Reminders the device shows at a later time, even when the game is closed.
class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;

    // Replaces a scheduled notification with the same id.
    virtual void Schedule(const LocalNotification& notification) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
    virtual std::vector<LocalNotification> Scheduled() const = 0;
};

}  // namespace Zorvik::Platform
