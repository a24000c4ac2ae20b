/*
 * Animates a burst by hand from elapsed time: Play resets the clock and activates the object,
 * Update advances it, and Pose turns it into a height and a scale. Both are computed from the rest
 * placement, not from the last pose, so errors do not add up.
 */
#include "game/visuals/PopEffect.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"

#include <algorithm>

namespace Larkspur::Visuals {
namespace {

// The share of the life spent growing; the rest shrinks away.
constexpr float GrowShare = 0.55f;

} // namespace

void PopEffect::Describe(Engine::Content::TypeDescription<PopEffect>& d) {
    d.Field("startScale", &PopEffect::startScale);
    d.Field("lifetime", &PopEffect::lifetime);
    d.Field("rise", &PopEffect::rise);
    d.Action("Play", &PopEffect::Play);
}

void PopEffect::Play() {
    Engine::Transform& transform = GetTransform();
    // Captured once only: a replay in mid-burst would otherwise take a half-grown pose for the
    // rest placement.
    if (!captured) {
        restPosition = transform.LocalPosition();
        restScale = transform.LocalScale();
        captured = true;
    }
    elapsed = 0.0f;
    playing = true;
    // Posed before activation, so the object does not appear at its old size.
    Pose();
    GetSceneObject().SetActive(true);
}

void PopEffect::Update() {
    if (!playing) {
        GetSceneObject().SetActive(false);
        return;
    }
    elapsed += GetWorld().GetTime().DeltaTime();
    if (elapsed >= lifetime) {
        playing = false;
        GetTransform().SetLocalPosition(restPosition);
        GetTransform().SetLocalScale(restScale);
        GetSceneObject().SetActive(false);
        return;
    }
    Pose();
}

void PopEffect::Pose() {
    const float t = lifetime > 0.0f ? std::clamp(elapsed / lifetime, 0.0f, 1.0f) : 1.0f;
    float size = 0.0f;
    if (t < GrowShare) {
        // With startScale 0.2 the size runs from 0.2 at t = 0 to 1 at t = 0.55, where the
        // shrinking half takes over at 1; at t = 0.775 that half gives 0.75.
        size = startScale + (1.0f - startScale) * Engine::EvaluateEase(Engine::Ease::OutBack, t / GrowShare);
    } else {
        size = 1.0f - Engine::EvaluateEase(Engine::Ease::InQuad, (t - GrowShare) / (1.0f - GrowShare));
    }
    Engine::Transform& transform = GetTransform();
    transform.SetLocalPosition(restPosition + glm::vec3(0.0f, rise * t, 0.0f));
    transform.SetLocalScale(restScale * size);
}

} // namespace Larkspur::Visuals
