// HierarchyScope: the objects that the object paths of one scene or template file resolve against.
// Paths start at the file's root:
// - in a scene, at its top-level objects: "Market/Bakery/Desk 1";
// - in a template, at its single root object: "Body/Head" is a child of the root, "." the root itself
//   (so paths stay right wherever and under whatever name the template is instantiated).
// Overrides on a template instance address its objects the same way ("Body/Head:Animator").
//
// A path through two siblings of the same name is ambiguous and is reported rather than resolved to
// the first of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Engine::Content {

class HierarchyScope {
public:
    static HierarchyScope ForScene(std::vector<SceneObject*> roots);
    // rootName: the root's name as authored in the template file, used in problem locations.
    static HierarchyScope ForTemplate(SceneObject& root, std::string rootName);

    // The object at path, or null with problem set to why not.
    SceneObject* Find(std::string_view path, std::string& problem) const;
    // The path of object as this file would name it, for problem locations: for a template, its
    // authored root name followed by the path below the root ("Customer/Body").
    std::string PathOf(const SceneObject& object) const;

    bool IsTemplate() const { return isTemplate_; }
    const std::vector<SceneObject*>& Roots() const { return roots_; }
    void AddRoot(SceneObject& root) { roots_.push_back(&root); }

private:
    std::vector<SceneObject*> roots_;
    bool isTemplate_ = false;
    std::string rootName_;
};

} // namespace Engine::Content
