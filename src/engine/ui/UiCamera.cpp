/*
 * Turns a screen position into a ray through the scene and a world point back into a screen
 * position. Both directions build the same right, up and forward axes from the Transform and pass
 * through coordinates of -1 to 1 across the screen, so a change to one projection needs its
 * inverse in the other.
 */
#include "engine/ui/UiCamera.h"

#include "engine/content/TypeDescription.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

void UiCamera::Describe(Content::TypeDescription<UiCamera>& d) {
    d.Field("orthographic", &UiCamera::orthographic);
    d.Field("orthographicSize", &UiCamera::orthographicSize);
    d.Field("fieldOfView", &UiCamera::fieldOfView);
    d.Field("nearClip", &UiCamera::nearClip);
    d.Field("farClip", &UiCamera::farClip);
}

Ray UiCamera::ScreenPointToRay(const glm::vec2& screenPosition, const glm::vec2& screenSize) const {
    const Transform& transform = GetTransform();
    // At least one pixel each way, so a zero-sized screen divides by neither zero here nor in the
    // aspect.
    const glm::vec2 size = glm::max(screenSize, glm::vec2(1));
    const glm::vec2 ndc = screenPosition / size * 2.0f - glm::vec2(1);
    const float aspect = size.x / size.y;
    const glm::vec3 forward = transform.Forward();
    const glm::vec3 up = transform.Up();
    // Screen right: +X for a camera that is not turned.
    const glm::vec3 right = glm::normalize(glm::cross(up, forward));
    // Parallel rays: the origin moves instead of the direction. With orthographicSize 5 on 1080 x
    // 1920 the aspect is 0.5625, so the right edge starts 2.8125 units from the centre.
    if (orthographic) {
        const glm::vec3 origin = transform.Position() + right * (ndc.x * orthographicSize * aspect) +
                                 up * (ndc.y * orthographicSize) + forward * nearClip;
        return Ray{origin, forward};
    }
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec3 direction = forward + right * (ndc.x * tanHalf * aspect) + up * (ndc.y * tanHalf);
    // The start lies nearClip along the ray itself, not on a flat near plane.
    return Ray{transform.Position() + glm::normalize(direction) * nearClip, glm::normalize(direction)};
}

bool UiCamera::WorldToScreenPoint(const glm::vec3& point, const glm::vec2& screenSize,
                                  glm::vec2& screenPosition) const {
    const Transform& transform = GetTransform();
    const glm::vec2 size = glm::max(screenSize, glm::vec2(1));
    const float aspect = size.x / size.y;
    const glm::vec3 forward = transform.Forward();
    const glm::vec3 up = transform.Up();
    const glm::vec3 right = glm::normalize(glm::cross(up, forward));
    const glm::vec3 d = point - transform.Position();
    const float depth = glm::dot(d, forward);
    glm::vec2 ndc;
    if (orthographic) {
        ndc = glm::vec2(glm::dot(d, right) / (orthographicSize * aspect), glm::dot(d, up) / orthographicSize);
    } else {
        // Dividing by such a depth would mirror the point or blow up; screenPosition stays
        // untouched.
        if (depth <= 0) {
            return false;
        }
        const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
        ndc = glm::vec2(glm::dot(d, right) / (depth * tanHalf * aspect), glm::dot(d, up) / (depth * tanHalf));
    }
    screenPosition = (ndc + glm::vec2(1)) * 0.5f * size;
    return orthographic || depth > 0;
}

} // namespace Engine::UI
