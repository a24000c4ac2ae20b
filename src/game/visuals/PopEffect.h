// PopEffect: a one-shot burst spawned by an effect group (the puff over a customer's hands when it
// picks a product): on its first frame its object grows from startScale to its authored scale with
// an overshoot, then shrinks away and is destroyed, lifetime seconds in all.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/scene/Component.h"

namespace Larkspur::Visuals {

class PopEffect : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<PopEffect>& d);

    // Authored.
    float startScale = 0.2f;
    float lifetime = 0.45f;
    // Metres the burst rises over its life.
    float rise = 0.25f;

protected:
    void Start() override;
};

} // namespace Larkspur::Visuals
