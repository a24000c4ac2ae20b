/*
 * Checks the mode once, in Awake; the object is not reactivated here later.
 */
#include "game/ui/elements/DevelopmentOnly.h"

#include "engine/World.h"
#include "engine/scene/SceneObject.h"

namespace Larkspur::UI::Elements {

void DevelopmentOnly::Awake() {
    if (!GetWorld().AuthoringMode()) {
        GetSceneObject().SetActive(false);
    }
}

} // namespace Larkspur::UI::Elements
