/*
 * Runs an emitter over a fixed pool whose living particles fill the front, from index 0 up to
 * alive_. Play, the rate and the bursts all give birth through Emit, which takes the next slot.
 * Update passes the frame's time to Simulate, which ages and moves the living, closes gaps left by
 * the dead, and only then advances the emitter's clock. Instance turns one living particle into a
 * draw instance without changing anything. Awake must have sized the pool before anything can be
 * emitted.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace Engine {
namespace {

// Linear interpolation through keys spread evenly over [0, 1].
template <class T> T EvenKeys(const std::vector<T>& keys, float t, T fallback) {
    if (keys.empty()) {
        return fallback;
    }
    // Handled apart because the pair lookup below subtracts 2 from an unsigned size and needs at
    // least two keys.
    if (keys.size() == 1) {
        return keys.front();
    }
    const float scaled = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    // Capped so that t = 1 still has a key after it. For keys 1, 1, 0: t = 0.75 scales to 1.5,
    // between the last two keys, giving 0.5; t = 1 uses the same pair with f = 1.
    const auto index = std::min(static_cast<std::size_t>(scaled), keys.size() - 2);
    const float f = scaled - static_cast<float>(index);
    return keys[index] + (keys[index + 1] - keys[index]) * f;
}

// A direction within `halfAngle` radians of +Y, uniform over that cap of the sphere.
glm::vec3 DirectionInCone(Random& random, float halfAngle) {
    // Equal steps in cosine cover equal areas of a sphere, so the cosine is drawn evenly rather
    // than the angle, which would crowd the pole. A half angle of pi covers the whole sphere.
    const float cosTheta = 1.0f - random.Value() * (1.0f - std::cos(halfAngle));
    // Rounding can push the difference just below zero, where the root would be NaN.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random.Range(0.0f, 6.2831853f);
    return {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
}

} // namespace

void ParticleBurst::Describe(Content::TypeDescription<ParticleBurst>& d) {
    d.Field("time", &ParticleBurst::time);
    d.Field("count", &ParticleBurst::count);
}

void ParticleSystem::Describe(Content::TypeDescription<ParticleSystem>& d) {
    d.Field("mesh", &ParticleSystem::mesh).Required();
    d.Field("material", &ParticleSystem::material).Required();
    d.Field("renderMode", &ParticleSystem::renderMode);
    d.Field("meshScale", &ParticleSystem::meshScale);
    d.Field("maxParticles", &ParticleSystem::maxParticles);
    d.Field("duration", &ParticleSystem::duration);
    d.Field("looping", &ParticleSystem::looping);
    d.Field("playOnAwake", &ParticleSystem::playOnAwake);
    d.Field("rateOverTime", &ParticleSystem::rateOverTime);
    d.Field("bursts", &ParticleSystem::bursts);
    d.Field("startLifetime", &ParticleSystem::startLifetime);
    d.Field("startSpeed", &ParticleSystem::startSpeed);
    d.Field("startSize", &ParticleSystem::startSize);
    d.Field("startRotation", &ParticleSystem::startRotation);
    d.Field("angularVelocity", &ParticleSystem::angularVelocity);
    d.Field("startColorA", &ParticleSystem::startColorA);
    d.Field("startColorB", &ParticleSystem::startColorB);
    d.Field("shapeRadius", &ParticleSystem::shapeRadius);
    d.Field("coneAngle", &ParticleSystem::coneAngle);
    d.Field("gravity", &ParticleSystem::gravity);
    d.Field("drag", &ParticleSystem::drag);
    d.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    d.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    d.Field("unscaledTime", &ParticleSystem::unscaledTime);
    d.Field("seed", &ParticleSystem::seed);
    // Actions are registered by name beside the fields.
    d.Action("Play", &ParticleSystem::Play);
    d.Action("Stop", &ParticleSystem::Stop);
    d.Action("Clear", &ParticleSystem::Clear);
    d.Action("Emit", &ParticleSystem::Emit);
}

void ParticleSystem::Awake() {
    if (maxParticles > MaxPoolSize) {
        LogWarning("ParticleSystem on " + GetSceneObject().Name() + " asks for " +
                       std::to_string(maxParticles) + " particles; it keeps " + std::to_string(MaxPoolSize) +
                       ".",
                   this);
    }
    // A negative maxParticles gives an empty pool, into which nothing can be born.
    pool_.resize(static_cast<std::size_t>(std::clamp(maxParticles, 0, MaxPoolSize)));
    random_.Seed(seed);
    // Must follow the sizing and seeding, since Play emits the bursts at time 0 immediately.
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::OnEnable() {
    GetWorld().GetSystem<RenderSystem>().Register(*this);
}

void ParticleSystem::OnDisable() {
    // Disabling discards the effect: enabling again only registers the system, and it stays idle
    // until Play or Emit is called.
    emitting_ = false;
    alive_ = 0;
    if (auto* system = GetWorld().FindSystem<RenderSystem>()) {
        system->Unregister(*this);
    }
}

void ParticleSystem::Update() {
    const Time& time = GetWorld().GetTime();
    Simulate(unscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

void ParticleSystem::Play() {
    emitting_ = true;
    clock_ = 0.0f;
    rateCarry_ = 0.0f;
    // An empty span with its start included picks exactly the bursts at time 0.
    EmitBurstsUpTo(0.0f, 0.0f, true);
}

void ParticleSystem::Stop() {
    emitting_ = false;
}

void ParticleSystem::Clear() {
    alive_ = 0;
}

void ParticleSystem::EmitBurstsUpTo(float from, float to, bool includeFrom) {
    for (const ParticleBurst& burst : bursts) {
        // Spans normally exclude their start and include their end, so a burst on the border of
        // two steps fires once: at 0.1 it belongs to the step 0 to 0.1, not to 0.1 to 0.2.
        const bool after = includeFrom ? burst.time >= from : burst.time > from;
        if (after && burst.time <= to) {
            Emit(burst.count);
        }
    }
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) {
        return;
    }
    const Transform& transform = GetTransform();
    const glm::vec3 origin = transform.Position();
    const glm::quat rotation = transform.Rotation();
    const float halfAngle = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    for (int i = 0; i < count; ++i) {
        if (alive_ >= pool_.size()) {
            // Counts this particle and all those after it: asking for 8 with 3 slots free drops 5.
            dropped_ += static_cast<std::uint64_t>(count - i);
            return;
        }
        // The slot may still hold a dead particle, so every field has to be set here. The sequence
        // of random draws is part of what a seed means; reordering them changes the effect.
        Particle& p = pool_[alive_++];
        const glm::vec3 direction = rotation * DirectionInCone(random_, halfAngle);
        p.position = origin;
        if (shapeRadius > 0.0f) {
            // Uniform over the ball: a random direction, the radius by the cube root.
            p.position +=
                DirectionInCone(random_, glm::pi<float>()) * shapeRadius * std::cbrt(random_.Value());
        }
        p.velocity = direction * random_.Range(startSpeed.x, startSpeed.y);
        p.axis = DirectionInCone(random_, glm::pi<float>());
        // One mix for all four channels keeps the colour on the line between the two authored
        // ones.
        const float mix = random_.Value();
        p.color = startColorA + (startColorB - startColorA) * mix;
        p.age = 0.0f;
        // The floor keeps the division of age by lifetime in Instance away from zero.
        p.lifetime = std::max(random_.Range(startLifetime.x, startLifetime.y), 1e-3f);
        p.size = random_.Range(startSize.x, startSize.y);
        p.rotation = random_.Range(startRotation.x, startRotation.y);
        p.angularVelocity = random_.Range(angularVelocity.x, angularVelocity.y);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f || !IsAlive()) {
        return;
    }
    // Particles first, so that those born this step start at their birth place.
    const float slow = drag > 0.0f ? 1.0f / (1.0f + drag * dt) : 1.0f;
    std::size_t i = 0;
    while (i < alive_) {
        Particle& p = pool_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last living particle fills the gap, and i stays put because that one has not
            // been advanced yet. Indices therefore do not identify a particle from one step to the
            // next.
            p = pool_[--alive_];
            continue;
        }
        // Dividing by 1 + drag * dt can never reverse the motion: drag 3 over 0.5 s leaves 0.4 of
        // the speed, where 1 - drag * dt would give -0.5.
        p.velocity = (p.velocity + gravity * dt) * slow;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
    if (!emitting_) {
        return;
    }
    // A zero duration would make every step zero long, so a looping emitter could not use up its
    // time.
    const float length = std::max(duration, 1e-3f);
    float from = clock_;
    float remaining = dt;
    // A long frame (a stall, a resume) replays a few loops of a short looping emitter, not all.
    constexpr int MaxLoopsPerStep = 8;
    int loops = 0;
    while (emitting_ && remaining > 0.0f && loops < MaxLoopsPerStep) {
        // Steps are cut at the end of the loop. With a duration of 1, a clock at 0.9 and dt of
        // 0.3, it runs 0.1, wraps, then runs 0.2 and leaves the clock at 0.2.
        const float step = std::min(remaining, length - from);
        const float to = from + step;
        rateCarry_ += rateOverTime * step;
        // The tolerance keeps frame times that do not add up exactly (1/60) from losing a particle.
        if (rateCarry_ >= 1.0f - 1e-4f) {
            // The fraction is carried over: 20 a second at 60 frames adds a third per frame, so
            // one is born every third frame. When the tolerance rounds up, the carry goes slightly
            // negative and later steps repay it.
            const float whole = std::floor(rateCarry_ + 1e-4f);
            rateCarry_ -= whole;
            Emit(static_cast<int>(whole));
        }
        EmitBurstsUpTo(from, to, false);
        remaining -= step;
        if (to >= length) {
            if (looping) {
                // After the eighth wrap the loop ends and the time still remaining is discarded.
                ++loops;
                from = 0.0f;
                // A burst at time 0 opens every loop.
                EmitBurstsUpTo(0.0f, 0.0f, true);
            } else {
                // This also ends the while loop; living particles keep IsAlive true, so later
                // steps still move them.
                emitting_ = false;
            }
        } else {
            from = to;
        }
    }
    clock_ = from;
}

float ParticleSystem::SizeAt(float lifeFraction) const {
    return EvenKeys(sizeOverLifetime, lifeFraction, 1.0f);
}

glm::vec4 ParticleSystem::ColorAt(float lifeFraction) const {
    return EvenKeys(colorOverLifetime, lifeFraction, glm::vec4(1.0f));
}

DrawInstance ParticleSystem::Instance(std::size_t index, const glm::vec3& cameraRight,
                                      const glm::vec3& cameraUp, const glm::vec3& cameraForward) const {
    const Particle& p = pool_[index];
    // Simulate removes particles that reach their lifetime, so this stays below 1.
    const float t = p.age / p.lifetime;
    const float size = p.size * SizeAt(t);
    DrawInstance instance;
    instance.tint = p.color * ColorAt(t);
    const float roll = glm::radians(p.rotation);
    if (renderMode == ParticleRenderMode::Billboard) {
        // The plane's +Y towards the camera, its x and z along the screen's axes, rolled.
        const float c = std::cos(roll);
        const float s = std::sin(roll);
        // Columns of the matrix are the images of the mesh's axes. At a roll of 90 degrees x lies
        // along the camera's up and z along minus its right. meshScale plays no part in this mode.
        const glm::vec3 x = (cameraRight * c + cameraUp * s) * size;
        const glm::vec3 z = (cameraUp * c - cameraRight * s) * size;
        const glm::vec3 y = -cameraForward * size;
        instance.model = glm::mat4(glm::vec4(x, 0.0f), glm::vec4(y, 0.0f), glm::vec4(z, 0.0f),
                                   glm::vec4(p.position, 1.0f));
    } else {
        const glm::mat3 turn = glm::mat3_cast(glm::angleAxis(roll, p.axis));
        const glm::vec3 scale = meshScale * size;
        // Scaling the rotation's columns applies the scale along the mesh's own axes before it
        // turns, so a flattened coin keeps its shape while tumbling.
        instance.model = glm::mat4(glm::vec4(turn[0] * scale.x, 0.0f), glm::vec4(turn[1] * scale.y, 0.0f),
                                   glm::vec4(turn[2] * scale.z, 0.0f), glm::vec4(p.position, 1.0f));
    }
    return instance;
}

} // namespace Engine
