// Runs the routines of one World: starts them, keeps each one's current wait, resumes them in the
// two routine phases of the frame and destroys them when they end or are stopped.
#pragma once

#include "engine/routines/Routine.h"

#include <memory>
#include <vector>

namespace Engine {

class Component;
class World;

struct RoutineRecord {
    std::uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    Routine::Handle root;
    Coro::coroutine_handle<> resume; // innermost suspended routine
    RoutineWait wait = RoutineWait::None;
    std::int64_t waitFrame = 0; // frame in which the wait began
    double wakeTime = 0;
    bool (*until)(void*) = nullptr;
    void* untilContext = nullptr;
    bool running = false;
    bool stopped = false;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(World& world) : world_(world) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);

    // Frame phases: waits for the next frame, for time and for conditions; then end-of-frame waits.
    void ResumeFrameWaits();
    void ResumeEndOfFrame();

    std::size_t RunningCount() const;
    void RegisterWait(RoutineRecord& record, Coro::coroutine_handle<> handle, RoutineWait kind,
                      double seconds, bool (*until)(void*), void* context);

private:
    void Resume(RoutineRecord& record, Coro::coroutine_handle<> handle);
    void Finish(RoutineRecord& record);
    void Compact();

    World& world_;
    std::vector<std::unique_ptr<RoutineRecord>> records_;
    std::uint64_t nextId_ = 1;
    int resuming_ = 0;
    bool dirty_ = false;
};

} // namespace Engine
