#include "app/SectionView.h"

#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "game/camera/RailCameraController.h"
#include "game/market/MarketSection.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <string>

namespace Larkspur::App {

Engine::SceneObject* FindMarketSection(const Engine::World& world, std::string_view name) {
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
    Engine::SceneObject* object = plain ? world.FindObject("Market/" + std::string(name)) : nullptr;
    return object && object->GetComponentInChildren<Market::MarketSection>(true) ? object : nullptr;
}

CameraControl::RailCameraController* FindRailCamera(const Engine::World& world) {
    Engine::Camera* camera = Engine::Camera::Main(world);
    return camera ? camera->GetSceneObject().GetComponent<CameraControl::RailCameraController>() : nullptr;
}

bool ViewSectionObject(Engine::World& world, const Engine::SceneObject& sectionRoot) {
    return ViewPoint(world, sectionRoot.GetTransform().Position());
}

bool ViewPoint(Engine::World& world, const glm::vec3& point, bool holdPastEnds) {
    CameraControl::RailCameraController* rail = FindRailCamera(world);
    if (!rail || !rail->railStart || !rail->railEnd) {
        return false;
    }
    // The section is in view when the camera's forward meets the floor at it, which lies ahead of
    // the camera (and to one side, for a turned camera): the camera goes to the section less that.
    const Engine::Transform& camera = rail->GetTransform();
    const glm::vec3 forward = camera.Forward();
    const glm::vec3 ahead = forward.y < -1e-3f ? forward * (-camera.Position().y / forward.y) : glm::vec3(0);
    const glm::vec3 wanted = glm::vec3(point.x, 0.0f, point.z) - ahead;
    const glm::vec3 start = rail->railStart->GetTransform().Position();
    const glm::vec3 along = rail->railEnd->GetTransform().Position() - start;
    const float length = glm::length(along);
    const float target = length > 1e-4f ? glm::dot(wanted - start, along / length) : 0.0f;
    if (length > 1e-4f && ((target >= 0 && target <= length) || !holdPastEnds)) {
        rail->ScrollAlong(target - rail->RailPosition());
    } else if (!holdPastEnds) {
        rail->ScrollAlong(-rail->RailPosition()); // a rail of no length: its one point
    } else if (glm::distance(wanted, start) > 0.01f) {
        // Past the rail's reach (a locked section): held there, at the camera's height.
        rail->HoldAt({wanted.x, camera.Position().y, wanted.z});
    }
    return true;
}

} // namespace Larkspur::App
