#include "game/visuals/PopEffect.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"

namespace Larkspur::Visuals {

void PopEffect::Describe(Engine::Content::TypeDescription<PopEffect>& d) {
    d.Field("startScale", &PopEffect::startScale);
    d.Field("lifetime", &PopEffect::lifetime);
    d.Field("rise", &PopEffect::rise);
}

void PopEffect::Start() {
    Engine::Transform& transform = GetTransform();
    const glm::vec3 fullScale = transform.LocalScale();
    transform.SetLocalScale(fullScale * startScale);
    const float grow = lifetime * 0.55f;
    Engine::DoScale(transform, fullScale, grow).SetEase(Engine::Ease::OutBack);
    Engine::DoLocalMove(transform, transform.LocalPosition() + glm::vec3(0.0f, rise, 0.0f), lifetime);
    Engine::Ref<Engine::SceneObject> self(&GetSceneObject());
    Engine::DoScale(transform, glm::vec3(0.0f), lifetime - grow)
        .SetDelay(grow)
        .SetEase(Engine::Ease::InQuad)
        .OnComplete([self] {
            if (Engine::SceneObject* live = self.Get()) {
                live->GetWorld().Destroy(*live);
            }
        });
}

} // namespace Larkspur::Visuals
