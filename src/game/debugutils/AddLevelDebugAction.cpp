/*
 * Calls PlayerLevel::LevelUp once per requested level, so each step clears the money counted so
 * far and recomputes the next threshold; CanLevelUp is not consulted.
 */
#include "game/debugutils/AddLevelDebugAction.h"

#include "engine/content/TypeDescription.h"
#include "game/economy/PlayerLevel.h"

namespace Larkspur::DebugUtils {

void AddLevelDebugAction::AddLevel(int amount) {
    auto* playerLevel = Economy::PlayerLevel::GetInstance();
    for (int i = 0; i < amount; ++i) {
        playerLevel->LevelUp();
    }
}

void AddLevelDebugAction::Describe(Engine::Content::TypeDescription<AddLevelDebugAction>& d) {
    d.Action("AddLevel", &AddLevelDebugAction::AddLevel);
}

} // namespace Larkspur::DebugUtils
