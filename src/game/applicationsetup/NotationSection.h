// NotationSection: the player's choice of how large numbers are written, kept in the preferences
// under "LKP_UserPrefs_Notation" (0 suffixes, 1 scientific, 2 engineering; suffixes when nothing
// or something unknown is stored). Setting it applies it to the money formatter at once.
#pragma once

#include "game/applicationsetup/SettingsSection.h"
#include "game/economy/Formatters.h"

namespace Larkspur::ApplicationSetup::Settings::Sections {

class NotationSection : public SettingsSection {
public:
    static constexpr const char* NotationName = "Notation";

    Economy::Notation Notation() const {
        const int stored = static_cast<int>(GetValue(NotationName, 0));
        return stored == 1   ? Economy::Notation::Scientific
               : stored == 2 ? Economy::Notation::Engineering
                             : Economy::Notation::Suffixes;
    }
    void SetNotation(Economy::Notation notation) {
        Economy::Formatters::SetNotation(notation);
        SetValue(static_cast<int>(notation), NotationName);
    }
    // Applies the stored choice to the formatter.
    void RestoreSettings() { Economy::Formatters::SetNotation(Notation()); }
};

} // namespace Larkspur::ApplicationSetup::Settings::Sections
