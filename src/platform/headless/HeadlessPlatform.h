// The headless backend: no window, no GPU, no audio device. Tests, tools and simulation runs use
// it; the game behaves as on a device, it only draws and plays nothing.
//
// SimulatedClocks stand in for the device clocks during a run that steps faster than real time:
// both start at the machine's real readings and move on with the simulated seconds, so a 65-second
// simulated run saves the same game and boot times a real 65-second session would. A run after one
// that simulated more time than has really passed starts them from the save's readings instead, so
// chained runs play as one long session with breaks.
#pragma once

#include "engine/platform/IBootClock.h"
#include "engine/platform/IWallClock.h"

namespace Larkspur::Platform::Headless {

const char* BackendName();

class SimulatedClocks final : public Engine::IBootClock, public Engine::IWallClock {
public:
    // Starts at the real clocks' current readings.
    SimulatedClocks();
    SimulatedClocks(std::int64_t bootMilliseconds, Engine::DateTime wallTime);

    std::int64_t MillisecondsSinceBoot() const override;
    Engine::DateTime UtcNow() const override;
    void Advance(double seconds) { elapsedSeconds_ += seconds; }
    // Moves the start forward to these readings where they are later, never back: a run that follows
    // a longer simulated one on the same save goes on from where that one left off.
    void StartNoEarlierThan(std::int64_t bootMilliseconds, Engine::DateTime wallTime);
    double ElapsedSeconds() const { return elapsedSeconds_; }

private:
    std::int64_t bootStartMilliseconds_;
    Engine::DateTime wallStart_;
    double elapsedSeconds_ = 0;
};

} // namespace Larkspur::Platform::Headless
