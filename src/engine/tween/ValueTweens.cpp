/*
 * Each function here has the TweenSystem found for the target create a tween, fills in its record
 * and returns the handle. All of them go through Make, which stores the end value as a vec4 and
 * the getter and setter as a typed pair. The functions then add what only their kind needs, such
 * as a start value, a clamp or punch settings. Neither the getter nor the setter is called here.
 */
#include "engine/tween/ValueTweens.h"

#include "engine/tween/TweenSystem.h"

#include <algorithm>

namespace Engine {

using Detail::TweenKind;
using Detail::ValueAccess;

namespace {

template <class T>
TweenSystem::Created Make(TweenKind kind, std::function<T()> getter, std::function<void(T)> setter,
                          const T& to, float duration, const Object* target) {
    TweenSystem::Created created = TweenSystem::Of(target).Create(kind, duration, target);
    created.record.end = Detail::ToVec4(to);
    // T picks the type held in access, and the callers pair it with the kind: float with Float,
    // vec3 with both Vector3 and PunchVector3.
    created.record.access.emplace<ValueAccess<T>>(ValueAccess<T>{std::move(getter), std::move(setter)});
    return created;
}

} // namespace

Tween DoValue(float from, float to, float duration, std::function<void(float)> setter, const Object* target) {
    TweenSystem::Created created = Make<float>(TweenKind::Float, {}, std::move(setter), to, duration, target);
    // Make was given an empty getter, so the record's start value has to be written here.
    created.record.start = Detail::ToVec4(from);
    return created.tween;
}

Tween DoFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
              const Object* target) {
    return Make<float>(TweenKind::Float, std::move(getter), std::move(setter), to, duration, target).tween;
}

Tween DoVector2(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, const glm::vec2& to,
                float duration, const Object* target) {
    return Make<glm::vec2>(TweenKind::Vector2, std::move(getter), std::move(setter), to, duration, target)
        .tween;
}

Tween DoVector3(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, const glm::vec3& to,
                float duration, const Object* target) {
    return Make<glm::vec3>(TweenKind::Vector3, std::move(getter), std::move(setter), to, duration, target)
        .tween;
}

Tween DoVector4(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, const glm::vec4& to,
                float duration, const Object* target) {
    return Make<glm::vec4>(TweenKind::Vector4, std::move(getter), std::move(setter), to, duration, target)
        .tween;
}

Tween DoFade(std::function<float()> getter, std::function<void(float)> setter, float to, float duration,
             const Object* target) {
    TweenSystem::Created created =
        Make<float>(TweenKind::Float, std::move(getter), std::move(setter), to, duration, target);
    created.record.clamp01 = true;
    return created.tween;
}

Tween DoPunch(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
              const glm::vec3& punch, float duration, int vibrato, float elasticity, const Object* target) {
    // For a punch the end slot holds the punch vector, not a value to arrive at.
    TweenSystem::Created created = Make<glm::vec3>(TweenKind::PunchVector3, std::move(getter),
                                                   std::move(setter), punch, duration, target);
    created.record.count = Detail::PunchSwings(vibrato, duration);
    // Elasticity outside [0, 1] is pulled to the nearest bound, so 1.5 is stored as 1.
    created.record.power = std::clamp(elasticity, 0.0f, 1.0f);
    return created.tween;
}

} // namespace Engine
