// HierarchyDocument: a scene or template file, checked and compiled once when the content loads into
// a plan of objects that HierarchyBuilder can build any number of times. The plan keeps the file's
// JSON and points into it for component fields, which are read when an instance is built (they may
// name objects that only exist then); everything else (object properties, component types, template
// links, override targets' types) is checked here, once.
//
// File shape (a template is the same with "type": "Template" and exactly one object):
//
//   {"type": "Scene", "objects": [
//     {"name": "Market", "active": true, "layer": 0, "tag": "Untagged",
//      "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//      "components": [{"type": "CashDesk", "serviceTime": 4, "enabled": true}],
//      "children": [
//        {"template": "templates/customer.json", "name": "Customer 1", "position": [2, 0, 0],
//         "overrides": {":Customer": {"speed": 2}, "Body/Hat": {"active": false},
//                       "Body:Animator": {"layer": 1}},
//         "components": [...extra components on the instance root],
//         "children": [...extra children]}]}]}
//
// An override key is "Child/Path:ComponentType" (fields of that object's first component of the
// type), ":ComponentType" (the instance root's), or a bare "Child/Path" (the object's own properties:
// name, active, layer, tag, position, rotation, scale). Override values merge into what the template
// set: struct members left out keep their values, lists are replaced whole.
#pragma once

#include "engine/content/ContentProblem.h"
#include "engine/content/JsonText.h"

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Engine::Content {

class ContentTemplate;
class TypeInfo;
class TypeRegistry;

struct ObjectProperties {
    std::optional<std::string> name;
    std::optional<bool> active;
    std::optional<int> layer;
    std::optional<std::string> tag;
    std::optional<glm::vec3> position;
    std::optional<glm::quat> rotation;
    std::optional<glm::vec3> scale;

    // Everything but the active flag, which the builder handles (a root stays inactive until the
    // whole hierarchy is filled).
    void ApplyTo(SceneObject& object) const;
};

struct ComponentPlan {
    const TypeInfo* type = nullptr;
    const Json* values = nullptr; // the component's JSON object: "type", "enabled" and its fields
};

struct OverridePlan {
    std::string key;
    std::string path;                        // below the instance root; "" for the root itself
    const TypeInfo* componentType = nullptr; // null: the object's own properties
    const Json* values = nullptr;
    ObjectProperties properties;
};

struct ObjectPlan {
    std::string path; // as problems name the object
    const ContentTemplate* source = nullptr;
    ObjectProperties properties;
    std::vector<ComponentPlan> components;
    std::vector<OverridePlan> overrides;
    std::vector<ObjectPlan> children;
};

enum class DocumentKind { Scene, Template };

class HierarchyDocument {
public:
    // Finds a template by path for a "template" member, compiling it first if need be; null with why
    // set when there is none (or when using it would make a cycle).
    using TemplateResolver = std::function<const ContentTemplate*(std::string_view path, std::string& why)>;

    static std::unique_ptr<HierarchyDocument> Compile(DocumentKind kind, std::string file, Json json,
                                                      const TypeRegistry& registry,
                                                      const TemplateResolver& resolveTemplate,
                                                      std::vector<ContentProblem>& problems);

    DocumentKind Kind() const { return kind_; }
    const std::string& File() const { return file_; }
    const std::vector<ObjectPlan>& Roots() const { return roots_; }
    // A template document that compiled to its single root.
    bool IsUsableTemplate() const { return kind_ == DocumentKind::Template && roots_.size() == 1; }
    // The template's root name as authored.
    const std::string& RootName() const;

private:
    HierarchyDocument() = default;

    DocumentKind kind_ = DocumentKind::Scene;
    std::string file_;
    Json json_;
    std::vector<ObjectPlan> roots_;
};

} // namespace Engine::Content
