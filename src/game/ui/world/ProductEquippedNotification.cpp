/*
 * Shows a product's icon by scaling a root object up and down again, and turns its own object to
 * the camera while at least one such sequence is alive. Show starts the sequences and counts them
 * in running; LateUpdate reads that count.
 */
#include "game/ui/world/ProductEquippedNotification.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "game/market/products/IProduct.h"

namespace Larkspur::UI::World {

void ProductEquippedNotification::Describe(Engine::Content::TypeDescription<ProductEquippedNotification>& d) {
    d.Field("animationRoot", &ProductEquippedNotification::animationRoot).Required();
    d.Field("icon", &ProductEquippedNotification::icon).Required();
    d.Field("displayTime", &ProductEquippedNotification::displayTime);
}

void ProductEquippedNotification::Start() {
    if (Engine::SceneObject* root = animationRoot.Get()) {
        root->GetTransform().SetLocalScale(glm::vec3(0));
    }
}

void ProductEquippedNotification::Show(const Market::Products::IProduct& product) {
    if (Engine::UI::Image* image = icon.Get()) {
        // The sprite held so far is dropped along with the name change, so that the previous
        // product's picture does not stay in the image.
        image->sprite.reset();
        image->spriteName = product.Icon();
    }
    Engine::SceneObject* root = animationRoot.Get();
    if (root == nullptr) {
        return;
    }
    Engine::Transform& transform = root->GetTransform();
    Engine::Sequence sequence = Engine::Sequence::Create(GetWorld());
    // The steps follow one another: with the default displayTime the bubble takes 0.5 + 0.5 + 0.5
    // = 1.5 s.
    sequence.Append(Engine::DoScale(transform, 1.0f, PopDuration));
    sequence.AppendInterval(displayTime);
    sequence.Append(Engine::DoScale(transform, 0.0f, PopDuration));
    // A count rather than a flag, because Shows may overlap: after two, the first to end leaves 1
    // and the turning goes on. The decrement sits in OnKill, so it is tied to the sequence going
    // away, not to its reaching the end.
    ++running;
    Engine::Ref<ProductEquippedNotification> self(this);
    sequence.SetTarget(transform).OnKill([self] {
        if (ProductEquippedNotification* notification = self.Get()) {
            --notification->running;
        }
    });
    sequence.Play();
}

void ProductEquippedNotification::LateUpdate() {
    if (running <= 0) {
        return;
    }
    if (const Engine::Camera* camera = Engine::Camera::Main(GetWorld())) {
        GetSceneObject().GetTransform().SetRotation(camera->GetSceneObject().GetTransform().Rotation());
    }
}

} // namespace Larkspur::UI::World
