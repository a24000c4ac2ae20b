// The authored types of the market's goods: cash desks (with their queue, appearance and data),
// products and section objects, by name. Called by RegisterGameContentTypes.
#pragma once

namespace Engine::Content {
class TypeRegistry;
}

namespace Larkspur::Market {

void RegisterMarketGoods(Engine::Content::TypeRegistry& registry);

} // namespace Larkspur::Market
