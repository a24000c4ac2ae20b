// Camera: how the scene is seen. It looks along its object's forward axis (+Z) with its up axis up;
// orthographic (half the visible height is `orthographicSize` world units) or perspective (vertical
// `fieldOfView` in degrees). Its aspect is the screen's: the render device's drawable size, or the
// size set on the render system when no device is attached (tests, headless runs).
//
// Screen points are in pixels from the bottom-left corner of the screen; their z is the distance
// in front of the camera along its forward axis.
//
// The main camera is the first enabled camera on an active object tagged "MainCamera" (first in the
// order they were enabled). The world's render system holds the enabled cameras and keeps the main
// one found: while it stays enabled and tagged it is the main camera; none is looked up by a walk
// of the scene.
#pragma once

#include "engine/content/TypeDescription.h"
#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace Engine {

class Camera : public Component {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    // Authored.
    bool orthographic = true;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec3 backgroundColor{0.7f, 0.85f, 0.85f};

    static void Describe(Content::TypeDescription<Camera>& d);
    static Camera* Main(const World& world);

    int PixelWidth() const;
    int PixelHeight() const;
    // Width over height.
    float Aspect() const;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    Ray ScreenPointToRay(const glm::vec3& screenPoint) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& worldPoint) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
