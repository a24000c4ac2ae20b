// UiViewRegistry: the views that are enabled now, in the order in which they were enabled. Views
// register themselves (UiView); fetching the instance creates the registry when the scene has none.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "game/foundation/MonoRepository.h"

namespace Larkspur::UI {

class UiView;

class UiViewRegistry : public MonoRepository<UiViewRegistry, UiView*> {
public:
    static void Describe(Engine::Content::TypeDescription<UiViewRegistry>&) {}
};

} // namespace Larkspur::UI
