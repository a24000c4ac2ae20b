#include "game/visuals/CustomerLook.h"

#include "engine/World.h"
#include "engine/render/MeshRenderer.h"

namespace Larkspur::Visuals {
namespace {

glm::vec3 Pick(Engine::Random& random, const std::vector<glm::vec3>& choices) {
    if (choices.empty()) {
        return glm::vec3(1.0f);
    }
    const int index = random.Range(0, static_cast<int>(choices.size()));
    return choices[static_cast<std::size_t>(index)];
}

void Tint(Engine::Ref<Engine::MeshRenderer>& renderer, const glm::vec3& color) {
    if (Engine::MeshRenderer* live = renderer.Get()) {
        live->SetTint(glm::vec4(color, 1.0f));
    }
}

} // namespace

void CustomerLook::Describe(Engine::Content::TypeDescription<CustomerLook>& d) {
    d.Field("body", &CustomerLook::body);
    d.Field("head", &CustomerLook::head);
    d.Field("leftHand", &CustomerLook::leftHand);
    d.Field("rightHand", &CustomerLook::rightHand);
    d.Field("bodyColors", &CustomerLook::bodyColors);
    d.Field("skinTints", &CustomerLook::skinTints);
}

void CustomerLook::Awake() {
    // A source of its own, seeded from where the customer appears: the game's random sequence stays
    // the same with or without the looks, and a replayed run dresses its customers alike.
    const glm::vec3 at = GetTransform().Position();
    std::uint64_t seed = 0x9e37'79b9'7f4a'7c15ULL;
    for (const float coordinate : {at.x, at.y, at.z}) {
        seed =
            seed * 1'000'003ULL + static_cast<std::uint64_t>(static_cast<std::int64_t>(coordinate * 1000.0f));
    }
    Engine::Random random(seed);
    const glm::vec3 clothes = Pick(random, bodyColors);
    const glm::vec3 skin = Pick(random, skinTints);
    Tint(body, clothes);
    Tint(head, skin);
    Tint(leftHand, skin);
    Tint(rightHand, skin);
}

} // namespace Larkspur::Visuals
