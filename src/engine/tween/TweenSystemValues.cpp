// TweenSystem, reading the targets' start values and writing tweened values to them.
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

namespace Engine {

using Detail::kNoRecord;
using Detail::RotateEnd;
using Detail::SequenceItem;
using Detail::TweenKind;
using Detail::TweenRecord;
using Detail::TweenSpace;
using Detail::ValueAccess;

namespace {

// Connects tween records with the objects they animate. Startup reads the start value once, when
// the delay is over, and turns record.end into a final target where the kind needs it. Write then
// computes the value for a loop and time from start, end and the ease, and hands it to the
// transform or to a setter. Values of all kinds are stored as vec4, with rotations packed as x, y,
// z, w. Both functions depend on this shared layout, so a new kind needs a matching case in each.
constexpr float kPi = std::numbers::pi_v<float>;

glm::vec4 QuatToVec4(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// The glm::quat constructor takes w first, whereas the packed form keeps it last.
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
    // An ease that overshoots 1 or dips below 0 gives no swing rather than running past the
    // waypoints.
    if (e <= 0.0f || e >= 1.0f) {
        return 0.0f;
    }
    const auto waypoint = [&](int i) {
        if (i <= 0 || i >= segments) {
            return 0.0f;
        }
        // With 4 segments and an elasticity of 0.5 the waypoints are 0, 1, -0.33, 0.33 and 0. Only
        // i from 1 to segments - 1 gets here, so segments is at least 2 and the divisor is never
        // 0.
        const float amplitude = static_cast<float>(segments - i) / static_cast<float>(segments - 1);
        return i % 2 == 1 ? amplitude : -elasticity * amplitude;
    };
    const float x = e * static_cast<float>(segments);
    // The product can round up to segments when e is just below 1; the limit keeps part on the
    // last segment.
    const int part = std::min(static_cast<int>(x), segments - 1);
    // A half cosine wave from 0 to 1, flat at both ends. In the example above x = 1.5 gives u =
    // 0.5, halfway between 1 and -0.33, which is about 0.33.
    const float u = 0.5f - 0.5f * std::cos(kPi * (x - static_cast<float>(part)));
    const float a = waypoint(part);
    return a + (waypoint(part + 1) - a) * u;
}

// Waypoint i of a shake: a pseudo-random direction drawn from the seed, fading out towards the end.
glm::vec3 ShakeWaypoint(const TweenRecord& record, int i) {
    if (i <= 0 || i >= record.count) {
        return glm::vec3(0.0f);
    }
    // The direction depends only on the seed and i. Neighbouring parts therefore agree on the
    // waypoint they share, and playing backwards retraces the same path.
    const std::uint64_t h =
        Detail::Mix64(record.seed + static_cast<std::uint64_t>(i) * 0x9e3779b97f4a7c15ULL);
    constexpr std::uint64_t kMask = (1u << 21) - 1;
    const auto unit = [](std::uint64_t bits) {
        return static_cast<float>(bits) / static_cast<float>(kMask) * 2 - 1;
    };
    // Three separate groups of 21 bits, 63 of the 64, give one coordinate each, mapped from
    // 0..kMask to -1..1.
    glm::vec3 direction(unit(h & kMask), unit((h >> 21) & kMask), unit((h >> 42) & kMask));
    const float length = glm::length(direction);
    // A vector this short has no dependable direction, and dividing by its length could give NaN.
    direction = length < 1e-3f ? glm::vec3(1, 0, 0) : direction / length;
    // With a count of 5 the fading amplitudes are 1, 0.75, 0.5 and 0.25 for waypoints 1 to 4. end
    // then scales each axis separately.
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

// Does nothing if the record holds an accessor of another type, so Startup can try the four types
// in turn without checking the kind. Without a getter, start keeps the value it had.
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

// Must run once per record, which callers ensure by testing started: relative kinds add start to
// end, and a second run would add it again. Because it waits until the delay has passed, a tween
// later in a sequence begins from wherever the earlier ones left the target.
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
        // This kind needs no start value. It only remembers how much of its own offset it has
        // already added.
        record.applied = glm::vec4(0.0f);
        break;
    case TweenKind::Rotate: {
        const glm::quat start = ReadRotation(*transform, record.space);
        glm::quat end = start;
        switch (record.rotateEnd) {
        case RotateEnd::Quaternion:
            // Multiplied on the right, the relative rotation is applied in the frame of the start
            // rotation.
            end = record.relative ? start * Vec4ToQuat(record.end) : Vec4ToQuat(record.end);
            break;
        case RotateEnd::Euler:
            end =
                Transform::EulerToQuat(record.relative ? Transform::QuatToEuler(start) + glm::vec3(record.end)
                                                       : glm::vec3(record.end));
            break;
        case RotateEnd::LookAt: {
            const glm::vec3 direction = glm::vec3(record.end) - transform->Position();
            // Less than about 1e-6 from the point there is no direction to normalize, so the end
            // stays equal to the start rotation.
            if (glm::dot(direction, direction) > 1e-12f) {
                end = glm::quatLookAtLH(glm::normalize(direction), record.up);
            }
            break;
        }
        }
        record.start = QuatToVec4(start);
        // From here on end holds a quaternion, whichever form it was given in, so Write needs only
        // one case for this kind.
        record.end = QuatToVec4(end);
        break;
    }
    case TweenKind::RotateEuler:
        // Start and end stay Euler angles here, so a turn of more than half a circle is played in
        // full, where the slerp of the Rotate kind takes the short way.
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
        // The end of a punch is a strength that Write adds to start, not a destination, so adding
        // start here would count it twice.
        if (record.relative && record.kind != TweenKind::PunchVector3) {
            record.end += record.start;
        }
        break;
    }
}

// Shows one moment of a tween; time has already been mirrored for yoyo loops. Returns false if the
// target is gone, in which case the whole root is released without callbacks, or if a setter
// killed the root.
bool TweenSystem::Write(TweenRecord& record, int loop, double time, RootRef root) {
    // Has to come first, because the transform pointer and the accessors may refer to destroyed
    // objects.
    if (TargetGone(record)) {
        Release(root.index, false);
        return false;
    }
    // A tween of zero duration counts as finished, which also avoids dividing by 0.
    const float p =
        record.duration > 0 ? static_cast<float>(std::clamp(time / record.duration, 0.0, 1.0)) : 1.0f;
    const float e = record.customEase ? record.customEase(p) : EvaluateEase(record.ease, p);
    // The mix below gives exactly `from` at e = 0 and exactly `to` at e = 1.
    const auto interpolate = [&] {
        // Each incremental loop starts where the last one ended: from 2 to 5, loop 2 runs from 8
        // to 11.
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
            // Axes outside the mask are read back now rather than taken from start, so other code
            // or tweens can move them meanwhile.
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
        // Only the change since the last write is added, so several such tweens and other movement
        // add up. With an end of 10 and e going from 0.2 to 0.25, the step is 0.5.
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
        // The factor 4h(1 - h) is 0 at both ends of a hop and 1 in its middle, so power is the
        // height. With 2 hops, a quarter of the time gives h = 0.5, the top of the first; at the
        // very end fmod gives 0 and the jump lands.
        position.y += record.power * 4.0f * hop * (1.0f - hop);
        WritePosition(*transform, record.space, position);
        break;
    }
    case TweenKind::Rotate: {
        const glm::quat from = Vec4ToQuat(record.start);
        const glm::quat to = Vec4ToQuat(record.end);
        // The end points bypass slerp so that the tween starts and finishes on the exact stored
        // rotations.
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
        // An ease may overshoot, and the result is held to 0..1 for values that need it.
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
    // A reference that was never set does not count as gone; only one that was set and now refers
    // to nothing does.
    if ((record.guard.IsSet() && !record.guard) || (record.target.IsSet() && !record.target)) {
        return true;
    }
    if (record.kind == TweenKind::Sequence) {
        // Nested sequences are searched too, so a single destroyed target at any depth ends the
        // outermost sequence.
        for (const SequenceItem& item : record.items) {
            if (item.index != kNoRecord && TargetGone(At(item.index))) {
                return true;
            }
        }
    }
    return false;
}

} // namespace Engine
