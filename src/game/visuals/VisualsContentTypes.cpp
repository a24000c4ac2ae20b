/*
 * Makes the listed components known to the content type registry, each under a text name equal to
 * its class name.
 */
#include "game/visuals/VisualsContentTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/visuals/AssignCameraToCanvas.h"
#include "game/visuals/IconShakeTween.h"
#include "game/visuals/LevelUpEffects.h"
#include "game/visuals/LookAtCameraPlane.h"
#include "game/visuals/MotionAwareEffect.h"
#include "game/visuals/PunchTween.h"
#include "game/visuals/UnlockEffects.h"

namespace Larkspur::Visuals {

void RegisterVisualsContentTypes(Engine::Content::TypeRegistry& registry) {
    // The names are plain strings: renaming a class leaves them unchanged, while changing a string
    // changes the name under which the component is registered.
    registry.AddComponent<LookAtCameraPlane>("LookAtCameraPlane");
    registry.AddComponent<AssignCameraToCanvas>("AssignCameraToCanvas");
    registry.AddComponent<IconShakeTween>("IconShakeTween");
    registry.AddComponent<PunchTween>("PunchTween");
    registry.AddComponent<MotionAwareEffect>("MotionAwareEffect");
    registry.AddComponent<UnlockEffects>("UnlockEffects");
    registry.AddComponent<LevelUpEffects>("LevelUpEffects");
}

} // namespace Larkspur::Visuals
