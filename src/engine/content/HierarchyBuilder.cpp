/*
 * Turns compiled object plans into live objects in two passes. Build creates objects and
 * components recursively and queues a FieldLayer for each set of component values; ApplyFields
 * then reads those layers in queue order, so a later layer overwrites an earlier one. Each
 * document or template instance gets its own Scope, against which its object references are
 * resolved. Nothing is read into a component during the first pass, because a reference may name
 * an object that is created later.
 */
#include "engine/content/HierarchyBuilder.h"

#include "engine/World.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentTemplate.h"
#include "engine/content/HierarchyDocument.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"

namespace Engine::Content {
namespace {

// Templates nest templates; this is far beyond any authored depth, and stops a runaway hierarchy.
constexpr int maxDepth = 64;

// Skips components that are no longer live. With several matches the first in the object's list
// wins, so an override cannot reach a second component of the same type.
Component* FirstComponentOf(SceneObject& object, const TypeInfo& type) {
    for (const auto& component : object.Components()) {
        if (IsLive(*component) && type.Cast(*component)) {
            return component.get();
        }
    }
    return nullptr;
}

} // namespace

// Keeps references to all three arguments, so they must outlive the builder.
HierarchyBuilder::HierarchyBuilder(World& world, const ContentDatabase& content,
                                   std::vector<ContentProblem>& problems)
    : world_(world), content_(content), registry_(content.Registry()), problems_(problems) {}

std::vector<HierarchyBuilder::Built> HierarchyBuilder::Build(const HierarchyDocument& document,
                                                             SceneObject* parent) {
    std::vector<Built> built;
    // Starts with an empty hierarchy, since no object exists yet. Layers queued meanwhile store
    // the scope's address and see the finished hierarchy in ApplyFields.
    Scope& scope = scopes_.emplace_back(Scope{&document, HierarchyScope::ForScene({})});
    if (document.Kind() == DocumentKind::Template) {
        if (!document.IsUsableTemplate()) {
            Problem(scope, "", "", "the template did not load");
            return built;
        }
        bool active = true;
        if (SceneObject* root = BuildObject(document.Roots().front(), parent, scope, true, active, 0)) {
            // Replaces the placeholder in place, so the layers that already point at this scope
            // stay valid.
            scope.hierarchy = HierarchyScope::ForTemplate(*root, document.RootName());
            built.push_back({root, active});
        }
        return built;
    }
    for (const ObjectPlan& plan : document.Roots()) {
        bool active = true;
        if (SceneObject* object = BuildObject(plan, parent, scope, true, active, 0)) {
            scope.hierarchy.AddRoot(*object);
            built.push_back({object, active});
        }
    }
    return built;
}

SceneObject* HierarchyBuilder::BuildObject(const ObjectPlan& plan, SceneObject* parent, Scope& scope,
                                           bool top, bool& topActive, int depth) {
    // The top object has depth 0, so depth 65 is the first refused. Entering a template adds a
    // level too, which also stops templates that nest each other in a circle.
    if (depth > maxDepth) {
        Problem(scope, plan.path, "", "objects are nested more than " + std::to_string(maxDepth) + " deep");
        return nullptr;
    }
    if (plan.source) {
        return BuildInstance(plan, parent, scope, top, topActive, depth);
    }
    SceneObject& object = world_.CreateObject(plan.properties.name.value_or("Object"), parent);
    const bool active = plan.properties.active.value_or(true);
    if (top) {
        // Before any component is added: nothing of this hierarchy wakes until it is filled.
        object.SetActive(false);
        // The authored flag is reported to the caller instead of being set, so the object stays
        // inactive until its fields are filled.
        topActive = active;
    } else {
        object.SetActive(active);
    }
    plan.properties.ApplyTo(object);
    AddComponents(plan, object, scope);
    for (const ObjectPlan& child : plan.children) {
        bool unused = true;
        // The result is ignored: a child that fails has reported its problem, and its siblings are
        // still built.
        BuildObject(child, &object, scope, false, unused, depth + 1);
    }
    return &object;
}

// Builds the template's own root first, then lays the instance's properties, overrides, extra
// components and extra children over it. This order is what makes the instance win over its
// template, and in nested templates the outermost file win last.
SceneObject* HierarchyBuilder::BuildInstance(const ObjectPlan& plan, SceneObject* parent, Scope& scope,
                                             bool top, bool& topActive, int depth) {
    const HierarchyDocument* inner = plan.source->Document();
    if (!inner || !inner->IsUsableTemplate()) {
        Problem(scope, plan.path, "template", "the template '" + plan.source->AssetPath() + "' did not load");
        return nullptr;
    }
    // A reference into the deque stays valid while nested instances append further scopes.
    Scope& innerScope = scopes_.emplace_back(Scope{inner, HierarchyScope::ForScene({})});
    bool innerActive = true;
    // Passes innerScope, so references written in the template are resolved among the template's
    // own objects.
    SceneObject* root = BuildObject(inner->Roots().front(), parent, innerScope, top, innerActive, depth + 1);
    if (!root) {
        return nullptr;
    }
    // Must come before the overrides, whose paths are looked up in this hierarchy.
    innerScope.hierarchy = HierarchyScope::ForTemplate(*root, inner->RootName());

    plan.properties.ApplyTo(*root);
    const bool active = plan.properties.active.value_or(innerActive);
    if (top) {
        // Activating the top object here would wake its components before ApplyFields has run.
        topActive = active;
    } else {
        root->SetActive(active);
    }
    // A bad override is reported and skipped, and the others still apply. Object properties take
    // effect at once, while component values are queued as layers.
    for (const OverridePlan& override : plan.overrides) {
        const std::string field = "overrides." + override.key;
        std::string why;
        SceneObject* target = innerScope.hierarchy.Find(override.path, why);
        if (!target) {
            Problem(scope, plan.path, field, why);
            continue;
        }
        if (!override.componentType) {
            override.properties.ApplyTo(*target);
            if (override.properties.active) {
                // The top object must stay inactive for now, so an override of its flag changes
                // only what is reported to the caller.
                if (target == root && top) {
                    topActive = *override.properties.active;
                } else {
                    target->SetActive(*override.properties.active);
                }
            }
            continue;
        }
        Component* component = FirstComponentOf(*target, *override.componentType);
        if (!component) {
            Problem(scope, plan.path, field,
                    "'" + (override.path.empty() ? std::string(".") : override.path) +
                        "' of the template has no " + override.componentType->Name() + " component");
            continue;
        }
        // The override may name a base type, so the component's own registered type is preferred
        // for reading the values; the named type is the fallback.
        const TypeInfo* exact = registry_.FindFor(*component);
        // Uses the outer scope, because the override was written in the instantiating file and its
        // references mean objects there.
        layers_.push_back({component, exact ? exact : override.componentType, override.values, &scope, true});
    }
    // Comes after the overrides, so they match only components that the template itself supplied.
    AddComponents(plan, *root, scope);
    for (const ObjectPlan& child : plan.children) {
        bool unused = true;
        BuildObject(child, root, scope, false, unused, depth + 1);
    }
    return root;
}

void HierarchyBuilder::AddComponents(const ObjectPlan& plan, SceneObject& object, const Scope& scope) {
    for (const ComponentPlan& planned : plan.components) {
        std::unique_ptr<Component> component = planned.type->NewComponent();
        // Taken before the move, which leaves the unique_ptr empty.
        Component& added = *component;
        object.AttachComponent(std::move(component));
        // Stores a pointer to JSON owned by the document, so the document must live until
        // ApplyFields has run.
        layers_.push_back({&added, planned.type, planned.values, &scope, false});
    }
}

void HierarchyBuilder::ApplyFields() {
    ReadContext context(registry_, &content_, problems_);
    for (const FieldLayer& layer : layers_) {
        // Problems are reported against the file that wrote the values, which for an override is
        // the instantiating file, not the template.
        context.SetLocation(layer.scope->document->File(), layer.scope->hierarchy,
                            layer.component->GetSceneObject(), layer.type->Name());
        context.SetScope(&layer.scope->hierarchy);
        auto partial = context.SetPartial(layer.isOverride);
        void* target = layer.type->Cast(*layer.component);
        if (layer.isOverride) {
            context.ReadFields(*layer.values, target, *layer.type, {"enabled"});
        } else {
            // "type" was used up when the document was compiled and "enabled" is handled below, so
            // both are named here as members that are not fields of the type.
            context.ReadFields(*layer.values, target, *layer.type, {"type", "enabled"});
        }
        if (const auto enabled = layer.values->find("enabled"); enabled != layer.values->end()) {
            auto at = context.EnterField("enabled");
            bool value = true;
            const std::size_t before = problems_.size();
            ValueCodec<bool>::Read(*enabled, value, context);
            // An unchanged problem count means the value was read; otherwise the component keeps
            // its current enabled state.
            if (problems_.size() == before) {
                layer.component->SetEnabled(value);
            }
        }
    }
    // Lets the builder be used again without applying old layers a second time.
    layers_.clear();
}

void HierarchyBuilder::Problem(const Scope& scope, std::string objectPath, std::string field,
                               std::string message) {
    problems_.push_back(
        {scope.document->File(), std::move(objectPath), std::move(field), std::move(message)});
}

} // namespace Engine::Content
