// CustomerLook: gives each customer its own colours when it is made: a body colour and a skin tint,
// each picked from its authored list (seeded by where the customer appears), applied as tints of the
// model's mesh renderers (the body's material is white, the skin's a base skin colour). Hands take
// the head's tint.
#pragma once

#include "engine/content/TypeDescription.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace Engine {
class MeshRenderer;
}

namespace Larkspur::Visuals {

class CustomerLook : public Engine::Component {
public:
    // Authored.
    Engine::Ref<Engine::MeshRenderer> body;
    Engine::Ref<Engine::MeshRenderer> head;
    Engine::Ref<Engine::MeshRenderer> leftHand;
    Engine::Ref<Engine::MeshRenderer> rightHand;
    std::vector<glm::vec3> bodyColors;
    std::vector<glm::vec3> skinTints;

    static void Describe(Engine::Content::TypeDescription<CustomerLook>& d);

protected:
    void Awake() override;
};

} // namespace Larkspur::Visuals
