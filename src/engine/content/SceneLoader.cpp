/*
 * Builds a scene in two phases: objects and their fields first, activation last. Problems from the
 * lookup and the builder gather in one result.
 */
#include "engine/content/SceneLoader.h"

#include "engine/content/ContentDatabase.h"
#include "engine/content/HierarchyBuilder.h"
#include "engine/content/HierarchyDocument.h"
#include "engine/scene/SceneObject.h"

namespace Engine::Content {

SceneLoadResult LoadScene(World& world, const ContentDatabase& content, std::string_view path) {
    SceneLoadResult result;
    const HierarchyDocument* scene = content.FindScene(path);
    if (!scene) {
        result.problems.push_back({std::string(path), "", "", "no scene at this path"});
        return result;
    }
    HierarchyBuilder builder(world, content, result.problems);
    const std::vector<HierarchyBuilder::Built> built = builder.Build(*scene, nullptr);
    // Runs after Build because a field may refer to an object that comes later in the file.
    builder.ApplyFields();
    for (const HierarchyBuilder::Built& top : built) {
        result.roots.push_back(top.object);
    }
    // A separate loop, so no top object is activated before roots is complete.
    for (const HierarchyBuilder::Built& top : built) {
        top.object->SetActive(top.active);
    }
    return result;
}

} // namespace Engine::Content
