#include "engine/tween/TweenSystem.h"

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace Engine {

using Detail::kNoRecord;
using Detail::RotateEnd;
using Detail::SequenceItem;
using Detail::TweenKind;
using Detail::TweenRecord;
using Detail::TweenSpace;
using Detail::ValueAccess;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

glm::vec4 QuatToVec4(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat Vec4ToQuat(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}

glm::vec3 ReadPosition(const Transform& transform, TweenSpace space) {
    return space == TweenSpace::World ? transform.Position() : transform.LocalPosition();
}
void WritePosition(Transform& transform, TweenSpace space, const glm::vec3& position) {
    if (space == TweenSpace::World) {
        transform.SetPosition(position);
    } else {
        transform.SetLocalPosition(position);
    }
}
glm::quat ReadRotation(const Transform& transform, TweenSpace space) {
    return space == TweenSpace::World ? transform.Rotation() : transform.LocalRotation();
}
void WriteRotation(Transform& transform, TweenSpace space, const glm::quat& rotation) {
    if (space == TweenSpace::World) {
        transform.SetRotation(rotation);
    } else {
        transform.SetLocalRotation(rotation);
    }
}

// The swing of a punch at progress e, as a multiple of the punch: 0 -> 1 -> -elasticity × a2 -> a3
// -> ... -> 0 over `segments` equal parts, the amplitudes a_i falling linearly to the last swing.
// Each part is eased in and out, so the motion turns smoothly at every extreme.
float PunchSwing(int segments, float elasticity, float e) {
    if (e <= 0.0f || e >= 1.0f) {
        return 0.0f;
    }
    const auto waypoint = [&](int i) {
        if (i <= 0 || i >= segments) {
            return 0.0f;
        }
        const float amplitude = static_cast<float>(segments - i) / static_cast<float>(segments - 1);
        return i % 2 == 1 ? amplitude : -elasticity * amplitude;
    };
    const float x = e * static_cast<float>(segments);
    const int part = std::min(static_cast<int>(x), segments - 1);
    const float u = 0.5f - 0.5f * std::cos(kPi * (x - static_cast<float>(part)));
    const float a = waypoint(part);
    return a + (waypoint(part + 1) - a) * u;
}

std::uint64_t Mix64(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Waypoint i of a shake: a pseudo-random direction drawn from the seed, fading out towards the end.
glm::vec3 ShakeWaypoint(const TweenRecord& record, int i) {
    if (i <= 0 || i >= record.count) {
        return glm::vec3(0.0f);
    }
    const std::uint64_t h = Mix64(record.seed + static_cast<std::uint64_t>(i) * 0x9e3779b97f4a7c15ULL);
    constexpr std::uint64_t kMask = (1u << 21) - 1;
    const auto unit = [](std::uint64_t bits) {
        return static_cast<float>(bits) / static_cast<float>(kMask) * 2 - 1;
    };
    glm::vec3 direction(unit(h & kMask), unit((h >> 21) & kMask), unit((h >> 42) & kMask));
    const float length = glm::length(direction);
    direction = length < 1e-3f ? glm::vec3(1, 0, 0) : direction / length;
    const float amplitude =
        record.fadeOut ? static_cast<float>(record.count - i) / static_cast<float>(record.count - 1) : 1.0f;
    return direction * amplitude * glm::vec3(record.end);
}

glm::vec3 ShakeOffset(const TweenRecord& record, float e) {
    if (e <= 0.0f || e >= 1.0f) {
        return glm::vec3(0.0f);
    }
    const float x = e * static_cast<float>(record.count);
    const int part = std::min(static_cast<int>(x), record.count - 1);
    const float u = 0.5f - 0.5f * std::cos(kPi * (x - static_cast<float>(part)));
    const glm::vec3 a = ShakeWaypoint(record, part);
    return a + (ShakeWaypoint(record, part + 1) - a) * u;
}

template <class T> void ReadValue(TweenRecord& record) {
    if (auto* access = std::get_if<ValueAccess<T>>(&record.access); access && access->get) {
        record.start = Detail::ToVec4(access->get());
    }
}

template <class T> void WriteValue(TweenRecord& record, const glm::vec4& value) {
    if (auto* access = std::get_if<ValueAccess<T>>(&record.access); access && access->set) {
        access->set(Detail::FromVec4<T>(value));
    }
}

} // namespace

TweenSystem::TweenSystem(World& world) : world_(world) {}

// Records die with their functions unrun: the World is going away and so are the targets.
TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Of(const Object* context) {
    if (const auto* sceneObject = dynamic_cast<const SceneObject*>(context)) {
        return sceneObject->GetWorld().GetSystem<TweenSystem>();
    }
    if (const auto* component = dynamic_cast<const Component*>(context)) {
        return component->GetWorld().GetSystem<TweenSystem>();
    }
    World* world = World::Current();
    if (!world) {
        throw std::logic_error("a tween was made while no World exists");
    }
    return world->GetSystem<TweenSystem>();
}

TweenSystem& TweenSystem::Of(const Transform& transform) {
    return transform.GetSceneObject().GetWorld().GetSystem<TweenSystem>();
}

TweenSystem::Created TweenSystem::Create(TweenKind kind, float duration, const Object* owner) {
    std::uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        if (recordCount_ % kChunkSize == 0) {
            chunks_.push_back(std::make_unique<TweenRecord[]>(kChunkSize));
        }
        index = recordCount_++;
    }
    TweenRecord& record = At(index);
    record.alive = true;
    record.kind = kind;
    record.duration = duration > 0.0f ? duration : 0.0; // also catches NaN
    record.seed = Mix64(nextSeed_++);
    if (owner) {
        record.guard = Ref<const Object>(owner);
        record.target = record.guard;
    }
    active_.push_back(index);
    ++aliveCount_;
    return Created{Tween(this, IdOf(index, record)), record};
}

Sequence TweenSystem::CreateSequence() {
    Created created = Create(TweenKind::Sequence, 0.0f, nullptr);
    return Sequence(this, created.tween.Id());
}

TweenRecord* TweenSystem::Find(std::uint64_t id) const {
    const std::uint32_t index = IndexOf(id);
    if (id == 0 || index >= recordCount_) {
        return nullptr;
    }
    TweenRecord& record = At(index);
    return record.alive && IdOf(index, record) == id ? &record : nullptr;
}

TweenRecord* TweenSystem::FindRoot(std::uint64_t id, std::string_view operation) const {
    TweenRecord* record = Find(id);
    if (record && record->parent != kNoRecord) {
        Warn(std::string(operation) + " of a tween inside a sequence: control the sequence instead");
        return nullptr;
    }
    return record;
}

bool TweenSystem::IsPlaying(std::uint64_t id) const {
    const TweenRecord* record = Find(id);
    if (!record || record->complete) {
        return false;
    }
    while (record->parent != kNoRecord) {
        record = &At(record->parent);
    }
    return record->playing && !record->complete;
}

void TweenSystem::Warn(std::string_view message) const {
    world_.GetLog().Warning(message);
}

// ---------------------------------------------------------------------------------------------
// Frame step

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
        if (TargetGone(record)) {
            Release(index, false);
            continue;
        }
        if (record.playing && !record.complete) {
            Advance(index, record.unscaled ? unscaled : scaled);
        }
    }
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
    if (record.complete && record.autoKill) {
        Release(index, true);
    }
}

double TweenSystem::FullDuration(const TweenRecord& record) {
    if (record.loops < 0) {
        return record.duration > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return record.duration * record.loops;
}

std::pair<int, double> TweenSystem::Split(const TweenRecord& record, double total) const {
    if (record.loops >= 0 && total >= FullDuration(record)) {
        return {std::max(0, record.loops - 1), record.duration};
    }
    const double loops = std::floor((total + kTimeEpsilon) / record.duration);
    int loop = static_cast<int>(std::min(loops, static_cast<double>(std::numeric_limits<int>::max() - 1)));
    if (record.loops >= 0) {
        loop = std::min(loop, record.loops - 1);
    }
    return {loop, std::clamp(total - loop * record.duration, 0.0, record.duration)};
}

double TweenSystem::Effective(const TweenRecord& record, int loop, double position) {
    return record.loopType == LoopType::Yoyo && loop % 2 == 1 ? record.duration - position : position;
}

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
    if (play && child.complete && !wasComplete && child.onComplete) {
        return Invoke(child.onComplete, root);
    }
    return true;
}

bool TweenSystem::Invoke(const std::function<void()>& callback, RootRef root) {
    callback();
    return Alive(root);
}

// ---------------------------------------------------------------------------------------------
// Reading and writing values

void TweenSystem::Startup(TweenRecord& record) {
    record.started = true;
    Transform* transform = record.transform;
    switch (record.kind) {
    case TweenKind::Sequence:
        break;
    case TweenKind::Move:
    case TweenKind::Jump:
        record.start = glm::vec4(ReadPosition(*transform, record.space), 0.0f);
        if (record.relative) {
            record.end += record.start;
        }
        break;
    case TweenKind::BlendableMove:
        record.applied = glm::vec4(0.0f);
        break;
    case TweenKind::Rotate: {
        const glm::quat start = ReadRotation(*transform, record.space);
        glm::quat end = start;
        switch (record.rotateEnd) {
        case RotateEnd::Quaternion:
            end = record.relative ? start * Vec4ToQuat(record.end) : Vec4ToQuat(record.end);
            break;
        case RotateEnd::Euler:
            end =
                Transform::EulerToQuat(record.relative ? Transform::QuatToEuler(start) + glm::vec3(record.end)
                                                       : glm::vec3(record.end));
            break;
        case RotateEnd::LookAt: {
            const glm::vec3 direction = glm::vec3(record.end) - transform->Position();
            if (glm::dot(direction, direction) > 1e-12f) {
                end = glm::quatLookAtLH(glm::normalize(direction), record.up);
            }
            break;
        }
        }
        record.start = QuatToVec4(start);
        record.end = QuatToVec4(end);
        break;
    }
    case TweenKind::RotateEuler:
        record.start = glm::vec4(Transform::QuatToEuler(ReadRotation(*transform, record.space)), 0.0f);
        if (record.relative) {
            record.end += record.start;
        }
        break;
    case TweenKind::Scale:
        record.start = glm::vec4(transform->LocalScale(), 0.0f);
        if (record.relative) {
            record.end += record.start;
        }
        break;
    case TweenKind::PunchPosition:
    case TweenKind::ShakePosition:
        record.start = glm::vec4(transform->LocalPosition(), 0.0f);
        break;
    case TweenKind::PunchScale:
        record.start = glm::vec4(transform->LocalScale(), 0.0f);
        break;
    case TweenKind::PunchRotation:
        record.start = QuatToVec4(transform->LocalRotation());
        break;
    case TweenKind::Float:
    case TweenKind::Vector2:
    case TweenKind::Vector3:
    case TweenKind::Vector4:
    case TweenKind::PunchVector3:
        ReadValue<float>(record);
        ReadValue<glm::vec2>(record);
        ReadValue<glm::vec3>(record);
        ReadValue<glm::vec4>(record);
        if (record.relative && record.kind != TweenKind::PunchVector3) {
            record.end += record.start;
        }
        break;
    }
}

bool TweenSystem::Write(TweenRecord& record, int loop, double time, RootRef root) {
    if (TargetGone(record)) {
        Release(root.index, false);
        return false;
    }
    const float p =
        record.duration > 0 ? static_cast<float>(std::clamp(time / record.duration, 0.0, 1.0)) : 1.0f;
    const float e = record.customEase ? record.customEase(p) : EvaluateEase(record.ease, p);
    // The mix below gives exactly `from` at e = 0 and exactly `to` at e = 1.
    const auto interpolate = [&] {
        const float k = record.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
        const glm::vec4 change = (record.end - record.start) * k;
        const glm::vec4 from = record.start + change;
        const glm::vec4 to = record.end + change;
        return from * (1.0f - e) + to * e;
    };
    Transform* transform = record.transform;
    switch (record.kind) {
    case TweenKind::Sequence:
        break;
    case TweenKind::Move: {
        glm::vec3 position(interpolate());
        if (record.axisMask != 0b111) {
            const glm::vec3 current = ReadPosition(*transform, record.space);
            for (int axis = 0; axis < 3; ++axis) {
                if ((record.axisMask & (1u << axis)) == 0) {
                    position[axis] = current[axis];
                }
            }
        }
        WritePosition(*transform, record.space, position);
        break;
    }
    case TweenKind::BlendableMove: {
        const float k = record.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
        const glm::vec3 offset = glm::vec3(record.end) * (e + k);
        const glm::vec3 delta = offset - glm::vec3(record.applied);
        record.applied = glm::vec4(offset, 0.0f);
        if (delta != glm::vec3(0.0f)) {
            WritePosition(*transform, record.space, ReadPosition(*transform, record.space) + delta);
        }
        break;
    }
    case TweenKind::Jump: {
        glm::vec3 position(interpolate());
        // The hops follow plain time, so each one is a true parabola whatever the ease.
        const double linear = record.duration > 0 ? std::clamp(time / record.duration, 0.0, 1.0) : 1.0;
        const float hop = static_cast<float>(std::fmod(linear * record.count, 1.0));
        position.y += record.power * 4.0f * hop * (1.0f - hop);
        WritePosition(*transform, record.space, position);
        break;
    }
    case TweenKind::Rotate: {
        const glm::quat from = Vec4ToQuat(record.start);
        const glm::quat to = Vec4ToQuat(record.end);
        WriteRotation(*transform, record.space, e == 1.0f ? to : e == 0.0f ? from : glm::slerp(from, to, e));
        break;
    }
    case TweenKind::RotateEuler:
        WriteRotation(*transform, record.space, Transform::EulerToQuat(glm::vec3(interpolate())));
        break;
    case TweenKind::Scale:
        transform->SetLocalScale(glm::vec3(interpolate()));
        break;
    case TweenKind::PunchPosition:
        transform->SetLocalPosition(glm::vec3(record.start) +
                                    glm::vec3(record.end) * PunchSwing(record.count, record.power, e));
        break;
    case TweenKind::PunchScale:
        transform->SetLocalScale(glm::vec3(record.start) +
                                 glm::vec3(record.end) * PunchSwing(record.count, record.power, e));
        break;
    case TweenKind::PunchRotation: {
        const float swing = PunchSwing(record.count, record.power, e);
        const glm::quat start = Vec4ToQuat(record.start);
        transform->SetLocalRotation(
            swing == 0.0f ? start : start * Transform::EulerToQuat(glm::vec3(record.end) * swing));
        break;
    }
    case TweenKind::ShakePosition:
        transform->SetLocalPosition(glm::vec3(record.start) + ShakeOffset(record, e));
        break;
    case TweenKind::Float: {
        glm::vec4 value = interpolate();
        if (record.clamp01) {
            value.x = std::clamp(value.x, 0.0f, 1.0f);
        }
        WriteValue<float>(record, value);
        return Alive(root); // the setter is code of the caller's: it may have killed us
    }
    case TweenKind::Vector2:
        WriteValue<glm::vec2>(record, interpolate());
        return Alive(root);
    case TweenKind::Vector3:
        WriteValue<glm::vec3>(record, interpolate());
        return Alive(root);
    case TweenKind::Vector4:
        WriteValue<glm::vec4>(record, interpolate());
        return Alive(root);
    case TweenKind::PunchVector3:
        WriteValue<glm::vec3>(record, record.start + record.end * PunchSwing(record.count, record.power, e));
        return Alive(root);
    }
    return true;
}

bool TweenSystem::TargetGone(const TweenRecord& record) const {
    if ((record.guard.IsSet() && !record.guard) || (record.target.IsSet() && !record.target)) {
        return true;
    }
    if (record.kind == TweenKind::Sequence) {
        for (const SequenceItem& item : record.items) {
            if (item.index != kNoRecord && TargetGone(At(item.index))) {
                return true;
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Handle operations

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
    if (record.loops < 0 || record.complete) {
        return;
    }
    if (record.busy) {
        Warn("Complete of a tween from its own callback is ignored");
        return;
    }
    const RootRef root = RootOf(index);
    if (!record.started) {
        if (TargetGone(record)) {
            Release(index, false);
            return;
        }
        Startup(record);
    }
    record.delayElapsed = record.delay;
    record.busy = true;
    if (!MoveTo(record, FullDuration(record), false, root)) {
        return;
    }
    record.busy = false;
    if (record.onComplete && !Invoke(record.onComplete, root)) {
        return;
    }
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
    record.complete = false;
    record.fresh = true;
}

template <class Op> int TweenSystem::ForTarget(const Object& target, Op op) {
    int count = 0;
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

// ---------------------------------------------------------------------------------------------
// Sequence layout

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
    if (child->loops < 0) {
        Warn("Sequence: an endless tween plays once inside a sequence");
        child->loops = 1;
    }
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
    const double start = atTime < 0 ? sequence->duration : atTime;
    sequence->duration = std::max(sequence->duration, start);
    InsertItem(*sequence, SequenceItem{start, 0.0, kNoRecord, std::move(callback)});
}

void TweenSystem::AddInterval(std::uint64_t sequenceId, double seconds, bool prepend) {
    TweenRecord* sequence = EditableSequence(sequenceId);
    if (!sequence || !(seconds > 0)) {
        return;
    }
    if (prepend) {
        for (SequenceItem& item : sequence->items) {
            item.start += seconds;
        }
        sequence->joinTime += seconds;
    }
    sequence->duration += seconds;
}

// ---------------------------------------------------------------------------------------------
// Life of records

void TweenSystem::Release(std::uint32_t index, bool callbacks) {
    if (!At(index).alive) {
        return;
    }
    // Everything is dead before any OnKill runs, so a callback that kills again finds nothing.
    MarkDead(index);
    if (callbacks) {
        RunKillCallbacks(At(index));
    }
}

void TweenSystem::MarkDead(std::uint32_t index) {
    TweenRecord& record = At(index);
    record.alive = false;
    record.busy = false;
    record.generation =
        record.generation == std::numeric_limits<std::uint32_t>::max() ? 1 : record.generation + 1;
    pendingFree_.push_back(index);
    --aliveCount_;
    needsCompact_ = true;
    for (const SequenceItem& item : record.items) {
        if (item.index != kNoRecord) {
            MarkDead(item.index);
        }
    }
}

void TweenSystem::RunKillCallbacks(const TweenRecord& record) {
    for (const SequenceItem& item : record.items) {
        if (item.index != kNoRecord) {
            RunKillCallbacks(At(item.index));
        }
    }
    if (record.onKill) {
        record.onKill();
    }
}

// Runs only between frames' tween phases (at the start and end of Step), when no callback of a
// dead record can be running, so clearing their functions is safe.
void TweenSystem::Compact() {
    std::erase_if(active_, [this](std::uint32_t index) {
        const TweenRecord& record = At(index);
        return !record.alive || record.parent != kNoRecord;
    });
    for (const std::uint32_t index : pendingFree_) {
        TweenRecord& record = At(index);
        const std::uint32_t generation = record.generation;
        std::vector<SequenceItem> items = std::move(record.items);
        items.clear();
        record = TweenRecord{};
        record.generation = generation;
        record.items = std::move(items);
        free_.push_back(index);
    }
    pendingFree_.clear();
    needsCompact_ = false;
}

} // namespace Engine
