/*
 * Turns the registered renderers, particle systems, lights and camera into one sorted DrawList per
 * frame and submits it to the device. Components enter and leave through Register and Unregister,
 * which keep raw pointers, so a component must unregister before it dies. Step picks the main
 * camera and calls BuildDrawList, which culls mesh renderers, lets AddParticles append the
 * particles, sorts everything by batch key and cuts the result into batches. items_ and particles_
 * are scratch space shared by those two methods and refilled on each build.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/IRenderDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Engine {
namespace {

// The six planes of a view-projection matrix (Gribb and Hartmann), normalised, pointing inwards.
struct Frustum {
    glm::vec4 planes[6];

    explicit Frustum(const glm::mat4& m) {
        // GLM stores columns, so the transpose makes t[i] row i of the matrix. A point is inside
        // when -w <= x, y, z <= w in clip space, and each of these six inequalities becomes one
        // sum or difference of rows.
        const glm::mat4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        for (glm::vec4& p : planes) {
            // Dividing all four components by the normal's length makes the plane equation yield a
            // distance in world units, which Meets can compare with a radius.
            p /= glm::length(glm::vec3(p));
        }
    }
    // Errs towards true: a sphere is rejected only when it lies wholly behind one plane, so one
    // just outside a corner of the view may still pass.
    bool Meets(const glm::vec3& center, float radius) const {
        for (const glm::vec4& p : planes) {
            if (glm::dot(glm::vec3(p), center) + p.w < -radius) {
                return false;
            }
        }
        return true;
    }
};

// Opaque before transparent, then by mesh and material: equal keys are one batch, and the batches
// of one mesh follow one another (a device may draw them together).
std::uint64_t BatchKey(const Mesh& mesh, const Material& material) {
    // Bit 63 is transparency, bits 32 to 62 the mesh serial and the low 32 bits the material
    // serial. Mesh 2 with material 5 gives 0x0000000200000005 when opaque and 0x8000000200000005
    // when transparent, which sorts after every opaque key.
    return (static_cast<std::uint64_t>(material.Transparent()) << 63) |
           ((mesh.Serial() & 0x7fffffffULL) << 32) | (material.Serial() & 0xffffffffULL);
}

} // namespace

// Neither side is ever below 1: a drawable of 0 by 720 is reported as 1 by 720.
glm::ivec2 RenderSystem::ScreenSize() const {
    if (device_) {
        const glm::ivec2 size = device_->DrawableSize();
        return {std::max(size.x, 1), std::max(size.y, 1)};
    }
    return {std::max(screenSize_.x, 1), std::max(screenSize_.y, 1)};
}

void RenderSystem::Register(MeshRenderer& renderer) {
    if (renderer.renderSlot_ >= 0) {
        return;
    }
    // The slot is the renderer's index in renderers_. It makes a second Register do nothing and
    // lets Unregister work without a search.
    renderer.renderSlot_ = static_cast<int>(renderers_.size());
    renderers_.push_back(&renderer);
}

void RenderSystem::Unregister(MeshRenderer& renderer) {
    if (renderer.renderSlot_ < 0) {
        return;
    }
    const auto slot = static_cast<std::size_t>(renderer.renderSlot_);
    // The last entry fills the gap, so removing A from [A, B, C] leaves [C, B] with C's slot now
    // 0. The removed renderer may itself be the last entry, which is why its own slot is set to -1
    // only at the end.
    renderers_[slot] = renderers_.back();
    renderers_[slot]->renderSlot_ = static_cast<int>(slot);
    renderers_.pop_back();
    renderer.renderSlot_ = -1;
}

void RenderSystem::Register(ParticleSystem& system) {
    if (system.renderSlot_ >= 0) {
        return;
    }
    system.renderSlot_ = static_cast<int>(particleSystems_.size());
    particleSystems_.push_back(&system);
}

void RenderSystem::Unregister(ParticleSystem& system) {
    if (system.renderSlot_ < 0) {
        return;
    }
    const auto slot = static_cast<std::size_t>(system.renderSlot_);
    particleSystems_[slot] = particleSystems_.back();
    particleSystems_[slot]->renderSlot_ = static_cast<int>(slot);
    particleSystems_.pop_back();
    system.renderSlot_ = -1;
}

// Expects items_ to hold the current build's mesh items and appends to them. Particles are not
// tested against the frustum. Each item keeps an index into particles_, since a pointer would
// dangle when that vector grows.
void RenderSystem::AddParticles(const Camera& camera, DrawList& list) {
    particles_.clear();
    const Transform& view = camera.GetTransform();
    const glm::vec3 right = view.Right();
    const glm::vec3 up = view.Up();
    const glm::vec3 forward = view.Forward();
    for (const ParticleSystem* system : particleSystems_) {
        const Mesh* mesh = system->mesh.get();
        const Material* material = system->material.get();
        if (system->alive_ == 0 || !mesh || !material || material->alpha <= 0.0f) {
            continue;
        }
        const std::uint64_t key = BatchKey(*mesh, *material);
        for (std::size_t i = 0; i < system->alive_; ++i) {
            const auto index = static_cast<std::uint32_t>(particles_.size());
            particles_.push_back(system->Instance(i, right, up, forward));
            const glm::vec3 position(particles_.back().model[3]);
            items_.push_back(
                {key, glm::dot(position - list.cameraPosition, forward), nullptr, system, index});
        }
    }
}

void RenderSystem::Register(DirectionalLight& light) {
    if (std::find(lights_.begin(), lights_.end(), &light) == lights_.end()) {
        lights_.push_back(&light);
    }
}

void RenderSystem::Unregister(DirectionalLight& light) {
    // Removal keeps the order of the others, which matters because BuildDrawList lights the scene
    // with the first entry alone.
    lights_.erase(std::remove(lights_.begin(), lights_.end(), &light), lights_.end());
}

void RenderSystem::Register(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) {
        cameras_.push_back(&camera);
    }
}

void RenderSystem::Unregister(Camera& camera) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &camera), cameras_.end());
    // Drops the cached main camera too, so the cache does not go on naming an unregistered one.
    if (mainCamera_.Get() == &camera) {
        mainCamera_.Reset();
    }
}

void RenderSystem::Step(World& world) {
    if (!device_) {
        return;
    }
    const auto begin = std::chrono::steady_clock::now();
    list_.Clear();
    if (const Camera* camera = Camera::Main(world)) {
        BuildDrawList(*camera, list_);
    } else {
        // The otherwise cleared list is still submitted, so the device gets a frame even without a
        // camera.
        list_.viewport = ScreenSize();
    }
    lastBuildSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    device_->Submit(list_);
    lastSubmitSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void RenderSystem::BuildDrawList(const Camera& camera, DrawList& list) {
    list.Clear();
    list.viewport = ScreenSize();
    list.view = camera.ViewMatrix();
    list.projection = camera.ProjectionMatrix();
    list.cameraPosition = camera.GetTransform().Position();
    list.clearColor = camera.backgroundColor;
    const glm::vec3 cameraForward = camera.GetTransform().Forward();

    if (!lights_.empty()) {
        const DirectionalLight& light = *lights_.front();
        // Points towards the light, against its forward axis: a light shining along (0, -1, 0)
        // gives (0, 1, 0).
        list.lightDirection = -glm::normalize(light.GetTransform().Forward());
        list.lightColor = light.color * light.intensity;
        list.skyColor = light.skyColor;
        list.groundColor = light.groundColor;
    } else {
        list.lightDirection = glm::normalize(glm::vec3(0.3f, 1.0f, -0.4f));
        list.lightColor = glm::vec3(0.7f);
        list.skyColor = glm::vec3(0.6f);
        list.groundColor = glm::vec3(0.35f);
    }

    const Frustum frustum(list.projection * list.view);
    items_.clear();
    for (const MeshRenderer* renderer : renderers_) {
        const Mesh* mesh = renderer->mesh.get();
        const Material* material = renderer->material.get();
        const glm::mat4& model = renderer->GetTransform().LocalToWorldMatrix();
        const glm::vec3 position(model[3]);
        // Shadows come before the mesh and view checks below, so a caster that is itself out of
        // view can still show its blob.
        if (renderer->castShadow) {
            float radius = renderer->shadowRadius;
            if (radius <= 0.0f) {
                // Without a set radius the blob follows the larger horizontal axis: lengths 2 and
                // 3 give 0.6 * 3 = 1.8.
                radius = 0.6f * std::max(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[2])));
            }
            const float height = std::max(position.y, 0.0f);
            // Fades linearly with height: 1 at or below the floor, 0.75 at 1.5, and 0 from 6
            // upwards, where no blob is added.
            const float strength = std::clamp(1.0f - height / 6.0f, 0.0f, 1.0f);
            if (strength > 0.0f && frustum.Meets(glm::vec3(position.x, 0.0f, position.z), radius)) {
                list.shadows.push_back({glm::vec3(position.x, 0.0f, position.z), radius, strength});
            }
        }
        if (!mesh || !material || material->alpha <= 0.0f) {
            continue;
        }
        const glm::vec3 low = mesh->BoundsMin();
        const glm::vec3 high = mesh->BoundsMax();
        const glm::vec3 center(model * glm::vec4((low + high) * 0.5f, 1.0f));
        const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                      glm::length(glm::vec3(model[2]))});
        // Half the box diagonal times the largest axis length encloses the mesh under rotation and
        // uneven scale. A unit cube scaled by 2 gets about 0.866 * 2 = 1.73.
        const float radius = 0.5f * glm::length(high - low) * scale;
        if (!frustum.Meets(center, radius)) {
            continue;
        }
        items_.push_back({BatchKey(*mesh, *material), glm::dot(center - list.cameraPosition, cameraForward),
                          renderer, nullptr, 0});
    }
    AddParticles(camera, list);
    std::sort(items_.begin(), items_.end(),
              [](const SortItem& a, const SortItem& b) { return a.key < b.key; });

    std::size_t begin = 0;
    while (begin < items_.size()) {
        std::size_t end = begin + 1;
        while (end < items_.size() && items_[end].key == items_[begin].key) {
            ++end;
        }
        DrawBatch batch;
        // This refers to a position in items_, not to a fixed item, so mesh and material are read
        // before the depth sort below can put another item there.
        const SortItem& first = items_[begin];
        batch.mesh = first.renderer ? first.renderer->mesh.get() : first.system->mesh.get();
        batch.material = first.renderer ? first.renderer->material.get() : first.system->material.get();
        batch.firstInstance = static_cast<std::uint32_t>(list.instances.size());
        batch.instanceCount = static_cast<std::uint32_t>(end - begin);
        if (batch.material->Transparent()) {
            // Within a transparent batch, the farthest instance first.
            std::sort(items_.begin() + static_cast<std::ptrdiff_t>(begin),
                      items_.begin() + static_cast<std::ptrdiff_t>(end),
                      [](const SortItem& a, const SortItem& b) { return a.depth > b.depth; });
        } else {
            // Opaque keys sort first, so this count is also the index of the first transparent
            // batch.
            ++list.opaqueBatchCount;
        }
        for (std::size_t i = begin; i < end; ++i) {
            const SortItem& item = items_[i];
            if (item.renderer) {
                list.instances.push_back(
                    {item.renderer->GetTransform().LocalToWorldMatrix(), item.renderer->Tint()});
            } else {
                list.instances.push_back(particles_[item.particle]);
            }
        }
        list.batches.push_back(batch);
        begin = end;
    }
    // Transparent batches back to front by their farthest instance.
    const auto firstTransparent = list.batches.begin() + static_cast<std::ptrdiff_t>(list.opaqueBatchCount);
    // The depth sort put each batch's farthest item at firstInstance. Only the batch records move
    // here; the instances stay put, so their indices remain right.
    std::sort(firstTransparent, list.batches.end(), [&](const DrawBatch& a, const DrawBatch& b) {
        const auto depth = [&](const DrawBatch& batch) {
            return glm::dot(glm::vec3(list.instances[batch.firstInstance].model[3]) - list.cameraPosition,
                            cameraForward);
        };
        return depth(a) > depth(b);
    });
}

} // namespace Engine
