// TweenSystem, operations on tweens by handle and by target (kill, complete, rewind, pause, play).
#include "engine/tween/TweenSystem.h"

#include <algorithm>

namespace Engine {

using Detail::kNoRecord;
using Detail::RotateEnd;
using Detail::SequenceItem;
using Detail::TweenKind;
using Detail::TweenRecord;
using Detail::TweenSpace;
using Detail::ValueAccess;

// Carries out commands on single tweens and, through ForTarget, on the top-level tweens of one
// object. Complete and Rewind jump with MoveTo and play off, so loop and timeline callbacks are
// skipped, while busy blocks nested jumps. Setters and callbacks may kill the tween on the way, so
// each step that can run them is followed by a check against a RootRef taken beforehand. That is
// why a kill with completion releases the record only if completing has not already done so.
void TweenSystem::KillTween(std::uint32_t index, bool complete) {
    const RootRef root = RootOf(index);
    if (complete) {
        CompleteTween(index);
    }
    if (Alive(root)) {
        Release(index, true);
    }
}

void TweenSystem::CompleteTween(std::uint32_t index) {
    TweenRecord& record = At(index);
    // An endless tween has no end to jump to, so it is left as it is; KillTween with completion
    // then simply kills it.
    if (record.loops < 0 || record.complete) {
        return;
    }
    if (record.busy) {
        Warn("Complete of a tween from its own callback is ignored");
        return;
    }
    const RootRef root = RootOf(index);
    // A tween still waiting in its delay has no start values yet, and MoveTo needs them.
    if (!record.started) {
        if (TargetGone(record)) {
            Release(index, false);
            return;
        }
        Startup(record);
    }
    record.delayElapsed = record.delay;
    record.busy = true;
    // On false the record is already dead, and MarkDead has cleared busy.
    if (!MoveTo(record, FullDuration(record), false, root)) {
        return;
    }
    record.busy = false;
    if (record.onComplete && !Invoke(record.onComplete, root)) {
        return;
    }
    // onComplete runs with busy off and may rewind the tween. That clears complete, and the tween
    // is then kept instead of released.
    if (record.complete && record.autoKill) {
        Release(index, true);
    }
}

void TweenSystem::RewindTween(std::uint32_t index) {
    TweenRecord& record = At(index);
    if (record.busy) {
        Warn("Rewind of a tween from its own callback is ignored");
        return;
    }
    // A rewound tween stays paused until it is played again, and its delay then runs from the
    // beginning.
    record.playing = false;
    record.delayElapsed = 0;
    if (!record.started) {
        return;
    }
    const RootRef root = RootOf(index);
    record.busy = true;
    if (!MoveTo(record, 0.0, false, root)) {
        return;
    }
    record.busy = false;
    // MoveTo marks a tween of zero duration complete even on the way to 0, so the flag is cleared
    // afterwards. With fresh set, a sequence runs its callbacks at time 0 again when replayed.
    record.complete = false;
    record.fresh = true;
}

template <class Op> int TweenSystem::ForTarget(const Object& target, Op op) {
    int count = 0;
    // The size is fixed up front so that tweens created by callbacks are not touched. Killed ones
    // keep their slot until Compact, so the positions hold during the loop.
    const std::size_t size = active_.size();
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint32_t index = active_[i];
        const TweenRecord& record = At(index);
        if (record.alive && record.parent == kNoRecord && record.target == &target) {
            op(index);
            ++count;
        }
    }
    return count;
}

int TweenSystem::Kill(const Object& target, bool complete) {
    return ForTarget(target, [&](std::uint32_t index) { KillTween(index, complete); });
}
int TweenSystem::Complete(const Object& target) {
    return ForTarget(target, [&](std::uint32_t index) { CompleteTween(index); });
}
int TweenSystem::Rewind(const Object& target) {
    return ForTarget(target, [&](std::uint32_t index) { RewindTween(index); });
}
int TweenSystem::Pause(const Object& target) {
    return ForTarget(target, [&](std::uint32_t index) { At(index).playing = false; });
}
int TweenSystem::Play(const Object& target) {
    return ForTarget(target, [&](std::uint32_t index) { At(index).playing = true; });
}
int TweenSystem::Kill(const Transform& target, bool complete) {
    return Kill(target.GetSceneObject(), complete);
}
int TweenSystem::Complete(const Transform& target) {
    return Complete(target.GetSceneObject());
}
int TweenSystem::Rewind(const Transform& target) {
    return Rewind(target.GetSceneObject());
}
int TweenSystem::Pause(const Transform& target) {
    return Pause(target.GetSceneObject());
}
int TweenSystem::Play(const Transform& target) {
    return Play(target.GetSceneObject());
}

// Paused tweens count as well, and so do finished ones that are kept alive.
bool TweenSystem::IsTweening(const Object& target) const {
    return std::any_of(active_.begin(), active_.end(), [&](std::uint32_t index) {
        const TweenRecord& record = At(index);
        return record.alive && record.parent == kNoRecord && record.target == &target;
    });
}

int TweenSystem::KillAll(bool complete) {
    int count = 0;
    const std::size_t size = active_.size();
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint32_t index = active_[i];
        const TweenRecord& record = At(index);
        if (record.alive && record.parent == kNoRecord) {
            KillTween(index, complete);
            ++count;
        }
    }
    return count;
}

} // namespace Engine
