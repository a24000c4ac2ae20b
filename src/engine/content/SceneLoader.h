// LoadScene: builds a scene file of a loaded ContentDatabase into a World. Every object is created
// under an inactive top object, every component added, every field set and every reference resolved
// (also into template instances), and only then are the top objects activated, one after another in
// file order: Awake sees filled fields, and an Awake finds the objects of earlier top-level objects
// active. Put the objects whose set-up others rely on (the save controller, the services) first.
#pragma once

#include "engine/content/ContentProblem.h"

#include <string_view>
#include <vector>

namespace Engine {
class SceneObject;
class World;
} // namespace Engine

namespace Engine::Content {

class ContentDatabase;

struct SceneLoadResult {
    std::vector<SceneObject*> roots; // the scene's top-level objects, in file order
    // Empty for content that passed ContentDatabase::Load; a scene that is not there is one.
    std::vector<ContentProblem> problems;
};

SceneLoadResult LoadScene(World& world, const ContentDatabase& content, std::string_view path);

} // namespace Engine::Content
