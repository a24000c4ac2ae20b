/*
 * Checks when coroutines started on a component run, wait, nest, stop and fail. Starting a routine
 * runs it at once to its first wait, and each world step then resumes those whose wait is over.
 * Routines report through references to locals of the test, which must outlive them.
 * RunningCount() shows whether finished or stopped ones were let go.
 */
#include "engine/World.h"
#include "support/LogExpectations.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;

// Adds nothing to Component; it serves as the owner that routines are started on and stopped with.
class Host : public Component {};

struct RoutineTest : ::testing::Test {
    World world;
    SceneObject& object = world.CreateObject("Host");
    Host& host = object.AddComponent<Host>();
};

// Counts once before each wait and once after the loop, so it reaches frames + 1 in total.
Routine CountFrames(int& counter, int frames) {
    for (int i = 0; i < frames; ++i) {
        ++counter;
        co_await WaitForNextFrame{};
    }
    ++counter;
}

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenOncePerFrame) {
    int counter = 0;
    host.StartRoutine(CountFrames(counter, 3));
    EXPECT_EQ(counter, 1);
    world.Step(0.1f);
    EXPECT_EQ(counter, 2);
    world.Step(0.1f);
    world.Step(0.1f);
    // Traced for 3 frames: 1 on start, then 2, 3 and 4 after the three steps. The fourth step
    // finds nothing left to resume.
    EXPECT_EQ(counter, 4);
    world.Step(0.1f);
    EXPECT_EQ(counter, 4);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

Routine WaitScaled(bool& done, float seconds) {
    co_await WaitForSeconds{seconds};
    done = true;
}

TEST_F(RoutineTest, ScaledWaitFollowsTimeScale) {
    bool done = false;
    world.GetTime().SetTimeScale(2.0f);
    host.StartRoutine(WaitScaled(done, 1.0f));
    // Four steps of 0.125 at scale 2 add up to exactly 1.0, with no rounding in binary, so the
    // wait must end when the time is reached, not just passed.
    for (int i = 0; i < 4; ++i) {
        world.Step(0.125f);
    }
    EXPECT_TRUE(done) << "1 scaled second is 0.5 real seconds at scale 2";
}

Routine Inner(std::vector<int>& trace) {
    trace.push_back(2);
    co_await WaitForNextFrame{};
    trace.push_back(3);
}

Routine Outer(std::vector<int>& trace) {
    trace.push_back(1);
    // Awaiting a routine starts it right away, so 2 is recorded before any step.
    co_await Inner(trace);
    trace.push_back(4);
    co_await WaitForEndOfFrame{};
    trace.push_back(5);
}

TEST_F(RoutineTest, NestedRoutineRunsInsideItsParent) {
    std::vector<int> trace;
    host.StartRoutine(Outer(trace));
    EXPECT_EQ(trace, (std::vector<int>{1, 2}));
    world.Step(0.1f);
    // One step is enough for the rest: the inner routine ends, its parent goes on within the same
    // step, and the end of frame wait is also met before Step() returns.
    EXPECT_EQ(trace, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(RoutineTest, DeactivationStopsRoutines) {
    int counter = 0;
    host.StartRoutine(CountFrames(counter, 100));
    object.SetActive(false);
    world.Step(0.1f);
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

Routine StopsItself(Host& host, int& counter) {
    ++counter;
    co_await WaitForNextFrame{};
    // Stopping from inside does not cut the running code short. It carries on to its next wait, so
    // the counter still reaches 2, and is never resumed from there.
    host.StopAllRoutines();
    ++counter;
    co_await WaitForNextFrame{};
    ++counter;
}

TEST_F(RoutineTest, RoutineMayStopItself) {
    int counter = 0;
    host.StartRoutine(StopsItself(host, counter));
    world.Step(0.1f);
    world.Step(0.1f);
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

Routine WaitForFlag(const bool& flag, bool& seen) {
    // The condition captures the flag by reference, so it sees the value the test sets later.
    co_await WaitUntil([&] { return flag; });
    seen = true;
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
    bool flag = false, seen = false;
    host.StartRoutine(WaitForFlag(flag, seen));
    world.Step(0.1f);
    EXPECT_FALSE(seen);
    flag = true;
    world.Step(0.1f);
    EXPECT_TRUE(seen);
}

Routine Throws() {
    // Waiting first makes the error arise inside Step() instead of StartRoutine(). It must end up
    // in the log and not escape to the caller.
    co_await WaitForNextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, ErrorInRoutineIsLogged) {
    TestLog::ExpectError("A routine stopped with an error: boom");
    world.GetLog().SetEcho(false);
    host.StartRoutine(Throws());
    world.Step(0.1f);
    EXPECT_TRUE(world.GetLog().Contains(LogLevel::Error, "boom"));
}

} // namespace
