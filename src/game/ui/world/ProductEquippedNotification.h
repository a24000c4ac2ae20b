// ProductEquippedNotification: a bubble over a customer with the icon of the product just picked.
// Hidden (animationRoot at scale zero) from its first frame; Show pops the root up over 0.5 s, keeps
// it for displayTime and shrinks it away over 0.5 s. A Show while one runs starts another beside
// it. While a bubble shows, its canvas keeps turned toward the main camera.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine {
class SceneObject;
}
namespace Engine::UI {
class Image;
}
namespace Larkspur::Market::Products {
class IProduct;
}

namespace Larkspur::UI::World {

class ProductEquippedNotification : public Engine::Component {
public:
    static constexpr float PopDuration = 0.5f;

    static void Describe(Engine::Content::TypeDescription<ProductEquippedNotification>& d);

    Engine::Ref<Engine::SceneObject> animationRoot;
    Engine::Ref<Engine::UI::Image> icon;
    float displayTime = 0.5f;

    void Show(const Market::Products::IProduct& product);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    int running = 0;
};

} // namespace Larkspur::UI::World
