// PlayerSettings: the service that holds the user's settings; on its first frame it applies the
// stored volumes to the mixer. The settings view reads and sets the volumes through AudioSettings.
#pragma once

#include "game/applicationsetup/AudioSection.h"
#include "game/foundation/MonoSingleton.h"

namespace Larkspur::ApplicationSetup {

class PlayerSettings : public MonoSingleton<PlayerSettings> {
public:
    Settings::Sections::AudioSection audioSettings;

    static void Describe(Engine::Content::TypeDescription<PlayerSettings>& d);

    Settings::Sections::AudioSection& AudioSettings() { return audioSettings; }

protected:
    void Start() override;
};

} // namespace Larkspur::ApplicationSetup
