// ValidateContentFolder: the check behind `larkspur content validate [DIR]`: loads the folder as the
// game would (every asset, template and scene, see ContentDatabase) and returns every problem; the
// command prints them with FormatProblem, one per line, and fails when there is any.
#pragma once

#include "engine/content/ContentProblem.h"

#include <filesystem>
#include <vector>

namespace Engine::Content {

class TypeRegistry;

std::vector<ContentProblem> ValidateContentFolder(const std::filesystem::path& folder,
                                                  const TypeRegistry& registry);

} // namespace Engine::Content
