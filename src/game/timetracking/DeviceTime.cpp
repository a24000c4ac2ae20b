/*
 * Reads the boot clock of the current World, which must exist when either function is called.
 */
#include "game/timetracking/DeviceTime.h"

#include "engine/World.h"
#include "engine/platform/IBootClock.h"

namespace Larkspur::TimeTracking {

double DeviceTime::GetTimeSinceDeviceBoot() {
    return GetAndroidElapsedRealtime();
}

double DeviceTime::GetAndroidElapsedRealtime() {
    const std::int64_t milliseconds = Engine::World::Current()->BootClock().MillisecondsSinceBoot();
    // Integer division comes before the cast, so 12999 ms gives 12.0.
    return static_cast<double>(milliseconds / 1000);
}

} // namespace Larkspur::TimeTracking
