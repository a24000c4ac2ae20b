// MobileDeviceSetup: on its first frame, asks the device's screen for 60 frames per second and
// never to dim or lock for inactivity. Without a screen (a headless run) it does nothing.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/scene/Component.h"

namespace Larkspur::ApplicationSetup {

class MobileDeviceSetup : public Engine::Component {
public:
    static constexpr int TargetFrameRate = 60;

    static void Describe(Engine::Content::TypeDescription<MobileDeviceSetup>&) {}

protected:
    void Start() override;
};

} // namespace Larkspur::ApplicationSetup
