// Tester shortcut: unlocks every market section of the scene (each newly unlocked one sends its
// analytics event; unlocked ones ignore it).
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/scene/Component.h"

namespace Larkspur::DebugUtils {

class UnlockSectionsDebugAction : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<UnlockSectionsDebugAction>& d);

    void UnlockSections();
};

} // namespace Larkspur::DebugUtils
