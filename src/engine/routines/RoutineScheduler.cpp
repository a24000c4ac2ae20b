/*
 * Drives coroutines from first step to destruction, with one heap record for each started routine.
 * Start runs the body until it suspends; an awaited wait reaches RegisterWait, which notes in the
 * record what to wait for, and the two frame passes later hand the stored handle to Resume. Finish
 * destroys the coroutine, and Compact then drops its record. Routine bodies can start and stop
 * routines while a pass is looping over records_, so resuming_ holds back the removal of records
 * until the outermost pass or resume is over.
 */
#include "engine/routines/RoutineScheduler.h"

#include "engine/World.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"

#include <stdexcept>

namespace Engine {

namespace Detail {
void RegisterWait(Routine::Handle handle, RoutineWait kind, double seconds, bool (*until)(void*),
                  void* context) {
    // A nested routine gets its record from the awaiting one in Routine::await_suspend, so a whole
    // chain shares the record of its root.
    RoutineRecord* record = handle.promise().record;
    if (!record) {
        throw std::logic_error("a routine waited without being started on a component");
    }
    record->scheduler->RegisterWait(*record, handle, kind, seconds, until, context);
}
} // namespace Detail

RoutineScheduler::~RoutineScheduler() {
    for (auto& record : records_) {
        // Nested routines are owned by the frames that await them, so destroying the root frees
        // the chain.
        if (record->root) {
            record->root.destroy();
        }
    }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle root = routine.Release();
    if (!root) {
        return {};
    }
    auto record = std::make_unique<RoutineRecord>();
    record->id = nextId_++;
    record->scheduler = this;
    record->owner = &owner;
    record->root = root;
    // Must precede Resume, because the first wait looks the record up through the promise.
    root.promise().record = record.get();
    RoutineRecord& ref = *record;
    records_.push_back(std::move(record));
    ++owner.routineCount_;
    Resume(ref, root);
    return ref.stopped ? RoutineHandle{} : RoutineHandle{ref.id};
}

void RoutineScheduler::RegisterWait(RoutineRecord& record, Coro::coroutine_handle<> handle, RoutineWait kind,
                                    double seconds, bool (*until)(void*), void* context) {
    record.resume = handle;
    record.wait = kind;
    record.waitFrame = world_.GetTime().FrameCount();
    record.until = until;
    record.untilContext = context;
    if (kind == RoutineWait::ScaledSeconds) {
        // The deadline is fixed here on the chosen clock: 0.5 seconds begun at 10.0 wakes at the
        // first pass that sees 10.5 or more.
        record.wakeTime = world_.GetTime().TimeSinceStart() + seconds;
    } else if (kind == RoutineWait::RealSeconds) {
        record.wakeTime = world_.GetTime().UnscaledTimeSinceStart() + seconds;
    }
}

void RoutineScheduler::Resume(RoutineRecord& record, Coro::coroutine_handle<> handle) {
    // Cleared before resuming, since the body may register its next wait during the call and a
    // later reset would wipe it.
    record.wait = RoutineWait::None;
    record.running = true;
    // A depth rather than a flag: a routine that starts another one nests a second Resume inside
    // this one.
    ++resuming_;
    handle.resume();
    --resuming_;
    record.running = false;
    // The handle may belong to a nested routine, so the end is judged by the root, where an
    // uncaught nested error also arrives.
    if (record.root.done()) {
        if (auto error = record.root.promise().exception) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                LogError(std::string("A routine stopped with an error: ") + e.what(), record.owner);
            } catch (...) {
                LogError("A routine stopped with an unknown error", record.owner);
            }
        }
        Finish(record);
    } else if (record.stopped) {
        Finish(record);
    }
}

void RoutineScheduler::Finish(RoutineRecord& record) {
    // A coroutine must not be destroyed while it executes. The stop is only marked, and Resume
    // calls Finish again once control is back.
    if (record.running) {
        record.stopped = true; // destroyed once it has suspended
        return;
    }
    if (record.root) {
        record.root.destroy();
        record.root = nullptr;
        --record.owner->routineCount_;
    }
    record.stopped = true;
    dirty_ = true;
    if (resuming_ == 0) {
        Compact();
    }
}

// Ids start at 1, so an empty handle matches nothing, and neither does one whose routine has
// ended.
void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& record : records_) {
        if (record->id == handle.id && !record->stopped) {
            Finish(*record);
            return;
        }
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    if (owner.routineCount_ == 0) {
        return;
    }
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (records_[i]->owner == &owner && !records_[i]->stopped) {
            Finish(*records_[i]);
        }
    }
}

void RoutineScheduler::ResumeFrameWaits() {
    const std::int64_t frame = world_.GetTime().FrameCount();
    const double scaled = world_.GetTime().TimeSinceStart();
    const double unscaled = world_.GetTime().UnscaledTimeSinceStart();
    ++resuming_;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        RoutineRecord& record = *records_[i];
        // A wait begun in frame 7 is skipped in frame 7 and first considered in frame 8. This also
        // passes over routines started during this loop.
        if (record.stopped || record.waitFrame >= frame) {
            continue;
        }
        bool wake = false;
        switch (record.wait) {
        case RoutineWait::NextFrame:
            wake = true;
            break;
        case RoutineWait::ScaledSeconds:
            wake = scaled >= record.wakeTime;
            break;
        case RoutineWait::RealSeconds:
            wake = unscaled >= record.wakeTime;
            break;
        case RoutineWait::Until:
            wake = record.until(record.untilContext);
            break;
        case RoutineWait::None:
        case RoutineWait::EndOfFrame:
            break;
        }
        if (wake && !record.stopped) {
            Resume(record, record.resume);
        }
    }
    --resuming_;
    if (dirty_) {
        Compact();
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    const std::int64_t frame = world_.GetTime().FrameCount();
    ++resuming_;
    // Routines started from here on wait for the end of the next frame.
    const std::size_t count = records_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineRecord& record = *records_[i];
        // Unlike the frame waits, a wait begun in this same frame qualifies.
        if (!record.stopped && record.wait == RoutineWait::EndOfFrame && record.waitFrame <= frame) {
            Resume(record, record.resume);
        }
    }
    --resuming_;
    if (dirty_) {
        Compact();
    }
}

void RoutineScheduler::Compact() {
    std::erase_if(records_, [](const std::unique_ptr<RoutineRecord>& record) {
        // A routine stopped while running still has its root, and its record must outlive that
        // run.
        return record->stopped && !record->root;
    });
    dirty_ = false;
}

std::size_t RoutineScheduler::RunningCount() const {
    std::size_t count = 0;
    for (const auto& record : records_) {
        count += record->stopped ? 0 : 1;
    }
    return count;
}

} // namespace Engine
