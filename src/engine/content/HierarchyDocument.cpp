/*
 * Compiles the JSON of a scene or template file into object plans that can be built many times
 * without checking the structure again. Compile checks the top level, and the Compiler then walks
 * the objects recursively, resolving templates and component types and reading object properties
 * into optionals. Component field values are not read here: the plans point at them inside the
 * document's own JSON, and HierarchyBuilder reads them for each instance. Problems are collected
 * as the walk goes on, so one pass can report many. ObjectProperties::ApplyTo later copies the
 * properties that were authored onto a live object.
 */
#include "engine/content/HierarchyDocument.h"

#include "engine/content/ContentTemplate.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/ValueCodec.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <fmt/format.h>

namespace Engine::Content {
namespace {

constexpr int layerCount = 32; // the physics layers an object can be on

// Compiles the objects of one file; problems are located at the object being compiled.
class Compiler {
public:
    // Keeps references to its arguments, including the file name, so they must outlive the
    // compiler. The context gets no content database: it is used here for object properties and
    // for locating problems.
    Compiler(const std::string& file, const TypeRegistry& registry,
             const HierarchyDocument::TemplateResolver& resolveTemplate,
             std::vector<ContentProblem>& problems)
        : registry_(registry), resolveTemplate_(resolveTemplate), problems_(problems),
          context_(registry, nullptr, problems), file_(file) {}

    // Returns nothing when the value is not an object or its template cannot be resolved. Other
    // problems are recorded and the plan is still returned, so its remaining members and children
    // are checked in the same pass.
    std::optional<ObjectPlan> CompileObject(const Json& json, const std::string& parentPath) {
        context_.SetLocation(file_, parentPath);
        if (!json.is_object()) {
            context_.Mismatch("an object", json);
            return std::nullopt;
        }
        ObjectPlan plan;
        const auto templateMember = json.find("template");
        const bool instance = templateMember != json.end();
        std::string name;
        // Read early, and only if it is a string, because the path that locates problems depends
        // on it. ReadProperties validates it later and reports a wrong type.
        if (const auto it = json.find("name"); it != json.end() && it->is_string()) {
            name = it->get<std::string>();
        }
        auto pathOf = [&parentPath](const std::string& objectName) {
            // With parent path "Shop/Floor" and name "Desk" this gives "Shop/Floor/Desk"; a top
            // object's path is its name alone.
            return parentPath.empty() ? objectName : parentPath + "/" + objectName;
        };
        // An instance without a name of its own takes its template root's; until the template is
        // found, it goes by the template's path.
        plan.path = pathOf(!name.empty() || !instance || !templateMember->is_string()
                               ? name
                               : fmt::format("<{}>", templateMember->get_ref<const std::string&>()));
        context_.SetLocation(file_, plan.path);
        if (instance) {
            auto at = context_.EnterField("template");
            if (!templateMember->is_string()) {
                context_.Mismatch("a template path", *templateMember);
                return std::nullopt;
            }
            std::string why;
            // The resolver fills why when it returns null. A template it does return must already
            // have its document, which is dereferenced just below.
            plan.source = resolveTemplate_(templateMember->get_ref<const std::string&>(), why);
            if (!plan.source) {
                context_.Problem(why);
                return std::nullopt;
            }
            if (name.empty()) {
                // An unnamed instance of a template whose root is "Desk" goes from
                // "<templates/desk.json>" to "Desk", and its children's paths then start from
                // there.
                plan.path = pathOf(plan.source->Document()->RootName());
            }
        }
        context_.SetLocation(file_, plan.path);

        static constexpr std::string_view objectMembers[] = {"name",     "active",   "layer",    "tag",
                                                             "position", "rotation", "scale",    "components",
                                                             "children", "template", "overrides"};
        for (const auto& [key, value] : json.items()) {
            // An unknown member is reported but does not stop the compile, so a misspelt key does
            // not hide problems further on.
            if (std::find(std::begin(objectMembers), std::end(objectMembers), key) ==
                std::end(objectMembers)) {
                auto at = context_.EnterField(key);
                context_.Problem(
                    "unknown member of an object (an object has name, active, layer, tag, position, "
                    "rotation, scale, components, children, and template with overrides)");
            }
        }
        ReadProperties(json, plan.properties);
        // Tests for presence only: a name that is there but unusable has already been reported by
        // ReadProperties.
        if (!instance && !json.contains("name")) {
            auto at = context_.EnterField("name");
            context_.Problem("missing required member of an object");
        }
        if (const auto it = json.find("overrides"); it != json.end()) {
            auto at = context_.EnterField("overrides");
            if (!instance) {
                context_.Problem("only a template instance has overrides");
            } else {
                CompileOverrides(*it, plan);
            }
        }
        if (const auto it = json.find("components"); it != json.end()) {
            CompileComponents(*it, plan);
        }
        // Children come last because each one moves the shared context's location to itself and
        // does not move it back. A problem reported after this loop would be placed at the last
        // child.
        if (const auto it = json.find("children"); it != json.end()) {
            if (!it->is_array()) {
                auto at = context_.EnterField("children");
                context_.Mismatch("a list of objects", *it);
            } else {
                for (const Json& child : *it) {
                    // A child without a plan is left out, and its siblings are still compiled.
                    if (std::optional<ObjectPlan> compiled = CompileObject(child, plan.path)) {
                        plan.children.push_back(std::move(*compiled));
                    }
                }
            }
        }
        return plan;
    }

private:
    // Fills only the properties that are present and valid. The name is skipped for overrides,
    // which may not rename an object.
    void ReadProperties(const Json& json, ObjectProperties& properties, bool withName = true) {
        if (const auto it = json.find("name"); withName && it != json.end()) {
            auto at = context_.EnterField("name");
            std::string name;
            const std::size_t before = problems_.size();
            ValueCodec<std::string>::Read(*it, name, context_);
            // The codec reports its own problems, so a grown count means the value is bad and
            // needs no second message.
            if (problems_.size() != before) {
                // reported
            } else if (name.empty()) {
                context_.Problem("an object needs a name");
            } else if (name.find_first_of("/:") != std::string::npos) {
                // '/' separates the names in a path, and ':' separates a path from a component
                // type in an override key, so a name holding either could not be addressed.
                context_.Problem("an object name cannot hold '/' or ':', which object paths use");
            } else {
                properties.name = name;
            }
        }
        ReadOptional(json, "active", properties.active);
        ReadOptional(json, "tag", properties.tag);
        ReadOptional(json, "position", properties.position);
        ReadOptional(json, "rotation", properties.rotation);
        ReadOptional(json, "scale", properties.scale);
        ReadOptional(json, "layer", properties.layer);
        // Layers run from 0 to 31. Any other number is reported and dropped, so no plan passes it
        // on to SetLayer.
        if (properties.layer && (*properties.layer < 0 || *properties.layer >= layerCount)) {
            auto at = context_.EnterField("layer");
            context_.Problem("a layer is from 0 to " + std::to_string(layerCount - 1));
            properties.layer.reset();
        }
    }

    // Leaves out empty both when the key is absent and when its value is bad. ApplyTo then keeps
    // whatever the object already has, which for an instance is the value from its template.
    template <class T> void ReadOptional(const Json& json, const char* key, std::optional<T>& out) {
        const auto it = json.find(key);
        if (it == json.end()) {
            return;
        }
        auto at = context_.EnterField(key);
        // Read into a temporary, so a value that fails partway never reaches the plan.
        T value{};
        const std::size_t before = problems_.size();
        ValueCodec<T>::Read(*it, value, context_);
        if (problems_.size() == before) {
            out = value;
        }
    }

    // Resolves the type of each entry and leaves its fields as JSON. A faulty entry is reported
    // and skipped, and the rest of the list is still compiled.
    void CompileComponents(const Json& json, ObjectPlan& plan) {
        auto at = context_.EnterField("components");
        if (!json.is_array()) {
            context_.Mismatch("a list of components", json);
            return;
        }
        for (std::size_t i = 0; i < json.size(); ++i) {
            auto index = context_.EnterIndex(i);
            const Json& component = json[i];
            if (!component.is_object()) {
                context_.Mismatch("a component {\"type\": ..., fields...}", component);
                continue;
            }
            const auto type = component.find("type");
            // Entered before the checks, so a missing, mistyped or unknown type is located at the
            // entry's "type" member.
            auto typeField = context_.EnterField("type");
            if (type == component.end() || !type->is_string()) {
                type == component.end() ? context_.Problem("missing required member of a component")
                                        : context_.Mismatch("a component type name", *type);
                continue;
            }
            const TypeInfo* info = FindComponentType(type->get_ref<const std::string&>());
            if (info) {
                // Points into the document's JSON instead of copying it, so the plan is valid only
                // while that JSON stays where it is.
                plan.components.push_back({info, &component});
            }
        }
    }

    // Accepts a type that is registered, is a component and can be created, since the builder will
    // call NewComponent on it. Each failed check has its own message.
    const TypeInfo* FindComponentType(const std::string& name) {
        const TypeInfo* info = registry_.Find(name);
        if (!info) {
            context_.Problem("unknown component type '" + name + "'");
            return nullptr;
        }
        if (info->Kind() != TypeKind::Component) {
            context_.Problem("'" + name + "' is not a component type");
            return nullptr;
        }
        if (!info->CanCreate()) {
            context_.Problem("the component type '" + name + "' is abstract");
            return nullptr;
        }
        return info;
    }

    // Each key names a target inside the template. With a component type after a colon the values
    // are fields of that component; without one they are properties of the object. Whether the
    // target exists is found out by BuildInstance, when the template's objects are there to
    // search.
    void CompileOverrides(const Json& json, ObjectPlan& plan) {
        if (!json.is_object()) {
            context_.Mismatch("an object of \"Child/Path:ComponentType\": {fields}", json);
            return;
        }
        for (const auto& [key, values] : json.items()) {
            auto at = context_.EnterField(key);
            OverridePlan override;
            override.key = key;
            override.values = &values;
            const std::size_t colon = key.rfind(':');
            // "Counter/Till:BoxCollider" splits into the path "Counter/Till" and the type
            // "BoxCollider", and ":BoxCollider" gives an empty path. Without a colon rfind returns
            // npos, so substr keeps the whole key as the path.
            override.path = key.substr(0, colon);
            if (!values.is_object()) {
                context_.Mismatch("an object of overridden values", values);
                continue;
            }
            if (colon != std::string::npos) {
                const std::string typeName = key.substr(colon + 1);
                const TypeInfo* info = registry_.Find(typeName);
                // Unlike FindComponentType, this does not ask whether the type can be created: an
                // override looks for an existing component, so an abstract base type can serve as
                // the name.
                if (!info || info->Kind() != TypeKind::Component) {
                    context_.Problem("unknown component type '" + typeName + "'");
                    continue;
                }
                override.componentType = info;
            } else {
                // Reports members that are not object properties; the allowed ones are read
                // together by ReadProperties after the loop.
                for (const auto& [member, value] : values.items()) {
                    static constexpr std::string_view allowed[] = {"active",   "layer",    "tag",
                                                                   "position", "rotation", "scale"};
                    if (std::find(std::begin(allowed), std::end(allowed), member) != std::end(allowed)) {
                        continue;
                    }
                    auto inner = context_.EnterField(member);
                    // Renaming an object inside a template would break the template's own paths to it.
                    context_.Problem(
                        member == "name"
                            ? "the objects inside a template keep their names; only the instance "
                              "itself can be renamed"
                            : "unknown object property (active, layer, tag, position, rotation and "
                              "scale can be overridden; a component's fields need "
                              "\"Path:ComponentType\")");
                }
                ReadProperties(values, override.properties, /*withName=*/false);
            }
            // Kept in the order in which the JSON yields its keys, which is also the order
            // BuildInstance applies them in.
            plan.overrides.push_back(std::move(override));
        }
    }

    const TypeRegistry& registry_;
    const HierarchyDocument::TemplateResolver& resolveTemplate_;
    std::vector<ContentProblem>& problems_;
    ReadContext context_;
    const std::string& file_;
};

} // namespace

// Returns a document even when there are problems; the caller learns of them from the list. If the
// object list is missing, is not an array or has the wrong size for a template, the document has
// no roots.
std::unique_ptr<HierarchyDocument> HierarchyDocument::Compile(DocumentKind kind, std::string file, Json json,
                                                              const TypeRegistry& registry,
                                                              const TemplateResolver& resolveTemplate,
                                                              std::vector<ContentProblem>& problems) {
    std::unique_ptr<HierarchyDocument> document(new HierarchyDocument());
    document->kind_ = kind;
    document->file_ = std::move(file);
    // Moved into the document before anything is compiled, because the plans keep pointers into
    // this JSON. The document is on the heap, so handing over its unique_ptr does not move the
    // JSON.
    document->json_ = std::move(json);
    const Json& root = document->json_;
    const std::string& where = document->file_;
    for (const auto& [key, value] : root.items()) {
        if (key != "type" && key != "objects") {
            problems.push_back({where, "", key,
                                "unknown member of a scene or template file (it has type and "
                                "objects)"});
        }
    }
    const auto objects = root.find("objects");
    if (objects == root.end() || !objects->is_array()) {
        problems.push_back(
            {where, "", "objects",
             objects == root.end() ? "missing required member" : "expected a list of objects"});
        return document;
    }
    // A template is instantiated as one object, so zero roots are refused as well as two or more.
    // A scene may have any number.
    if (kind == DocumentKind::Template && objects->size() != 1) {
        problems.push_back(
            {where, "", "objects",
             "a template has exactly one root object, this one has " + std::to_string(objects->size())});
        return document;
    }
    Compiler compiler(document->file_, registry, resolveTemplate, problems);
    for (const Json& object : *objects) {
        // Top objects have an empty parent path. One that fails is left out, so roots_ can be
        // shorter than the authored list.
        if (std::optional<ObjectPlan> plan = compiler.CompileObject(object, "")) {
            document->roots_.push_back(std::move(*plan));
        }
    }
    return document;
}

// Empty when there is no root or when the root's plan holds no name, for example because the name
// was rejected. The static string gives the returned reference something lasting to refer to.
const std::string& HierarchyDocument::RootName() const {
    static const std::string none;
    return roots_.empty() || !roots_.front().properties.name ? none : *roots_.front().properties.name;
}

// Sets only the properties that have a value, so applying an instance's properties over a template
// root changes just what the instance names. The active flag is left out on purpose:
// HierarchyBuilder handles it, since a top object has to stay inactive until its fields are set.
void ObjectProperties::ApplyTo(SceneObject& object) const {
    if (name) {
        object.SetName(*name);
    }
    if (layer) {
        object.SetLayer(*layer);
    }
    if (tag) {
        object.SetTag(*tag);
    }
    // Position, rotation and scale are local, so authored values are relative to the parent
    // object.
    Transform& transform = object.GetTransform();
    if (position) {
        transform.SetLocalPosition(*position);
    }
    if (rotation) {
        transform.SetLocalRotation(*rotation);
    }
    if (scale) {
        transform.SetLocalScale(*scale);
    }
}

} // namespace Engine::Content
