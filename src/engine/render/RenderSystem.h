// RenderSystem: the engine's renderer front end. Mesh renderers and lights register themselves
// while enabled; in the Render phase of each frame, when a device is attached, the system builds
// the frame's DrawList from the main camera and hands it to the device.
//
// Building the list: every registered renderer with a mesh and a material whose bounding sphere
// meets the camera's view is one instance; instances are sorted by (transparent, material, mesh) and
// each run of one pair is one batch. Transparent batches follow the opaque ones, ordered by their
// distance from the camera, farthest first. Particle systems add one instance per living particle,
// batched with every other instance of their mesh and material. Shadow casters add a blob on the floor (y =
// 0) below them. The vectors keep their capacity from frame to frame: a steady scene allocates nothing.
//
// Without a device nothing is built (headless runs pay nothing); without a main camera nothing is
// drawn. The screen size is the device's drawable size, or the one set here without a device.
#pragma once

#include "engine/World.h"
#include "engine/core/Ref.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {

class Camera;
class DirectionalLight;
class IRenderDevice;
class MeshRenderer;
class ParticleSystem;

class RenderSystem : public IWorldSystem {
public:
    explicit RenderSystem(World& world) : world_(world) {}

    SystemPhase Phase() const override { return SystemPhase::Render; }
    void Step(World& world) override;

    // The device stays the caller's; null detaches it.
    void SetDevice(IRenderDevice* device) { device_ = device; }
    IRenderDevice* Device() const { return device_; }

    glm::ivec2 ScreenSize() const;
    // Used while no device is attached.
    void SetScreenSize(glm::ivec2 size) { screenSize_ = size; }

    // Builds the frame as the next Step would submit it (tests and tools call this directly).
    void BuildDrawList(const Camera& camera, DrawList& list);
    const DrawList& LastDrawList() const { return list_; }
    std::size_t RendererCount() const { return renderers_.size(); }
    std::size_t ParticleSystemCount() const { return particleSystems_.size(); }
    // CPU time of the last Step: building the list and the device's submission (for statistics).
    double LastSubmitSeconds() const { return lastSubmitSeconds_; }
    // The part of it spent building the list; the rest is the device's (a software GL driver does
    // its vertex work there on the CPU).
    double LastBuildSeconds() const { return lastBuildSeconds_; }

    // Called by the components.
    void Register(MeshRenderer& renderer);
    void Unregister(MeshRenderer& renderer);
    void Register(ParticleSystem& system);
    void Unregister(ParticleSystem& system);
    void Register(DirectionalLight& light);
    void Unregister(DirectionalLight& light);
    void Register(Camera& camera);
    void Unregister(Camera& camera);

private:
    friend class Camera;

    // A mesh renderer's instance, or (renderer null) particle instance `particle` of particles_.
    struct SortItem {
        std::uint64_t key;
        float depth;
        const MeshRenderer* renderer;
        const ParticleSystem* system;
        std::uint32_t particle;
    };

    void AddParticles(const Camera& camera, DrawList& list);

    World& world_;
    IRenderDevice* device_ = nullptr;
    glm::ivec2 screenSize_{1080, 1920};
    std::vector<MeshRenderer*> renderers_;
    std::vector<DirectionalLight*> lights_;
    // The enabled cameras on active objects, in the order they were enabled.
    std::vector<Camera*> cameras_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<DrawInstance> particles_;
    std::vector<SortItem> items_;
    DrawList list_;
    double lastSubmitSeconds_ = 0.0;
    double lastBuildSeconds_ = 0.0;
    // The main camera found last (Camera::Main).
    Ref<Camera> mainCamera_;
};

} // namespace Engine
