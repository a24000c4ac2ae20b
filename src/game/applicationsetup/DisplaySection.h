// DisplaySection: the player's interface size, kept in the preferences under
// "LKP_UserPrefs_UiScale" (1 when nothing is stored, always within MinScale to MaxScale). Applying
// it sets the scale of every screen canvas of the World.
#pragma once

#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "game/applicationsetup/SettingsSection.h"

#include <algorithm>

namespace Larkspur::ApplicationSetup::Settings::Sections {

class DisplaySection : public SettingsSection {
public:
    static constexpr const char* UiScaleName = "UiScale";
    static constexpr float MinScale = 0.8f;
    static constexpr float MaxScale = 1.25f;

    float UiScale() const { return std::clamp(GetValue(UiScaleName, 1.0f), MinScale, MaxScale); }
    void SetUiScale(Engine::World& world, float scale) {
        SetValue(std::clamp(scale, MinScale, MaxScale), UiScaleName);
        Apply(world);
    }
    void Apply(Engine::World& world) const {
        const float scale = UiScale();
        for (Engine::UI::Canvas* canvas : world.FindObjectsOfType<Engine::UI::Canvas>(true)) {
            if (canvas->IsScreenSpace()) {
                canvas->userScale = scale;
            }
        }
    }
};

} // namespace Larkspur::ApplicationSetup::Settings::Sections
