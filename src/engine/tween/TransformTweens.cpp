/*
 * Turns each Do* call into a filled-in tween record. The public functions pick a space, an axis
 * mask or a kind and mostly hand over to the helpers in the anonymous namespace, which create the
 * record through Make, store the end values and return the handle. The transform's placement is
 * neither read nor written here: the record keeps a pointer to the transform, and the start value
 * is left to the first update. What the end field means depends on the kind: a position, an
 * offset, angles, a quaternion, a point or a strength.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"

#include <algorithm>

namespace Engine {

using Detail::RotateEnd;
using Detail::TweenKind;
using Detail::TweenRecord;
using Detail::TweenSpace;

namespace {

// One bit per axis, x lowest, so a mask can name any combination of axes.
constexpr std::uint8_t kX = 0b001;
constexpr std::uint8_t kY = 0b010;
constexpr std::uint8_t kZ = 0b100;
constexpr std::uint8_t kXYZ = 0b111;

// Common first step: finds the TweenSystem through the transform and creates a record with its
// scene object as the target. Only what transform tweens share is set here, so callers must still
// fill in end and the fields their kind needs.
TweenSystem::Created Make(Transform& transform, TweenKind kind, float duration, TweenSpace space) {
    TweenSystem::Created created =
        TweenSystem::Of(transform).Create(kind, duration, &transform.GetSceneObject());
    created.record.transform = &transform;
    created.record.space = space;
    return created;
}

// Components outside the mask are not written, so their values do not matter: DoMoveY to 3 stores
// (0, 3, 0) with mask 0b010, and the zeros leave x and z alone.
Tween Move(Transform& transform, const glm::vec3& to, float duration, TweenSpace space, std::uint8_t axes) {
    TweenSystem::Created created = Make(transform, TweenKind::Move, duration, space);
    created.record.end = glm::vec4(to, 0.0f);
    created.record.axisMask = axes;
    return created.tween;
}

Tween BlendableMove(Transform& transform, const glm::vec3& by, float duration, TweenSpace space) {
    TweenSystem::Created created = Make(transform, TweenKind::BlendableMove, duration, space);
    // An offset, not a position; the record's applied field tracks how much of it has been added.
    created.record.end = glm::vec4(by, 0.0f);
    return created.tween;
}

Tween Jump(Transform& transform, const glm::vec3& to, float jumpPower, int numJumps, float duration,
           TweenSpace space) {
    TweenSystem::Created created = Make(transform, TweenKind::Jump, duration, space);
    created.record.end = glm::vec4(to, 0.0f);
    created.record.power = jumpPower;
    // At least one hop, so 0 or -2 jumps still give one.
    created.record.count = std::max(1, numJumps);
    return created.tween;
}

Tween Rotate(Transform& transform, const glm::vec3& euler, float duration, RotateMode mode,
             TweenSpace space) {
    // Fast slerps to a quaternion, so whole turns are lost: (0, 450, 0) ends a quarter turn round,
    // like (0, 90, 0). The other mode keeps the angles as numbers and, from 0, passes through all
    // 450 degrees.
    TweenSystem::Created created = Make(
        transform, mode == RotateMode::Fast ? TweenKind::Rotate : TweenKind::RotateEuler, duration, space);
    created.record.end = glm::vec4(euler, 0.0f);
    // Marks end as angles in degrees rather than quaternion components.
    created.record.rotateEnd = RotateEnd::Euler;
    return created.tween;
}

Tween RotateQuaternion(Transform& transform, const glm::quat& to, float duration, TweenSpace space) {
    TweenSystem::Created created = Make(transform, TweenKind::Rotate, duration, space);
    // Stored as x, y, z, w, while glm::quat's constructor takes w first, so code that reads it
    // back has to reorder.
    created.record.end = glm::vec4(to.x, to.y, to.z, to.w);
    created.record.rotateEnd = RotateEnd::Quaternion;
    return created.tween;
}

// Shared by the position, scale and rotation punches, which differ only in kind. The swing count
// is fixed here from the duration: vibrato 10 over 0.5 s gives 5 swings, while over 0.15 s it
// gives 1, raised to 2.
Tween Punch(Transform& transform, TweenKind kind, const glm::vec3& punch, float duration, int vibrato,
            float elasticity) {
    TweenSystem::Created created = Make(transform, kind, duration, TweenSpace::Local);
    created.record.end = glm::vec4(punch, 0.0f);
    created.record.count = Detail::PunchSwings(vibrato, duration);
    // The field that holds the hop height for jumps holds elasticity here, limited to 0 to 1 so
    // the swing back is no larger than the punch.
    created.record.power = std::clamp(elasticity, 0.0f, 1.0f);
    return created.tween;
}

} // namespace

Tween DoMove(Transform& transform, const glm::vec3& to, float duration) {
    return Move(transform, to, duration, TweenSpace::World, kXYZ);
}
Tween DoMoveX(Transform& transform, float to, float duration) {
    return Move(transform, glm::vec3(to, 0, 0), duration, TweenSpace::World, kX);
}
Tween DoMoveY(Transform& transform, float to, float duration) {
    return Move(transform, glm::vec3(0, to, 0), duration, TweenSpace::World, kY);
}
Tween DoMoveZ(Transform& transform, float to, float duration) {
    return Move(transform, glm::vec3(0, 0, to), duration, TweenSpace::World, kZ);
}
Tween DoLocalMove(Transform& transform, const glm::vec3& to, float duration) {
    return Move(transform, to, duration, TweenSpace::Local, kXYZ);
}
Tween DoLocalMoveX(Transform& transform, float to, float duration) {
    return Move(transform, glm::vec3(to, 0, 0), duration, TweenSpace::Local, kX);
}
Tween DoLocalMoveY(Transform& transform, float to, float duration) {
    return Move(transform, glm::vec3(0, to, 0), duration, TweenSpace::Local, kY);
}
Tween DoLocalMoveZ(Transform& transform, float to, float duration) {
    return Move(transform, glm::vec3(0, 0, to), duration, TweenSpace::Local, kZ);
}

Tween DoBlendableMoveBy(Transform& transform, const glm::vec3& by, float duration) {
    return BlendableMove(transform, by, duration, TweenSpace::World);
}
Tween DoBlendableLocalMoveBy(Transform& transform, const glm::vec3& by, float duration) {
    return BlendableMove(transform, by, duration, TweenSpace::Local);
}

Tween DoJump(Transform& transform, const glm::vec3& to, float jumpPower, int numJumps, float duration) {
    return Jump(transform, to, jumpPower, numJumps, duration, TweenSpace::World);
}
Tween DoLocalJump(Transform& transform, const glm::vec3& to, float jumpPower, int numJumps, float duration) {
    return Jump(transform, to, jumpPower, numJumps, duration, TweenSpace::Local);
}

Tween DoRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
    return Rotate(transform, eulerDegrees, duration, mode, TweenSpace::World);
}
Tween DoLocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration, RotateMode mode) {
    return Rotate(transform, eulerDegrees, duration, mode, TweenSpace::Local);
}
Tween DoRotateQuaternion(Transform& transform, const glm::quat& to, float duration) {
    return RotateQuaternion(transform, to, duration, TweenSpace::World);
}
Tween DoLocalRotateQuaternion(Transform& transform, const glm::quat& to, float duration) {
    return RotateQuaternion(transform, to, duration, TweenSpace::Local);
}

Tween DoLookAt(Transform& transform, const glm::vec3& worldPoint, float duration, const glm::vec3& up) {
    TweenSystem::Created created = Make(transform, TweenKind::Rotate, duration, TweenSpace::World);
    // The point is copied, so later movement of whatever stands there is not followed; the end
    // rotation is worked out from it at start-up, using up.
    created.record.end = glm::vec4(worldPoint, 0.0f);
    created.record.up = up;
    created.record.rotateEnd = RotateEnd::LookAt;
    return created.tween;
}

Tween DoScale(Transform& transform, const glm::vec3& to, float duration) {
    TweenSystem::Created created = Make(transform, TweenKind::Scale, duration, TweenSpace::Local);
    created.record.end = glm::vec4(to, 0.0f);
    return created.tween;
}
Tween DoScale(Transform& transform, float to, float duration) {
    // Uniform scale: 2 becomes (2, 2, 2).
    return DoScale(transform, glm::vec3(to), duration);
}

Tween DoPunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato,
                      float elasticity) {
    return Punch(transform, TweenKind::PunchPosition, punch, duration, vibrato, elasticity);
}
Tween DoPunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato,
                   float elasticity) {
    return Punch(transform, TweenKind::PunchScale, punch, duration, vibrato, elasticity);
}
Tween DoPunchRotation(Transform& transform, const glm::vec3& punch, float duration, int vibrato,
                      float elasticity) {
    return Punch(transform, TweenKind::PunchRotation, punch, duration, vibrato, elasticity);
}

Tween DoShakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato,
                      bool fadeOut) {
    TweenSystem::Created created = Make(transform, TweenKind::ShakePosition, duration, TweenSpace::Local);
    // The strength sits in end as the amplitude per axis. The count follows the same rule as
    // punches, so a very short shake still gets two segments.
    created.record.end = glm::vec4(strength, 0.0f);
    created.record.count = Detail::PunchSwings(vibrato, duration);
    created.record.fadeOut = fadeOut;
    return created.tween;
}

} // namespace Engine
