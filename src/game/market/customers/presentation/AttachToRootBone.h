// AttachToRootBone: moves its object under a named transform of the character it belongs to, at
// run time, so a carried or worn thing follows the part the poses move. On its first frame it looks
// through its parent and the parent's active descendants, in hierarchy order (depth first, children
// in their order), for the first transform named childName, and makes its own transform a child of
// it, keeping its world placement. Its own object and what lies below it are never candidates.
// When nothing matches (or it has no parent), nothing changes.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/scene/Component.h"

#include <string>

namespace Engine {
class Transform;
}

namespace Larkspur::Market::Customers::Presentation {

class AttachToRootBone : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<AttachToRootBone>& d);

    // Authored.
    std::string childName = "Bone";

    // The transform the first frame attaches to, or null when none matches.
    Engine::Transform* FindBone() const;

protected:
    void Start() override;
};

} // namespace Larkspur::Market::Customers::Presentation
