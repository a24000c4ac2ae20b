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

// The user's volumes (0 to 1) set at start as the settings view sets them: through PlayerSettings,
// which applies them to the mixer and keeps them in the preferences for the next start.
struct VolumeOptions {
    std::optional<float> effects;
    std::optional<float> music;
};

void ApplyVolumeOptions(Engine::World& world, const VolumeOptions& options);

} // namespace Larkspur::App
