// The device's monotonic clock in whole seconds since boot. It keeps counting while the device
// sleeps and restarts at a reboot, so the game can measure absences that the wall clock cannot
// falsify.
#pragma once

namespace Larkspur::TimeTracking {

class DeviceTime {
public:
    static double GetTimeSinceDeviceBoot();
    // Milliseconds since boot (suspend included) divided by 1000 with the remainder dropped.
    static double GetAndroidElapsedRealtime();
    // No implementation on that platform.
    static double GetAppleElapsedRealtime() { return -1; }
};

} // namespace Larkspur::TimeTracking
