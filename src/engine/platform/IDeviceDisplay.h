// The device's screen as the game may ask of it: the frame rate to aim for and whether the screen
// may dim or lock while nobody touches it. The desktop window implements it; a headless run has
// none (the World's platform leaves it null) and the requests are dropped.
#pragma once

namespace Engine {

class IDeviceDisplay {
public:
    // The screen never dims or locks for inactivity.
    static constexpr int SleepTimeoutNever = -1;
    // The platform's own idle timeout.
    static constexpr int SleepTimeoutSystemSetting = -2;

    virtual ~IDeviceDisplay() = default;
    // Frames per second to aim for; 0 or less leaves the pace to the platform.
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    virtual int TargetFrameRate() const = 0;
    // SleepTimeoutNever, SleepTimeoutSystemSetting, or seconds of inactivity.
    virtual void SetSleepTimeout(int timeout) = 0;
    virtual int SleepTimeout() const = 0;
};

} // namespace Engine
