// The content names of the customer's presentation: its animation controller, poses, effects,
// carried product look and the bone attachment, with the small effect pieces they use.
#pragma once

namespace Engine::Content {
class TypeRegistry;
}

namespace Larkspur::Market::Customers::Presentation {

void RegisterCustomerPresentationContentTypes(Engine::Content::TypeRegistry& registry);

} // namespace Larkspur::Market::Customers::Presentation
