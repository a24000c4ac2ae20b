#include "game/applicationsetup/PlayerSettings.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur::ApplicationSetup {

void PlayerSettings::Describe(Engine::Content::TypeDescription<PlayerSettings>& d) {
    d.Field("audioSettings", &PlayerSettings::audioSettings);
}

void PlayerSettings::Start() {
    audioSettings.RestoreSettings();
}

} // namespace Larkspur::ApplicationSetup
