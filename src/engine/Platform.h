// What a World is given by its host (the application, a tool or a test): the device interfaces
// it reads through and the settings of the run. The World does not own the interfaces.
#pragma once

#include <cstdint>

namespace Engine {

class IBootClock;
class IWallClock;
class IPreferenceStore;
class IFileStorage;
class IDeviceDisplay;

struct Platform {
    IBootClock* bootClock = nullptr;
    IWallClock* wallClock = nullptr;
    IPreferenceStore* preferences = nullptr;
    // The player's files: the save and the caches the game rebuilds.
    IFileStorage* storage = nullptr;
    // The screen, when there is one (null headless).
    IDeviceDisplay* display = nullptr;
    // Authoring mode: plain save files and the editor-only development options.
    bool authoringMode = false;
    // False while an authoring tool edits the scene without running it.
    bool playing = true;
    std::uint64_t randomSeed = 0x5eed'1a7c'5b0e'0001ULL;
};

} // namespace Engine
