// For tests that load one content two ways (from its folder and from memory) and compare the two.
#pragma once

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentSource.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Engine::Testing {

// Every file under folder, at any depth and of any kind, with its bytes, under the path the
// database names it by ("data/curves/a.json").
Content::MemoryContentSource ReadIntoMemory(const std::filesystem::path& folder);

// What a load gave, one line per asset (its path and type), template, scene, language (with its
// number of terms) and problem, in the database's order.
std::vector<std::string> DescribeLoad(const Content::ContentDatabase& content);

} // namespace Engine::Testing
