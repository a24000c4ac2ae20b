// Tweens of a Transform: moves, jumps, rotations, scales, punches and shakes. Each one starts
// playing at once, takes the transform's scene object as its target (for kill-by-target, and it
// dies quietly with that object) and reads its start value at its first update.
//
// Design decisions:
// - World-space functions write the world placement (through the parent), Local ones the local
//   placement; punches and shakes always work on local values.
// - Axis moves (DoMoveX, ...) write only their axis, so moves of different axes run together.
// - Blendable moves add the change of their offset since the last update instead of setting a
//   position, so several of them (and other code) can move one transform in the same frame and
//   their offsets add up. They are relative by nature.
// - Rotations: RotateMode::Fast turns the shortest way to the end rotation (quaternion slerp);
//   FastBeyond360 interpolates the euler angles as numbers, so (0, 720, 0) spins twice. Euler angles
//   are in degrees, in Transform's Z-X-Y order.
// - Punches swing around the start value and shakes jitter around it; both come back exactly to
//   it at the end, after Complete and after Kill(true). `vibrato` is the number of swings per
//   second (at least two swings in all); elasticity 0 only swings towards the punch, 1 swings back
//   as far. Shakes draw their directions from a seed of their own, so the World's random stream is
//   untouched and runs are repeatable.
#pragma once

#include "engine/tween/Tween.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

class Transform;

enum class RotateMode : std::uint8_t { Fast, FastBeyond360 };

Tween DoMove(Transform& transform, const glm::vec3& to, float duration);
Tween DoMoveX(Transform& transform, float to, float duration);
Tween DoMoveY(Transform& transform, float to, float duration);
Tween DoMoveZ(Transform& transform, float to, float duration);
Tween DoLocalMove(Transform& transform, const glm::vec3& to, float duration);
Tween DoLocalMoveX(Transform& transform, float to, float duration);
Tween DoLocalMoveY(Transform& transform, float to, float duration);
Tween DoLocalMoveZ(Transform& transform, float to, float duration);
Tween DoBlendableMoveBy(Transform& transform, const glm::vec3& by, float duration);
Tween DoBlendableLocalMoveBy(Transform& transform, const glm::vec3& by, float duration);

// Moves to `to` while hopping numJumps times, each hop jumpPower high along +Y (of the world, or
// of the parent for the local form). The hops follow plain time; the ease shapes the travel.
Tween DoJump(Transform& transform, const glm::vec3& to, float jumpPower, int numJumps, float duration);
Tween DoLocalJump(Transform& transform, const glm::vec3& to, float jumpPower, int numJumps, float duration);

Tween DoRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration,
               RotateMode mode = RotateMode::Fast);
Tween DoLocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration,
                    RotateMode mode = RotateMode::Fast);
Tween DoRotateQuaternion(Transform& transform, const glm::quat& to, float duration);
Tween DoLocalRotateQuaternion(Transform& transform, const glm::quat& to, float duration);
// Turns the forward axis (+Z) towards a world point as seen at the tween's start.
Tween DoLookAt(Transform& transform, const glm::vec3& worldPoint, float duration,
               const glm::vec3& up = glm::vec3(0, 1, 0));

Tween DoScale(Transform& transform, const glm::vec3& to, float duration);
Tween DoScale(Transform& transform, float to, float duration);

Tween DoPunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
Tween DoPunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);
// punch in euler degrees, composed onto the start rotation about the transform's own axes.
Tween DoPunchRotation(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
// strength per axis (local units); the amplitude fades to 0 when fadeOut is set.
Tween DoShakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato = 10,
                      bool fadeOut = true);

} // namespace Engine
