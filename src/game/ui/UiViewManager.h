// UiViewManager: hands out the one view of each type. GetView<T>() searches the manager's own
// object and all its descendants (inactive ones included) for a T or a subclass of it; failing
// that it builds the first template of viewPrefabs whose root view is exactly a T, as an inactive
// child of the manager, so each view is created at most once. The created copy stays inactive
// until it is shown: its Awake and OnEnable run at its first Show, not at its creation.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/scene/SceneObject.h"
#include "game/foundation/MonoSingleton.h"
#include "game/ui/UiView.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace Engine::Content {
class ContentTemplate;
}

namespace Larkspur::UI {

class UiViewManager : public MonoSingleton<UiViewManager> {
public:
    static void Describe(Engine::Content::TypeDescription<UiViewManager>& d);

    // Templates whose root object carries a view.
    std::vector<std::shared_ptr<Engine::Content::ContentTemplate>> viewPrefabs;

    // The view of type T, or null after logging an error when there is none and no template of it.
    template <class T> T* GetView() {
        static_assert(std::is_base_of_v<UiView, T>, "GetView<T> takes a UiView type");
        if (T* found = GetSceneObject().GetComponentInChildren<T>(true)) {
            return found;
        }
        return dynamic_cast<T*>(CreateFromTemplate(typeid(T)));
    }

    // Whether the template's root object has a component of exactly this type.
    static bool TemplateHasRootComponent(const Engine::Content::ContentTemplate& viewTemplate,
                                         const std::type_info& type);

private:
    UiView* CreateFromTemplate(const std::type_info& viewType);
};

} // namespace Larkspur::UI
