// The authored types of the market's sections: section data, locators, market levels, triggers,
// offline rewards and analytics start-up.
#pragma once

namespace Engine::Content {
class TypeRegistry;
}

namespace Larkspur::Market {

// Needs the cash desks' types registered first (their data is listed in the section data).
void RegisterMarketSections(Engine::Content::TypeRegistry& registry);

} // namespace Larkspur::Market
