/*
 * Finds the main camera and converts between world space and screen pixels. Enabling and disabling
 * keep the render system's camera list current, and Main searches that list only when the
 * remembered camera is gone or no longer tagged. Both screen conversions use the same projection
 * times view product, one of them inverted, so they agree on the mapping of pixels.
 */
#include "engine/render/Camera.h"

#include "engine/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

void Camera::Describe(Content::TypeDescription<Camera>& d) {
    d.Field("orthographic", &Camera::orthographic);
    d.Field("orthographicSize", &Camera::orthographicSize);
    d.Field("fieldOfView", &Camera::fieldOfView);
    d.Field("nearClipPlane", &Camera::nearClipPlane);
    d.Field("farClipPlane", &Camera::farClipPlane);
    d.Field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::Main(const World& world) {
    // Every enabled camera on an active object is registered with the render system, so no camera
    // means no system, and the main one is found without a walk of the scene.
    RenderSystem* system = world.FindSystem<RenderSystem>();
    if (system == nullptr) {
        return nullptr;
    }
    Camera* kept = system->mainCamera_.Get();
    if (kept != nullptr && kept->GetSceneObject().CompareTag(MainCameraTag)) {
        return kept;
    }
    // Dropped before the search so that a camera that lost its tag is not kept when no other
    // matches.
    system->mainCamera_.Reset();
    for (Camera* camera : system->cameras_) {
        if (camera->GetSceneObject().CompareTag(MainCameraTag)) {
            system->mainCamera_ = Ref<Camera>(camera);
            return camera;
        }
    }
    return nullptr;
}

void Camera::OnEnable() {
    GetWorld().GetSystem<RenderSystem>().Register(*this);
}

void Camera::OnDisable() {
    // FindSystem may return null, in which case there is no list to leave.
    if (auto* system = GetWorld().FindSystem<RenderSystem>()) {
        system->Unregister(*this);
    }
}

int Camera::PixelWidth() const {
    const World& world = GetWorld();
    const auto* system = world.FindSystem<RenderSystem>();
    return system ? system->ScreenSize().x : 1080;
}

int Camera::PixelHeight() const {
    const World& world = GetWorld();
    const auto* system = world.FindSystem<RenderSystem>();
    return system ? system->ScreenSize().y : 1920;
}

float Camera::Aspect() const {
    // The floor of 1 avoids dividing by zero when the drawable has no height.
    return static_cast<float>(PixelWidth()) / static_cast<float>(std::max(PixelHeight(), 1));
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    // The camera looks along +Z of a left-handed frame; GL view space looks along -Z of a right-handed
    // one, hence the mirror of z (which also turns the screen winding of front faces clockwise).
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
    // Built from position and rotation only, so the object's scale never distorts the view. A
    // point 5 units ahead has z = 5 after the inverse and -5 after the mirror.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Keeps the far plane beyond the near one whatever was authored; equal planes would divide by
    // zero in the projection.
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic) {
        const float halfHeight = std::max(orthographicSize, 1e-4f);
        const float halfWidth = halfHeight * aspect;
        return glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
    }
    // At 0 or 180 degrees the tangent of the half angle is zero or unbounded, hence the clamp.
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), aspect, nearPlane, farPlane);
}

Ray Camera::ScreenPointToRay(const glm::vec3& screenPoint) const {
    // Maps pixels to -1..1: on a 1080 wide screen, x = 540 gives 0 and x = 1080 gives 1. The z of
    // screenPoint is ignored.
    const glm::vec2 ndc(2.0f * screenPoint.x / static_cast<float>(PixelWidth()) - 1.0f,
                        2.0f * screenPoint.y / static_cast<float>(PixelHeight()) - 1.0f);
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    // The ray starts on the near plane, not at the camera's position, so hit distances are
    // measured from there.
    return Ray{glm::vec3(nearPoint), glm::normalize(glm::vec3(farPoint - nearPoint))};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& worldPoint) const {
    const glm::vec4 clip = ProjectionMatrix() * ViewMatrix() * glm::vec4(worldPoint, 1.0f);
    // In perspective, w is zero level with the camera and negative behind it, where x and y come
    // out mirrored; callers can tell by a z that is not positive.
    const glm::vec3 ndc = glm::vec3(clip) / (clip.w != 0.0f ? clip.w : 1.0f);
    const float depth = glm::dot(worldPoint - GetTransform().Position(), GetTransform().Forward());
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(PixelWidth()),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(PixelHeight()), depth};
}

} // namespace Engine
