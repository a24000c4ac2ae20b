// UiView: the base of the game's screens and pop-up panels. A view is visible exactly while its
// scene object is active; the view manager hands views out by type (UiViewManager::GetView).
//
// While it is enabled a view stands in the UiViewRegistry. Enabling registers the view, then calls
// OnViewEnabled(); disabling calls OnViewDisabled(), then unregisters it. So Show on a hidden view
// runs activation, registration, OnViewEnabled in that order, and Hide the reverse. Showing a view
// that is already visible enables nothing again.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/scene/Component.h"

namespace Larkspur::UI {

class UiViewRegistry;

class UiView : public Engine::Component {
public:
    // Authors may bind "Show(bool)" and "Hide(bool)" to a button's onClick.
    template <class Self> static void Describe(Engine::Content::TypeDescription<Self>& d);

    // Activates the view's scene object. The base ignores skipAnimations.
    virtual void Show(bool skipAnimations);
    // Deactivates the view's scene object. The base ignores skipAnimations.
    virtual void Hide(bool skipAnimations);

protected:
    UiView() = default;

    // Hooks for a view to refresh its content when it becomes visible and to end its
    // subscriptions when it is hidden; empty here.
    virtual void OnViewEnabled() {}
    virtual void OnViewDisabled() {}

    void OnEnable() override;
    void OnDisable() override;

private:
    UiViewRegistry* viewRegistry = nullptr;
};

} // namespace Larkspur::UI

#include "engine/content/TypeDescription.h"

namespace Larkspur::UI {
template <class Self> void UiView::Describe(Engine::Content::TypeDescription<Self>& d) {
    d.template Action<bool>("Show", [](Self& view, bool skipAnimations) { view.Show(skipAnimations); });
    d.template Action<bool>("Hide", [](Self& view, bool skipAnimations) { view.Hide(skipAnimations); });
}
} // namespace Larkspur::UI
