/*
 * Finds or builds views by their runtime type. GetView passes a type_info to CreateFromTemplate,
 * which inspects each template's plan before building anything, so templates of other views cost
 * no objects. The plan check and the search of the built copy both compare exact types.
 */
#include "game/ui/UiViewManager.h"

#include "engine/content/ContentTemplate.h"
#include "engine/content/HierarchyDocument.h"
#include "engine/content/TypeDescription.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Larkspur::UI {
namespace {

// "Larkspur::UI::Views::UpgradeLevelView" for the error that names a missing view.
std::string QualifiedTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence the deleter std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // If demangling fails, the mangled name still identifies the type.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

// Recurses through TemplateHasRootComponent, so a component is found however many templates deep
// the root is nested. A subclass of the type does not match.
bool RootHasComponent(const Engine::Content::ObjectPlan& root, const std::type_info& type) {
    for (const Engine::Content::ComponentPlan& component : root.components) {
        if (component.type != nullptr && component.type->CppType() == type) {
            return true;
        }
    }
    // A root that is itself an instance of another template carries that template's components.
    return root.source != nullptr && UiViewManager::TemplateHasRootComponent(*root.source, type);
}

} // namespace

void UiViewManager::Describe(Engine::Content::TypeDescription<UiViewManager>& d) {
    d.Field("viewPrefabs", &UiViewManager::viewPrefabs);
}

bool UiViewManager::TemplateHasRootComponent(const Engine::Content::ContentTemplate& viewTemplate,
                                             const std::type_info& type) {
    const Engine::Content::HierarchyDocument* document = viewTemplate.Document();
    // Usability is checked before the roots are touched, as front() needs at least one root.
    return document != nullptr && document->IsUsableTemplate() &&
           RootHasComponent(document->Roots().front(), type);
}

UiView* UiViewManager::CreateFromTemplate(const std::type_info& viewType) {
    // List order decides: when two templates carry the same view, the earlier one is built.
    for (const auto& viewTemplate : viewPrefabs) {
        if (!viewTemplate) {
            continue;
        }
        if (!TemplateHasRootComponent(*viewTemplate, viewType)) {
            continue;
        }
        // Built, not instantiated: the root stays inactive, so the copy is neither enabled nor
        // registered before its first Show.
        bool active = true;
        Engine::SceneObject& copy = viewTemplate->Build(GetWorld(), &GetSceneObject(), active);
        copy.SetActive(false);
        for (const auto& component : copy.Components()) {
            const Engine::Component& made = *component;
            // typeid of a reference to a polymorphic object yields its dynamic type, so this is
            // the concrete class of the component.
            if (typeid(made) == viewType) {
                // The downcast relies on viewType deriving from UiView, which GetView asserts at
                // compile time.
                return static_cast<UiView*>(component.get());
            }
        }
    }
    // Failures are not remembered, so each further request for the missing view logs again.
    Engine::LogError("View of type " + QualifiedTypeName(viewType) +
                         " is not known by the UiViewManager. Add it under hierarchy or to a prefab list.",
                     this);
    return nullptr;
}

} // namespace Larkspur::UI
