// A product customers buy, and where a section gets its products from.
#pragma once

#include <glm/glm.hpp>
#include <string>

namespace Larkspur::Market::Products {

class IProduct {
public:
    virtual ~IProduct() = default;
    virtual const std::string& Id() const = 0;
    virtual double BaseValueMultiplier() const = 0;
    virtual const std::string& MarketSectionId() const = 0;
    // The localized name.
    virtual std::string Name() const = 0;
    virtual bool Unlocked() const = 0;
    // The icon's sprite path (empty when none).
    virtual const std::string& Icon() const = 0;
    // The colour of the product's goods in the market (on the shelves, in a customer's hands).
    virtual glm::vec3 Color() const = 0;
};

class IProductProvider {
public:
    virtual ~IProductProvider() = default;
    // A random unlocked product of the section, or null when it has none.
    virtual IProduct* GetProduct() = 0;
};

} // namespace Larkspur::Market::Products
