// The authored types of the customers: the customer and its behaviours, held items, spawner,
// speed modifier, tap bonus with its curves, the section's customer settings, and the interaction
// points with their interactable targets. Called by RegisterGameContentTypes.
#pragma once

namespace Engine::Content {
class TypeRegistry;
}

namespace Larkspur::Market::Customers {

void RegisterCustomerContentTypes(Engine::Content::TypeRegistry& registry);

} // namespace Larkspur::Market::Customers
