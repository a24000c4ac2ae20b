// TweenSystem: owns and steps every tween and sequence of one World, in the Tweens phase of the
// frame (after Update and the routines, before navigation and LateUpdate). Reach it with
// world.GetSystem<TweenSystem>(); the Do* functions find it from their target.
//
// Design decisions:
// - A pool of records in fixed-size chunks: records never move, so a callback may create tweens
//   while others are being stepped, and a running tween allocates nothing per frame. Freed records
//   are recycled at the next frame boundary, never while a callback of theirs may be running.
// - Tweens are stepped in creation order; a tween created during the tween phase (from a callback)
//   is first stepped in the next frame. Tweens created before the phase get that frame's time.
// - Time: each tween takes the frame's scaled time, or the unscaled time after SetUpdate(true), so a
//   time scale of 0 freezes only the scaled ones. Elapsed time is summed in double precision, and a
//   tween within kTimeEpsilon of a loop end counts as there (float frame times such as 1/60 do not
//   add up exactly).
// - Targets: every tween watches its target (and, for transform tweens, the transform's scene
//   object). Once one is destroyed the tween is killed without another write and without callbacks.
// - By-target operations (Kill, Complete, Rewind, Pause, Play) act on the top-level tweens and
//   sequences whose target is the given object; a tween inside a sequence belongs to the sequence.
//   Transform overloads mean the transform's scene object.
// - Re-entrancy: callbacks may create, kill, pause and play tweens freely. Complete, Rewind and
//   Restart of a tween whose own callbacks are running are refused with a warning.
#pragma once

#include "engine/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRecord.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class TweenSystem final : public IWorldSystem {
public:
    // Loop ends closer than this (seconds) count as reached.
    static constexpr double kTimeEpsilon = 1e-6;

    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    SystemPhase Phase() const override { return SystemPhase::Tweens; }
    void Step(World& world) override;

    // The system of the World of a scene object or component; of the current World for other
    // objects or none. Throws std::logic_error when there is no World at all.
    static TweenSystem& Of(const Object* context);
    static TweenSystem& Of(const Transform& transform);

    Sequence CreateSequence();

    // Each returns how many top-level tweens it acted on.
    int Kill(const Object& target, bool complete = false);
    int Complete(const Object& target);
    int Rewind(const Object& target);
    int Pause(const Object& target);
    int Play(const Object& target);
    int Kill(const Transform& target, bool complete = false);
    int Complete(const Transform& target);
    int Rewind(const Transform& target);
    int Pause(const Transform& target);
    int Play(const Transform& target);
    bool IsTweening(const Object& target) const;
    int KillAll(bool complete = false);
    // Living tweens, the ones inside sequences included.
    std::size_t Count() const { return aliveCount_; }
    World& GetWorld() const { return world_; }

    // For the Do* builders: a fresh record of the given kind, playing, with its guard and target
    // set to `owner`. Fill in its values before the next tween phase.
    struct Created {
        Tween tween;
        Detail::TweenRecord& record;
    };
    Created Create(Detail::TweenKind kind, float duration, const Object* owner);

private:
    friend class Tween;
    friend class Sequence;
    friend struct TweenFinished;

    static constexpr std::uint32_t kChunkSize = 64;

    struct RootRef {
        std::uint32_t index;
        std::uint32_t generation;
    };

    Detail::TweenRecord& At(std::uint32_t index) const {
        return chunks_[index / kChunkSize][index % kChunkSize];
    }
    Detail::TweenRecord* Find(std::uint64_t id) const;
    Detail::TweenRecord* FindRoot(std::uint64_t id, std::string_view operation) const;
    static std::uint64_t IdOf(std::uint32_t index, const Detail::TweenRecord& record) {
        return (static_cast<std::uint64_t>(record.generation) << 32) | index;
    }
    static std::uint32_t IndexOf(std::uint64_t id) { return static_cast<std::uint32_t>(id & 0xffff'ffffu); }
    RootRef RootOf(std::uint32_t index) const { return RootRef{index, At(index).generation}; }
    bool Alive(RootRef root) const { return At(root.index).generation == root.generation; }

    enum class Placement { Append, Join, Insert, Prepend };

    // Handle operations.
    bool IsPlaying(std::uint64_t id) const;
    void KillTween(std::uint32_t index, bool complete);
    void CompleteTween(std::uint32_t index);
    void RewindTween(std::uint32_t index);
    void AddTween(std::uint64_t sequenceId, const Tween& tween, Placement placement, double atTime);
    void AddCallback(std::uint64_t sequenceId, std::function<void()> callback, double atTime);
    void AddInterval(std::uint64_t sequenceId, double seconds, bool prepend);
    Detail::TweenRecord* EditableSequence(std::uint64_t sequenceId);
    static void InsertItem(Detail::TweenRecord& sequence, Detail::SequenceItem item);

    // Playback.
    void Advance(std::uint32_t index, double deltaTime);
    bool MoveTo(Detail::TweenRecord& record, double total, bool play, RootRef root);
    bool ShowLoop(Detail::TweenRecord& record, int loop, double position, bool play, RootRef root);
    std::pair<int, double> Split(const Detail::TweenRecord& record, double total) const;
    static double Effective(const Detail::TweenRecord& record, int loop, double position);
    bool MoveTimeline(Detail::TweenRecord& sequence, double from, double to, bool play, bool includeFrom,
                      RootRef root);
    bool MoveChild(Detail::TweenRecord& child, double local, bool play, RootRef root);
    bool Write(Detail::TweenRecord& record, int loop, double time, RootRef root);
    bool Invoke(const std::function<void()>& callback, RootRef root);
    void Startup(Detail::TweenRecord& record);
    bool TargetGone(const Detail::TweenRecord& record) const;
    static double FullDuration(const Detail::TweenRecord& record);

    // Life of records.
    void Release(std::uint32_t index, bool callbacks);
    void MarkDead(std::uint32_t index);
    void RunKillCallbacks(const Detail::TweenRecord& record);
    void Compact();
    template <class Op> int ForTarget(const Object& target, Op op);
    void Warn(std::string_view message) const;

    World& world_;
    std::vector<std::unique_ptr<Detail::TweenRecord[]>> chunks_;
    std::uint32_t recordCount_ = 0;
    std::vector<std::uint32_t> active_;      // top-level tweens in creation order
    std::vector<std::uint32_t> free_;        // reusable now
    std::vector<std::uint32_t> pendingFree_; // reusable after the next frame boundary
    std::size_t aliveCount_ = 0;
    std::uint64_t nextSeed_ = 0x7ee7'5eed'0000'0001ULL;
    bool needsCompact_ = false;
};

} // namespace Engine
