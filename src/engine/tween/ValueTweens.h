// Tweens of plain values through a getter and a setter: alphas, anchored positions of rect
// transforms, colours, fill amounts and anything else that code owns. These are what the UI model
// and the game build on, so they are full tweens: eases, loops, delays, sequences, callbacks.
//
// Design decisions:
// - The target (optional) is what Kill/Complete/Rewind by target look for, and its destruction
//   kills the tween without another call of the setter. Without a target nothing watches the
//   lifetime of what the setter writes to: give one whenever the setter captures an object.
// - The tween runs in the World of its target (scene object or component), or in the current
//   World for other targets and none.
// - Getters are called once, at the tween's first update, for the start value; the setter at each
//   update. DoValue takes its start value instead of a getter.
// - DoFade is DoFloat for alphas: the value written stays within [0, 1] even with overshooting
//   eases.
// - DoPunch swings a vec3 value (the scale or rotation of a UI element) as DoPunchScale swings a
//   transform's scale, and comes back exactly to the start value.
#pragma once

#include "engine/tween/Tween.h"

#include <functional>
#include <glm/glm.hpp>

namespace Engine {

class Object;

Tween DoValue(float from, float to, float duration, std::function<void(float)> setter,
              const Object* target = nullptr);
Tween DoFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
              const Object* target = nullptr);
Tween DoVector2(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, const glm::vec2& to,
                float duration, const Object* target = nullptr);
Tween DoVector3(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, const glm::vec3& to,
                float duration, const Object* target = nullptr);
// Colours are vec4 (r, g, b, a).
Tween DoVector4(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, const glm::vec4& to,
                float duration, const Object* target = nullptr);
Tween DoFade(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
             const Object* target = nullptr);
Tween DoPunch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
              const glm::vec3& punch, float duration, int vibrato = 10, float elasticity = 1.0f,
              const Object* target = nullptr);

} // namespace Engine
