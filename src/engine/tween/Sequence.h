// Sequence: a tween made of other tweens, intervals and callbacks laid out on one timeline.
//
//     Sequence::Create(world)
//         .Append(DoJump(root, seat, 0, 1, 0.5f))
//         .Join(DoRotateQuaternion(root, seatRotation, 0.3f))
//         .AppendInterval(1)
//         .AppendCallback([&] { ... })
//         .SetLoops(-1);
//
// Design decisions:
// - Layout: Append places at the current end of the timeline, Join at the start of the item placed
//   last, Insert at a given time, Prepend before everything (the rest moves later). A tween's length
//   on the timeline is delay + duration × loops, read when it is added; an endless tween is added
//   with one loop (a warning is logged).
// - The sequence drives its tweens: they leave the TweenSystem's own list, ignore their time mode
//   and play state, and read their start values when the timeline first reaches them. When the
//   timeline moves back (a restart loop, Rewind) the tweens it passes are set back to their start
//   values, the latest first, so tweens that follow each other on one property unwind correctly.
// - Callbacks on the timeline run when playing time passes them, in either direction of a yoyo
//   loop; Complete and Rewind do not run them. A tween inside runs its own OnComplete each time the
//   timeline plays it to its end.
// - Layout is fixed once the sequence has started; adding then is refused with a warning.
// - If any tween inside loses its target, the whole sequence dies quietly.
#pragma once

#include "engine/tween/Tween.h"

#include <functional>

namespace Engine {

class World;

class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create(World& world);

    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);
    Sequence& Insert(float atTime, Tween tween);
    Sequence& Prepend(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

private:
    friend class TweenSystem;
    Sequence(TweenSystem* system, std::uint64_t id) : Tween(system, id) {}
};

} // namespace Engine
