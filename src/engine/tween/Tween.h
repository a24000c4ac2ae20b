// Tween: a small value handle (system pointer + id) to one tween or sequence run by a World's
// TweenSystem. Tweens are made by the Do* functions (TransformTweens.h, ValueTweens.h) and by
// Sequence::Create; they start playing on their own in the next tween phase of the frame.
//
//     DoMove(transform, {0, 2, 0}, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
//     DoPunchScale(label.GetTransform(), glm::vec3(0.1f), 0.25f, 1, 1).SetTarget(label);
//     co_await DoJump(root, seatPosition, 0, 1, 0.5f).Awaiter();
//
// Design decisions:
// - The handle owns nothing. Once its tween is killed (by hand, by target, because it completed, or
//   because its target was destroyed) every call on the handle is a harmless no-op and IsActive()
//   is false. Ids carry a generation, so a recycled record does not answer to an old handle. A
//   handle must not outlive its World.
// - Settings take effect whenever they are made before the tween's first update; the start value is
//   read at that first update (after the delay), so SetRelative, SetDelay and SetEase chained right
//   after creation always apply. Loops and delay of a tween must be set before it is added to a
//   sequence; a tween inside a sequence is driven by the sequence and refuses Play, Pause, Kill,
//   Complete and Rewind of its own (a warning is logged).
// - Loops count whole plays: SetLoops(3) plays three times, -1 plays until killed. Restart jumps back
//   to the start value, Yoyo plays backwards every second loop (the ease mirrored in time),
//   Incremental moves start and end on by the change at every loop (positions, scales, euler
//   rotations and values; other tweens restart).
// - Completion: OnComplete runs when the last loop ends (never for endless tweens), then the tween
//   is killed and OnKill runs, unless SetAutoKill(false) keeps it for Restart or Rewind. OnKill runs
//   for every kill except the silent one of a destroyed target and the teardown of the World.
#pragma once

#include "engine/routines/Routine.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace Engine {

class Object;
class Transform;
class TweenSystem;

enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };

// The condition behind Tween::Awaiter: the tween completed or is gone.
struct TweenFinished {
    const TweenSystem* system;
    std::uint64_t id;
    bool operator()() const;
};

class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // A designer's curve from normalized time to progress; it is used as given, without clamping.
    Tween& SetEase(std::function<float(float)> curve);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds before the first update; only before the tween has started.
    Tween& SetDelay(float seconds);
    // True: the tween runs on unscaled time and keeps going while the time scale is 0.
    Tween& SetUpdate(bool unscaledTime);
    // The end value is an offset from the start value read at the first update.
    Tween& SetRelative(bool relative = true);
    // The object that Kill/Complete/Rewind by target find this tween under. Transform tweens start
    // with their scene object, value tweens with the object given at creation, sequences with none.
    // The tween also dies quietly when this object is destroyed.
    Tween& SetTarget(const Object& target);
    Tween& SetTarget(const Transform& target);
    // False keeps a completed tween alive (paused at its end) for Rewind or Restart.
    Tween& SetAutoKill(bool autoKill);
    Tween& OnComplete(std::function<void()> callback);
    // After every loop, the last one included.
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    std::uint64_t Id() const { return id_; }

    // complete = true first sends the tween to its end as Complete does.
    void Kill(bool complete = false);
    // Goes to the end of the last loop, runs OnComplete (not the callbacks inside a sequence) and
    // auto-kills. Endless tweens have no end: nothing happens.
    void Complete();
    // Back to the start values (the authored values read at the first update), delay included,
    // and paused. A tween that has not started yet only pauses.
    void Rewind();
    void Restart();
    void Pause();
    void Play();

    // Seconds, delay excluded; infinity for an endless tween when loops are included.
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;

    // For routines: co_await tween.Awaiter() resumes in the first frame after the tween completed
    // or was killed (conditions are checked before the tween phase of each frame).
    WaitUntil<TweenFinished> Awaiter() const { return WaitUntil<TweenFinished>(TweenFinished{system_, id_}); }

    friend bool operator==(const Tween& a, const Tween& b) {
        return a.system_ == b.system_ && a.id_ == b.id_;
    }

protected:
    friend class TweenSystem;
    Tween(TweenSystem* system, std::uint64_t id) : system_(system), id_(id) {}

    TweenSystem* system_ = nullptr;
    std::uint64_t id_ = 0;
};

} // namespace Engine
