// The authored types of the booster and reward views, their start-up controller and the
// world-space indicators.
#pragma once

namespace Engine::Content {
class TypeRegistry;
}

namespace Larkspur::UI {

void RegisterRewardContentTypes(Engine::Content::TypeRegistry& registry);

} // namespace Larkspur::UI
