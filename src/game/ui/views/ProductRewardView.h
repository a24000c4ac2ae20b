// ProductRewardView: offers one product; confirming unlocks it (which starts the product cooldown)
// and hides the view. Opened for a product with ShowForProduct.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UiView.h"

namespace Larkspur::Market::Products {
class IProduct;
class ProductService;
} // namespace Larkspur::Market::Products

namespace Larkspur::UI::Views {

class ProductRewardView : public UiView {
public:
    static void Describe(Engine::Content::TypeDescription<ProductRewardView>& d);

    Engine::Ref<Engine::UI::Image> icon;
    Engine::Ref<Engine::UI::Text> label;
    Engine::Ref<Engine::UI::Button> confirmButton;

    void ShowForProduct(Market::Products::IProduct& product);
    const Market::Products::IProduct* SelectedProduct() const { return selectedProduct; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Confirm();

    Market::Products::ProductService* productService = nullptr;
    Market::Products::IProduct* selectedProduct = nullptr;
    Engine::Subscription clickObserver;
};

} // namespace Larkspur::UI::Views
