// DirectionalLight: the scene's sun. Its light travels along the object's forward direction; the
// hemisphere ambient blends from the sky colour on surfaces facing up to the ground colour on
// surfaces facing down. The first active one in the scene lights the frame; without one, a soft
// light from above is used.
#pragma once

#include "engine/content/TypeDescription.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace Engine {

class DirectionalLight : public Component {
public:
    // Authored.
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 0.75f;
    glm::vec3 skyColor{0.62f, 0.64f, 0.68f};
    glm::vec3 groundColor{0.42f, 0.36f, 0.34f};

    static void Describe(Content::TypeDescription<DirectionalLight>& d);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Engine
