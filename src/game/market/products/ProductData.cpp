/*
 * Describes a product's authored fields to the content system on top of those of its base class.
 */
#include "game/market/products/ProductData.h"

#include "engine/content/TypeDescription.h"

namespace Larkspur::Market::Products {

void ProductData::Describe(Engine::Content::TypeDescription<ProductData>& d) {
    d.Base<DataScriptableObject>();
    // The id is not a field of this class, so it is made required by name after the base is
    // described.
    d.Require("id");
    d.Field("marketSection", &ProductData::marketSection).Required();
    d.Field("baseValueMultiplier", &ProductData::baseValueMultiplier);
    d.Field("unlockedAutomatically", &ProductData::unlockedAutomatically);
    d.Field("nameTerm", &ProductData::nameTerm);
    d.Field("icon", &ProductData::icon);
    d.Field("color", &ProductData::color);
}

} // namespace Larkspur::Market::Products
