// The development options every way of playing shares: money, levels and unlocked sections granted
// at start through the scene's debug actions, in the order unlock, money, levels.
#pragma once

#include <optional>

namespace Engine {
class World;
}

namespace Larkspur::App {

struct DebugStartOptions {
    std::optional<int> addMoney;
    std::optional<int> addLevels;
    bool unlockSections = false;
};

void ApplyDebugStartOptions(Engine::World& world, const DebugStartOptions& options);

} // namespace Larkspur::App
