// Tester shortcut: raises the player level without paying level-up rewards.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/scene/Component.h"

namespace Larkspur::DebugUtils {

class AddLevelDebugAction : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<AddLevelDebugAction>& d);

    // Levels up amount times; nothing for 0 or less.
    void AddLevel(int amount);
};

} // namespace Larkspur::DebugUtils
