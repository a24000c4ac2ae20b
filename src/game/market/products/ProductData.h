// A product's authored data: the section it belongs to, the multiplier of its sale price, whether
// it starts unlocked, its name term, its icon and the colour of its goods.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "game/foundation/DataScriptableObject.h"
#include "game/market/MarketSectionData.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace Larkspur::Market::Products {

class ProductData final : public DataScriptableObject {
public:
    static void Describe(Engine::Content::TypeDescription<ProductData>& d);

    std::shared_ptr<MarketSectionData> marketSection;
    double baseValueMultiplier = 1;
    bool unlockedAutomatically = true;
    std::string nameTerm;
    // Path of the icon's sprite.
    std::string icon;
    // The colour of its goods in the market; a warm neutral when not authored.
    glm::vec3 color{0.86f, 0.78f, 0.64f};

    std::string_view TypeName() const override { return "ProductData"; }
    const std::shared_ptr<MarketSectionData>& MarketSection() const { return marketSection; }
    double BaseValueMultiplier() const { return baseValueMultiplier; }
    bool UnlockedAutomatically() const { return unlockedAutomatically; }
    const std::string& NameTerm() const { return nameTerm; }
    const std::string& Icon() const { return icon; }
    const glm::vec3& Color() const { return color; }
};

} // namespace Larkspur::Market::Products
