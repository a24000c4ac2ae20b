// HierarchyBuilder: builds scene and template documents into a World, in the order the component
// lifecycle asks for:
//   1. every object is created, each built hierarchy hanging from an inactive top object, and every
//      component is added (so no Awake runs yet);
//   2. ApplyFields sets every field: first the values a template gives its own components, then the
//      overrides of the file that instantiates it (outermost last), each file's object references
//      resolved against that file's own hierarchy;
//   3. the caller activates the top objects (World::Instantiate, LoadScene), and Awake runs with
//      fields and references filled.
// Problems are appended to the caller's list with the file and object they concern.
#pragma once

#include "engine/content/ContentProblem.h"
#include "engine/content/HierarchyScope.h"
#include "engine/content/JsonText.h"

#include <deque>
#include <vector>

namespace Engine {
class Component;
class SceneObject;
class World;
} // namespace Engine

namespace Engine::Content {

class ContentDatabase;
class HierarchyDocument;
struct ObjectPlan;
class TypeInfo;
class TypeRegistry;

class HierarchyBuilder {
public:
    HierarchyBuilder(World& world, const ContentDatabase& content, std::vector<ContentProblem>& problems);

    struct Built {
        SceneObject* object = nullptr;
        bool active = true; // what the object's own active flag should become
    };
    // Step 1 for a document's top objects (a template's root, a scene's objects), under parent.
    std::vector<Built> Build(const HierarchyDocument& document, SceneObject* parent);
    // Step 2 for everything built so far.
    void ApplyFields();

private:
    struct Scope {
        const HierarchyDocument* document;
        HierarchyScope hierarchy;
    };
    struct FieldLayer {
        Component* component;
        const TypeInfo* type;
        const Json* values;
        const Scope* scope;
        bool isOverride;
    };

    SceneObject* BuildObject(const ObjectPlan& plan, SceneObject* parent, Scope& scope, bool top,
                             bool& topActive, int depth);
    SceneObject* BuildInstance(const ObjectPlan& plan, SceneObject* parent, Scope& scope, bool top,
                               bool& topActive, int depth);
    void AddComponents(const ObjectPlan& plan, SceneObject& object, const Scope& scope);
    void Problem(const Scope& scope, std::string objectPath, std::string field, std::string message);

    World& world_;
    const ContentDatabase& content_;
    const TypeRegistry& registry_;
    std::vector<ContentProblem>& problems_;
    std::deque<Scope> scopes_; // a deque, so that layers can point at scopes while more are added
    std::vector<FieldLayer> layers_;
};

} // namespace Engine::Content
