#include "core/PlayerData.h"

#include <cstdio>

namespace Zorvik::Common {

PlayerData& PlayerData::Instance() {
    if (!playerData) playerData = std::make_unique<PlayerData>();
    return *playerData;
}

std::string PlayerData::ConvertTimeUnit(std::chrono::seconds span) {
    constexpr long long kMinutesPerDay = 24 * 60;
    const long long totalMinutes = std::chrono::floor<std::chrono::minutes>(span).count();
    const long long ofDay = ((totalMinutes % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
    const int hours = static_cast<int>(ofDay / 60);
    const int minutes = static_cast<int>(ofDay % 60);
    const int shown = hours == 0 ? 12 : (hours > 12 ? hours - 12 : hours);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d %s", shown, minutes, hours < 12 ? "AM" : "PM");
    return text;
}

}  // namespace Zorvik::Common
