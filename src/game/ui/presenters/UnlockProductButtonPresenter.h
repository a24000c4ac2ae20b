// UnlockProductButtonPresenter: the product reward button. It slides in and takes clicks while some
// product can be unlocked, shows the remaining product cooldown ("mm:ss") while it runs, and on a
// click opens the cooldown view during the cooldown, otherwise the product reward view for a random
// unlockable product.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

#include <string>

namespace Engine::UI {
class Button;
class RectTransform;
class Text;
} // namespace Engine::UI
namespace Larkspur::Market::Products {
class ProductService;
}
namespace Larkspur::UI {
class UiViewManager;
}
namespace Larkspur::UI::Presenters::Animations {
class SlideHidingAnimation;
}

namespace Larkspur::UI::Presenters {

class UnlockProductButtonPresenter : public Engine::Component {
public:
    static void Describe(Engine::Content::TypeDescription<UnlockProductButtonPresenter>& d);

    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::UI::RectTransform> cooldownContainer;
    Engine::Ref<Engine::UI::Text> unlockCooldownText;
    Engine::Ref<Animations::SlideHidingAnimation> hidingAnimation;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnCanUnlockAnyProduct(bool can);
    void OnClick();

    Market::Products::ProductService* productService = nullptr;
    UiViewManager* ui = nullptr;
    Engine::Subscription canUnlockAnyProductObserver;
    Engine::Subscription clickObserver;
    std::string timeText;
};

} // namespace Larkspur::UI::Presenters
