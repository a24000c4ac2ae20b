// MotionSection: the player's reduce-motion switch, kept in the preferences under
// "LKP_UserPrefs_ReduceMotion" (off when nothing is stored). While it is on, buttons do not bounce
// and panels appear and go without sliding. Reads are cheap enough for a click, not for a frame.
#pragma once

#include "game/applicationsetup/SettingsSection.h"

namespace Larkspur::ApplicationSetup::Settings::Sections {

class MotionSection : public SettingsSection {
public:
    static constexpr const char* ReduceMotionName = "ReduceMotion";

    bool ReduceMotion() const { return GetValue(ReduceMotionName, false); }
    void SetReduceMotion(bool reduce) { SetValue(reduce, ReduceMotionName); }
};

} // namespace Larkspur::ApplicationSetup::Settings::Sections
