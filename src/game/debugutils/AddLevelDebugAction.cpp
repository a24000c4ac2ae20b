#include "game/debugutils/AddLevelDebugAction.h"

#include "game/economy/PlayerLevel.h"

namespace Larkspur::DebugUtils {

void AddLevelDebugAction::AddLevel(int amount) {
    auto* playerLevel = Economy::PlayerLevel::GetInstance();
    for (int i = 0; i < amount; ++i) {
        playerLevel->LevelUp();
    }
}

} // namespace Larkspur::DebugUtils
