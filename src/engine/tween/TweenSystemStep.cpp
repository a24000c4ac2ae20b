// TweenSystem, the frame step: advancing records, loops and sequence timelines.
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <limits>

namespace Engine {

using Detail::kNoRecord;
using Detail::RotateEnd;
using Detail::SequenceItem;
using Detail::TweenKind;
using Detail::TweenRecord;
using Detail::TweenSpace;
using Detail::ValueAccess;

// Moves each playing top-level tween forward by one frame. Advance uses up the delay and passes a
// new total time to MoveTo, which finds the loop and shows it through ShowLoop; plain tweens end
// in Write, while sequences go through MoveTimeline and MoveChild, which calls MoveTo again for
// the child. The RootRef of the top-level tween travels along the whole way. A false result means
// that this root has died, and each caller must return at once without changing the record
// further.
void TweenSystem::Step(World& world) {
    if (needsCompact_) {
        Compact();
    }
    const Time& time = world.GetTime();
    const double scaled = time.DeltaTime();
    const double unscaled = time.UnscaledDeltaTime();
    // Tweens created from callbacks below are appended and wait for the next frame.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = active_[i];
        TweenRecord& record = At(index);
        if (!record.alive || record.parent != kNoRecord) {
            continue;
        }
        // Checked before the playing flag, so paused tweens of destroyed targets are released as
        // well.
        if (TargetGone(record)) {
            Release(index, false);
            continue;
        }
        if (record.playing && !record.complete) {
            Advance(index, record.unscaled ? unscaled : scaled);
        }
    }
    // Recycles what died during this step; the call at the top handles kills and sequence building
    // since the last one.
    if (needsCompact_) {
        Compact();
    }
}

void TweenSystem::Advance(std::uint32_t index, double deltaTime) {
    TweenRecord& record = At(index);
    const RootRef root = RootOf(index);
    if (record.delayElapsed < record.delay) {
        record.delayElapsed += deltaTime;
        if (record.delayElapsed < record.delay) {
            return;
        }
        // The part of the frame beyond the delay already counts as playing time: with a delay of
        // 0.5, 0.4 elapsed and a frame of 0.25, the tween starts at 0.15.
        deltaTime = record.delayElapsed - record.delay;
        record.delayElapsed = record.delay;
    }
    if (!record.started) {
        Startup(record);
    }
    record.busy = true;
    if (!MoveTo(record, record.elapsed + deltaTime, true, root)) {
        return;
    }
    record.busy = false;
    if (!record.complete) {
        return;
    }
    if (record.onComplete && !Invoke(record.onComplete, root)) {
        return;
    }
    // onComplete may have rewound the tween, which clears complete and so keeps it from being
    // released.
    if (record.complete && record.autoKill) {
        Release(index, true);
    }
}

double TweenSystem::FullDuration(const TweenRecord& record) {
    if (record.loops < 0) {
        // An endless tween of zero length gets 0, so the total stays at 0 rather than growing
        // without limit.
        return record.duration > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return record.duration * record.loops;
}

// Turns a total time into a loop index and a position in that loop. With a duration of 2 and 3
// loops, 5 gives loop 2 at 1. An inner boundary belongs to the next loop, so 2 gives loop 1 at 0,
// but the very end, 6, stays in loop 2 at 2. The duration must be above 0, which MoveTo ensures by
// handling other tweens first.
std::pair<int, double> TweenSystem::Split(const TweenRecord& record, double total) const {
    if (record.loops >= 0 && total >= FullDuration(record)) {
        return {std::max(0, record.loops - 1), record.duration};
    }
    const double loops = std::floor((total + kTimeEpsilon) / record.duration);
    int loop = static_cast<int>(std::min(loops, static_cast<double>(std::numeric_limits<int>::max() - 1)));
    if (record.loops >= 0) {
        loop = std::min(loop, record.loops - 1);
    }
    // The epsilon can pick a loop that starts slightly after total; the clamp turns the tiny
    // negative position into 0.
    return {loop, std::clamp(total - loop * record.duration, 0.0, record.duration)};
}

double TweenSystem::Effective(const TweenRecord& record, int loop, double position) {
    // Odd yoyo loops run backwards: with a duration of 2, position 0.5 of loop 1 shows the time
    // 1.5.
    return record.loopType == LoopType::Yoyo && loop % 2 == 1 ? record.duration - position : position;
}

// Brings a record to an absolute time, delay excluded, and keeps loop, position, elapsed and
// complete in step with what is shown. With play off no timeline, loop or completion callbacks
// run, though value setters still do. Returns false once the root has died.
bool TweenSystem::MoveTo(TweenRecord& record, double total, bool play, RootRef root) {
    const double full = FullDuration(record);
    total = std::clamp(total, 0.0, full);
    if (full - total <= kTimeEpsilon) {
        total = full;
    }

    if (record.duration <= 0) {
        // Nothing to interpolate: the tween shows its end state at once.
        const int loop = std::max(0, record.loops - 1);
        if (!ShowLoop(record, loop, 0.0, play, root)) {
            return false;
        }
        // However many loops are set, a tween of zero length finishes in one go with a single
        // onStepComplete; an endless one never becomes complete.
        record.loop = loop;
        if (record.loops >= 0 && !record.complete) {
            record.complete = true;
            if (play && record.onStepComplete && !Invoke(record.onStepComplete, root)) {
                return false;
            }
        }
        return true;
    }

    if (total < record.elapsed) {
        // Backwards (Rewind, or a sequence unwinding): straight to the target, without callbacks.
        const auto [loop, position] = Split(record, total);
        const double time = Effective(record, loop, position);
        const bool alive = record.kind == TweenKind::Sequence
                               ? MoveTimeline(record, record.timeline, time, false, false, root)
                               : Write(record, loop, time, root);
        if (!alive) {
            return false;
        }
        record.loop = loop;
        record.position = position;
        record.elapsed = total;
        record.complete = false;
        // Back at 0 a sequence counts as not yet entered, so callbacks placed at its very start
        // run again.
        record.fresh = total == 0;
        return true;
    }

    // Forwards. Most frames stay inside the current loop: no division needed to find it.
    const double inLoop = record.position + (total - record.elapsed);
    if (total < full && inLoop + kTimeEpsilon < record.duration) {
        if (!ShowLoop(record, record.loop, inLoop, play, root)) {
            return false;
        }
        record.position = inLoop;
        record.elapsed = total;
        return true;
    }
    // Past a loop end: one loop end at a time, so every loop's callbacks run.
    while (true) {
        // With a duration of 1, going from 0.9 to 2.3 shows the end of loop 0, then the end of
        // loop 1, each followed by onStepComplete, and finally loop 2 at 0.3.
        const auto [loop, position] = Split(record, total);
        if (loop == record.loop) {
            if (!ShowLoop(record, loop, position, play, root)) {
                return false;
            }
            record.position = position;
            record.elapsed = total;
            break;
        }
        if (!ShowLoop(record, record.loop, record.duration, play, root)) {
            return false;
        }
        // The record already stands at the start of the next loop when the callback runs. elapsed
        // is computed from the loop count, so rounding does not build up over loops.
        record.loop += 1;
        record.position = 0;
        record.elapsed = record.loop * record.duration;
        record.fresh = true;
        if (play && record.onStepComplete && !Invoke(record.onStepComplete, root)) {
            return false;
        }
    }
    if (total >= full && !record.complete) {
        record.complete = true;
        if (play && record.onStepComplete && !Invoke(record.onStepComplete, root)) {
            return false;
        }
    }
    return true;
}

bool TweenSystem::ShowLoop(TweenRecord& record, int loop, double position, bool play, RootRef root) {
    const double time = Effective(record, loop, position);
    if (record.kind != TweenKind::Sequence) {
        record.fresh = false;
        return Write(record, loop, time, root);
    }
    bool includeFrom = false;
    if (record.fresh) {
        const bool yoyo = record.loopType == LoopType::Yoyo;
        // A restarting loop unwinds the timeline to its start first; a yoyo turns where it stands.
        if (loop > 0 && !yoyo && !MoveTimeline(record, record.timeline, 0.0, false, false, root)) {
            return false;
        }
        // Callbacks exactly at the starting point are due only when the timeline is entered from
        // outside. At a yoyo turn the previous loop has already run them, and including them would
        // run them twice.
        includeFrom = loop == 0 || !yoyo;
        record.fresh = false;
    }
    return MoveTimeline(record, record.timeline, time, play, includeFrom, root);
}

bool TweenSystem::MoveTimeline(TweenRecord& sequence, double from, double to, bool play, bool includeFrom,
                               RootRef root) {
    // The items vector cannot change here: a started sequence refuses additions, and records are
    // cleared only between frames.
    const std::size_t count = sequence.items.size();
    if (to >= from) {
        for (std::size_t i = 0; i < count; ++i) {
            const SequenceItem& item = sequence.items[i];
            if (item.start > to) {
                break; // items are sorted by start
            }
            if (item.index == kNoRecord) {
                // Moving forward covers the times after from up to and including to, and moving
                // backward those from to up to but excluding from. A callback at 1.0 therefore
                // runs in the step from 0.9 to 1.0 and not again in the step from 1.0 to 1.1.
                const bool passed = item.start > from || (includeFrom && item.start == from);
                if (play && passed && item.callback && !Invoke(item.callback, root)) {
                    return false;
                }
                continue;
            }
            if (!MoveChild(At(item.index), std::min(to - item.start, item.length), play, root)) {
                return false;
            }
        }
    } else {
        // Backwards the latest items go first, so the earliest start values are written last.
        for (std::size_t i = count; i-- > 0;) {
            const SequenceItem& item = sequence.items[i];
            if (item.index == kNoRecord) {
                const bool passed = item.start >= to && item.start < from;
                if (play && passed && item.callback && !Invoke(item.callback, root)) {
                    return false;
                }
                continue;
            }
            TweenRecord& child = At(item.index);
            // A child that never started has written nothing that needs undoing, and starting it
            // now would only read its start values too early.
            if (!child.started) {
                child.delayElapsed = std::clamp(to - item.start, 0.0, child.delay);
                continue;
            }
            if (!MoveChild(child, std::clamp(to - item.start, 0.0, item.length), play, root)) {
                return false;
            }
        }
    }
    sequence.timeline = to;
    return true;
}

// Brings a child to a time measured from the start of its slot, its own delay included: with a
// delay of 0.5, a local time of 0.8 plays it at 0.3. The child's own playing, unscaled and
// autoKill settings are not consulted, as the sequence alone drives it.
bool TweenSystem::MoveChild(TweenRecord& child, double local, bool play, RootRef root) {
    const double delay = child.delay;
    if (child.started && (local == child.delayElapsed + child.elapsed ||
                          (child.complete && local >= delay + FullDuration(child)))) {
        return true; // already there (a finished tween is not written again every frame)
    }
    if (!child.started) {
        if (local < delay) {
            child.delayElapsed = local;
            return true;
        }
        // One lost target ends the whole sequence, not just this child.
        if (TargetGone(child)) {
            Release(root.index, false);
            return false;
        }
        Startup(child);
    }
    child.delayElapsed = std::min(local, delay);
    const bool wasComplete = child.complete;
    if (!MoveTo(child, std::max(0.0, local - delay), play, root)) {
        return false;
    }
    // wasComplete limits onComplete to the step in which the child finishes.
    if (play && child.complete && !wasComplete && child.onComplete) {
        return Invoke(child.onComplete, root);
    }
    return true;
}

// Runs a callback and reports whether the root outlived it. A callback may even kill its own
// tween, because the record holding the function is not cleared before Compact.
bool TweenSystem::Invoke(const std::function<void()>& callback, RootRef root) {
    callback();
    return Alive(root);
}

} // namespace Engine
