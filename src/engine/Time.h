// Frame time of a World. Scaled time drives game logic; unscaled time drives what must not speed
// up with the time scale (autosave, touch timing, sound delays). Real time since start counts every
// unscaled second plus the time the application spent paused without frames.
#pragma once

#include <cstdint>

namespace Engine {

class Time {
public:
    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double TimeSinceStart() const { return time_; }
    double UnscaledTimeSinceStart() const { return unscaledTime_; }
    double RealtimeSinceStartup() const { return realtime_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    std::int64_t FrameCount() const { return frameCount_; }

private:
    friend class World;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double realtime_ = 0;
    float timeScale_ = 1;
    std::int64_t frameCount_ = 0;
};

} // namespace Engine
