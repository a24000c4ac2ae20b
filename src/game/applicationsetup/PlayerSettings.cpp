/*
 * Pushes stored settings out to what they control when the service starts: the volumes, the number
 * notation and the canvas scale.
 */
#include "game/applicationsetup/PlayerSettings.h"

#include "engine/content/TypeDescription.h"
#include "game/applicationsetup/DisplaySection.h"
#include "game/applicationsetup/NotationSection.h"

namespace Larkspur::ApplicationSetup {

void PlayerSettings::Describe(Engine::Content::TypeDescription<PlayerSettings>& d) {
    d.Field("audioSettings", &PlayerSettings::audioSettings);
}

void PlayerSettings::Start() {
    audioSettings.RestoreSettings();
    // A temporary section is enough, because the choice lives in the preference store.
    Settings::Sections::NotationSection().RestoreSettings();
    Settings::Sections::DisplaySection().Apply(GetWorld());
}

} // namespace Larkspur::ApplicationSetup
