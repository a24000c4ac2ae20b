// ScalePunch: a short elastic pop of its object's scale, played by an authored call ("Play()"),
// e.g. from the customer's product-picked effect. The punch swings around the scale the object has
// when it starts and comes back exactly to it; a new Play first completes the running one, so
// quick repeats never let the scale drift. With reduce motion on it does not punch.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace Larkspur::Visuals {

class ScalePunch : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<ScalePunch>& d);

    // Authored: the swing added to the scale at its peak, in local scale units.
    glm::vec3 punch{0.25f, 0.25f, 0.25f};
    float duration = 0.35f;
    int vibrato = 6;
    float elasticity = 0.6f;

    void Play();
};

} // namespace Larkspur::Visuals
