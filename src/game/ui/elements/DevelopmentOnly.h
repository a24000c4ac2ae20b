// DevelopmentOnly: keeps its object (and everything below it) only in the development mode
// (`--dev`, the World's authoring mode); in a player's game it deactivates the object when it is
// created, so nothing below it ever starts or costs a frame.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/scene/Component.h"

namespace Larkspur::UI::Elements {

class DevelopmentOnly : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<DevelopmentOnly>&) {}

protected:
    void Awake() override;
};

} // namespace Larkspur::UI::Elements
