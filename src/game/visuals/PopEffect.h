// PopEffect: a short burst (the sparks over a customer's hands when it picks a product), kept
// inactive on its object and played by an authored call ("Play()"): the object appears at
// startScale of its size, grows past it with an overshoot while it rises, then shrinks away and
// goes inactive again, lifetime seconds in all. Playing again restarts it from its rest placement
// (its local placement when first played). It animates itself while it is active and costs
// nothing otherwise: no tween, nothing made or destroyed per burst.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace Larkspur::Visuals {

class PopEffect : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<PopEffect>& d);

    // Authored.
    float startScale = 0.2f;
    float lifetime = 0.45f;
    // Metres the burst rises over its life.
    float rise = 0.25f;

    void Play();
    bool IsPlaying() const { return playing; }

protected:
    void Update() override;

private:
    void Pose();

    bool captured = false;
    bool playing = false;
    float elapsed = 0.0f;
    glm::vec3 restPosition{0.0f};
    glm::vec3 restScale{1.0f};
};

} // namespace Larkspur::Visuals
