/*
 * Makes two one-time requests to the platform's display when the component starts; nothing here
 * repeats them on later frames.
 */
#include "game/applicationsetup/MobileDeviceSetup.h"

#include "engine/World.h"
#include "engine/platform/IDeviceDisplay.h"

namespace Larkspur::ApplicationSetup {

void MobileDeviceSetup::Start() {
    Engine::IDeviceDisplay* display = GetWorld().GetPlatform().display;
    if (!display) {
        return;
    }
    display->SetTargetFrameRate(TargetFrameRate);
    display->SetSleepTimeout(Engine::IDeviceDisplay::SleepTimeoutNever);
}

} // namespace Larkspur::ApplicationSetup
