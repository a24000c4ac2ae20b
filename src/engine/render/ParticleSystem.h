// ParticleSystem: a small emitter of short-lived particles (the coins of a sale, sparkles),
// authored in content and drawn by the RenderSystem with the scene.
//
//   {"type": "ParticleSystem", "mesh": "data/render/effects.json#mesh-coin",
//    "material": "data/render/effects.json#coin", "renderMode": "Mesh", "maxParticles": 16,
//    "bursts": [{"time": 0, "count": 8}], "startLifetime": [0.7, 0.9], "startSpeed": [2.5, 3.5],
//    "coneAngle": 30, "gravity": [0, -9, 0], "sizeOverLifetime": [1, 1, 0]}
//
// Emission: Play() starts the emitter's clock. Over `duration` seconds it emits `rateOverTime`
// particles a second and each burst's `count` when the clock passes the burst's `time` (a burst at
// time 0 is emitted by Play itself, so the frame that plays an effect already shows it). A looping
// emitter starts its clock again at the end of its duration; another one stops emitting. Stop()
// ends the emission and lets the living particles finish; Clear() removes them; Emit(n) emits n at
// once. Play() while playing restarts the clock; particles already flying keep flying.
//
// Each particle starts at the emitter's world position (spread over a sphere of `shapeRadius`),
// moving within `coneAngle` degrees of the emitter's up axis at a speed from `startSpeed`, with a
// lifetime, size, rotation, spin and colour each drawn from its range (the colour between
// `startColorA` and `startColorB`). It then falls with `gravity` (world units per second squared),
// slows by `drag` (a fraction of its speed per second) and spins. `sizeOverLifetime` and
// `colorOverLifetime` multiply its size and colour over its life: keys spread evenly from birth to
// death, interpolated linearly (an empty list multiplies by 1). Particles live in world space: an
// emitter that moves leaves its particles behind.
//
// Drawing: `Billboard` particles are the mesh (a Plane, facing its +Y) turned to face the camera,
// rolled by their rotation; `Mesh` particles are the mesh scaled by `meshScale` tumbling about an
// axis of their own. All particles of one mesh and material, of every system, are one batch.
//
// Design decisions:
// - The pool is sized once, when the component wakes (`maxParticles`, at most MaxPoolSize); a dead
//   particle's slot is reused by the next one born, and particles that find the pool full are not
//   born. Emitting, simulating and drawing allocate nothing.
// - The random source is the system's own, seeded from `seed`, so a test sees the same particles on
//   every run and effects never disturb the World's random sequence (customers, products).
// - Time is the scaled frame time, or the unscaled one with `unscaledTime` (interface effects that
//   must not stop while the game is paused or sped up).
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace Engine {

class Material;
class Mesh;
struct DrawInstance;

enum class ParticleRenderMode { Billboard, Mesh };

struct ParticleBurst {
    float time = 0.0f;
    int count = 10;
    static void Describe(Content::TypeDescription<ParticleBurst>& d);
};

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    float rotation = 0.0f;        // degrees
    float angularVelocity = 0.0f; // degrees per second
};

class ParticleSystem : public Component {
public:
    // A bound on authored pools: far more than an effect needs, far less than a typo can ask for.
    static constexpr int MaxPoolSize = 4096;

    // Authored.
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    glm::vec3 meshScale{1.0f};
    int maxParticles = 32;
    float duration = 1.0f;
    bool looping = false;
    bool playOnAwake = false;
    float rateOverTime = 0.0f;
    std::vector<ParticleBurst> bursts;
    glm::vec2 startLifetime{1.0f, 1.0f};
    glm::vec2 startSpeed{1.0f, 1.0f};
    glm::vec2 startSize{0.2f, 0.2f};
    glm::vec2 startRotation{0.0f, 0.0f};
    glm::vec2 angularVelocity{0.0f, 0.0f};
    glm::vec4 startColorA{1.0f};
    glm::vec4 startColorB{1.0f};
    float shapeRadius = 0.0f;
    float coneAngle = 25.0f;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float drag = 0.0f;
    std::vector<float> sizeOverLifetime;
    std::vector<glm::vec4> colorOverLifetime;
    bool unscaledTime = false;
    std::uint32_t seed = 1;

    static void Describe(Content::TypeDescription<ParticleSystem>& d);

    void Play();
    void Stop();
    void Clear();
    void Emit(int count);

    // Emitting (between Play and the end of the duration or Stop).
    bool IsEmitting() const { return emitting_; }
    // Emitting or with particles still alive.
    bool IsAlive() const { return emitting_ || alive_ > 0; }
    std::size_t ParticleCount() const { return alive_; }
    // The pool's size: the most particles alive at once.
    std::size_t Capacity() const { return pool_.size(); }
    const Particle& GetParticle(std::size_t index) const { return pool_[index]; }
    // Where the pool lives: the same address for the system's whole life.
    const Particle* PoolData() const { return pool_.data(); }
    // Particles that found the pool full since the system woke.
    std::uint64_t DroppedCount() const { return dropped_; }

    // Advances emission and particles by dt seconds (Update does, with the frame's time).
    void Simulate(float dt);

    // The size and colour multipliers of a particle at this point of its life (0 to 1).
    float SizeAt(float lifeFraction) const;
    glm::vec4 ColorAt(float lifeFraction) const;

    // The draw instance of living particle `index`, seen by a camera with these world axes.
    DrawInstance Instance(std::size_t index, const glm::vec3& cameraRight, const glm::vec3& cameraUp,
                          const glm::vec3& cameraForward) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    friend class RenderSystem;

    void EmitBurstsUpTo(float from, float to, bool includeFrom);

    std::vector<Particle> pool_;
    std::size_t alive_ = 0;
    Random random_;
    bool emitting_ = false;
    float clock_ = 0.0f;
    float rateCarry_ = 0.0f;
    std::uint64_t dropped_ = 0;
    int renderSlot_ = -1;
};

} // namespace Engine
