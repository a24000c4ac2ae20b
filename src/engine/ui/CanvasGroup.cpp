/*
 * Lists the CanvasGroup fields for the type description, and answers whether presses may act on an
 * object by walking its parents afresh on each call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/content/TypeDescription.h"
#include "engine/core/MemoCast.h"
#include "engine/scene/SceneObject.h"

namespace Engine::UI {

void CanvasGroup::Describe(Content::TypeDescription<CanvasGroup>& d) {
    d.Field("alpha", &CanvasGroup::alpha);
    d.Field("interactable", &CanvasGroup::interactable);
    d.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

void RectMask::Describe(Content::TypeDescription<RectMask>&) {}

bool GroupsAllowInteraction(const SceneObject& object) {
    for (const SceneObject* current = &object; current; current = current->Parent()) {
        for (const auto& component : current->Components()) {
            if (const auto* group = MemoCast<const CanvasGroup>(component.get());
                group && group->Enabled() && !group->interactable) {
                // One enabled, non-interactable group settles the answer: an interactable group
                // nearer the object cannot lift a block set above it.
                return false;
            }
        }
    }
    return true;
}

} // namespace Engine::UI
