// Random GUIDs in their 36-character hyphenated lower-case form (8-4-4-4-12 hex digits), version 4.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

std::string NewGuid();
bool IsGuid(std::string_view text);

} // namespace Engine
