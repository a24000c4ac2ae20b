// MotionSection: the player's reduce-motion switch, kept in the preferences under
// "LKP_UserPrefs_ReduceMotion" (off when nothing is stored). While it is on, buttons do not bounce,
// panels appear and go without sliding, labels do not punch and icons do not wobble; effects that
// tell of something (the coins of a sale) play a calm version. Reading goes through the World's
// ReducedMotion, which reads the store once, so it is cheap enough for every frame.
#pragma once

#include "game/applicationsetup/SettingsSection.h"

namespace Larkspur::ApplicationSetup::Settings::Sections {

class MotionSection : public SettingsSection {
public:
    static constexpr const char* ReduceMotionName = "ReduceMotion";

    bool ReduceMotion() const;
    // Stores the switch and tells the World's ReducedMotion.
    void SetReduceMotion(bool reduce);
};

} // namespace Larkspur::ApplicationSetup::Settings::Sections
