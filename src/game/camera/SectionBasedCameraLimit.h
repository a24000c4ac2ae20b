// SectionBasedCameraLimit: moves the far end of the camera's range as market sections unlock.
// With one unlocked section the end lies initialAllowedDistance from cameraStart along the
// direction the two were placed in; each further unlocked section adds distancePerUnlockedSection
// and raises the end's local height by heightPerSection.
//
// The direction and the sections (every MarketSection of the scene) are taken on the first frame;
// the end is placed in every Update, so the rail camera's LateUpdate of the same frame sees it. For
// the end to bound the camera, the camera's railEnd is cameraLimit (or follows it).
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine {
class SceneObject;
namespace Content {
template <class T> class TypeDescription;
}
} // namespace Engine

namespace Larkspur::Market {
class MarketSection;
}

namespace Larkspur::CameraControl {

class SectionBasedCameraLimit : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<SectionBasedCameraLimit>& d);

    Engine::Ref<Engine::SceneObject> cameraStart;
    Engine::Ref<Engine::SceneObject> cameraLimit;
    float initialAllowedDistance = 50;
    float distancePerUnlockedSection = 50;
    float heightPerSection = 6.15f;

    // The number of the sections found on the first frame that are unlocked now.
    int UnlockedSectionCount() const;

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<Engine::Ref<Market::MarketSection>> sections;
    glm::vec3 direction{0, 0, 0};
    bool ready = false;
};

} // namespace Larkspur::CameraControl
