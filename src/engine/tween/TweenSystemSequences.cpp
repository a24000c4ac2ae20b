// TweenSystem, laying out sequences (tweens, callbacks and intervals at their times).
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

// Builds the timeline of a sequence as a list of items sorted by start time, each one a child
// tween or a callback. Every edit goes through EditableSequence, because playback relies on the
// list staying unchanged once the sequence has started or has itself become a child. duration
// marks the end, where Append continues, and joinTime is the start of the tween added last, where
// Join places the next one. Intervals leave no item behind; they only move these times.
TweenRecord* TweenSystem::EditableSequence(std::uint64_t sequenceId) {
    TweenRecord* sequence = Find(sequenceId);
    if (!sequence) {
        return nullptr;
    }
    if (sequence->kind != TweenKind::Sequence) {
        Warn("Sequence: the handle is not a sequence");
        return nullptr;
    }
    if (sequence->started || sequence->parent != kNoRecord) {
        Warn("Sequence: its layout is fixed once it has started or is inside another sequence");
        return nullptr;
    }
    return sequence;
}

// upper_bound places the item behind those with the same start, so callbacks at equal times run in
// the order they were added.
void TweenSystem::InsertItem(TweenRecord& sequence, SequenceItem item) {
    const auto at =
        std::upper_bound(sequence.items.begin(), sequence.items.end(), item.start,
                         [](double start, const SequenceItem& other) { return start < other.start; });
    sequence.items.insert(at, std::move(item));
}

void TweenSystem::AddTween(std::uint64_t sequenceId, const Tween& tween, Placement placement, double atTime) {
    TweenRecord* sequence = EditableSequence(sequenceId);
    if (!sequence) {
        return;
    }
    TweenRecord* child = tween.system_ == this ? Find(tween.id_) : nullptr;
    if (!child || child == sequence) {
        Warn("Sequence: the tween to add is not a living tween of this World");
        return;
    }
    if (child->parent != kNoRecord || child->started) {
        Warn("Sequence: a tween that has started or belongs to a sequence cannot be added");
        return;
    }
    // A negative loop count would give a negative length below.
    if (child->loops < 0) {
        Warn("Sequence: an endless tween plays once inside a sequence");
        child->loops = 1;
    }
    // The child's delay and loops are part of its slot: a delay of 0.5 and 2 loops of 1 second
    // take 2.5 seconds.
    const double length = child->delay + child->duration * child->loops;
    double start = 0;
    switch (placement) {
    case Placement::Append:
        start = sequence->duration;
        break;
    case Placement::Join:
        start = sequence->joinTime;
        break;
    case Placement::Insert:
        start = std::max(0.0, atTime);
        break;
    case Placement::Prepend:
        // Everything already laid out moves back: prepending 1 second to a 2 second sequence puts
        // its first item at 1 and its end at 3.
        for (SequenceItem& item : sequence->items) {
            item.start += length;
        }
        sequence->duration += length;
        break;
    }
    sequence->duration = std::max(sequence->duration, start + length);
    sequence->joinTime = start;
    child->parent = IndexOf(sequenceId);
    needsCompact_ = true; // the child leaves the top-level list
    // InsertItem would put a child of zero length behind items that also start at 0; a prepended
    // tween has to come first.
    if (placement == Placement::Prepend) {
        sequence->items.insert(sequence->items.begin(), SequenceItem{start, length, IndexOf(tween.id_), {}});
    } else {
        InsertItem(*sequence, SequenceItem{start, length, IndexOf(tween.id_), {}});
    }
}

void TweenSystem::AddCallback(std::uint64_t sequenceId, std::function<void()> callback, double atTime) {
    TweenRecord* sequence = EditableSequence(sequenceId);
    if (!sequence) {
        return;
    }
    // A negative time means the current end. A later time stretches the sequence: a callback at 5
    // makes a 3 second sequence last 5.
    const double start = atTime < 0 ? sequence->duration : atTime;
    sequence->duration = std::max(sequence->duration, start);
    InsertItem(*sequence, SequenceItem{start, 0.0, kNoRecord, std::move(callback)});
}

void TweenSystem::AddInterval(std::uint64_t sequenceId, double seconds, bool prepend) {
    TweenRecord* sequence = EditableSequence(sequenceId);
    // Written as a negation so that NaN is refused too.
    if (!sequence || !(seconds > 0)) {
        return;
    }
    if (prepend) {
        for (SequenceItem& item : sequence->items) {
            item.start += seconds;
        }
        // joinTime moves along with the tween it refers to. An appended interval leaves it alone,
        // so Join still lines up with the last tween.
        sequence->joinTime += seconds;
    }
    sequence->duration += seconds;
}

} // namespace Engine
