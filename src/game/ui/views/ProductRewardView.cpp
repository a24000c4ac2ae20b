/*
 * ShowForProduct keeps a pointer to the product and fills the widgets from it; the click
 * subscribed in Awake later passes that same pointer to the product service.
 */
#include "game/ui/views/ProductRewardView.h"

#include "game/market/products/IProduct.h"
#include "game/market/products/ProductService.h"

namespace Larkspur::UI::Views {

void ProductRewardView::Describe(Engine::Content::TypeDescription<ProductRewardView>& d) {
    UiView::Describe(d);
    d.Field("icon", &ProductRewardView::icon).Required();
    d.Field("label", &ProductRewardView::label).Required();
    d.Field("confirmButton", &ProductRewardView::confirmButton).Required();
}

void ProductRewardView::Awake() {
    productService = Market::Products::ProductService::GetInstance();
    if (Engine::UI::Button* button = confirmButton.Get()) {
        clickObserver = button->Clicked.Subscribe([this] { Confirm(); });
    }
}

void ProductRewardView::OnDestroy() {
    clickObserver.Dispose();
}

void ProductRewardView::ShowForProduct(Market::Products::IProduct& product) {
    Show(false);
    // Only the address is kept, so the product has to outlive the wait for the click.
    selectedProduct = &product;
    if (Engine::UI::Image* image = icon.Get()) {
        // The held sprite is dropped so that the previous product's picture is not left beside the
        // new sprite name.
        image->sprite.reset();
        image->spriteName = product.Icon();
    }
    if (Engine::UI::Text* text = label.Get()) {
        text->SetText(product.Name());
    }
}

void ProductRewardView::Confirm() {
    // Without a service or a chosen product nothing is unlocked, but the view still hides.
    if (productService != nullptr && selectedProduct != nullptr) {
        productService->UnlockProduct(*selectedProduct);
    }
    Hide(false);
}

} // namespace Larkspur::UI::Views
