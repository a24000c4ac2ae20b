// JSON as the content loader reads it: ordered objects (members keep their authored order, so
// problems come out in file order), comments allowed, and parse errors reported with a line and a
// column instead of an exception.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Engine::Content {

using Json = nlohmann::ordered_json;

// Objects and lists nested deeper than this are refused, as the save refuses them: what reads the
// content walks it recursively. Authored content nests about 16 deep.
inline constexpr int MaxJsonDepth = 64;

// Parses text (comments allowed). On failure returns false and sets error to
// "malformed JSON at line L, column C: <what the parser expected>", or says the text is nested
// deeper than MaxJsonDepth.
bool ParseJsonText(std::string_view text, Json& out, std::string& error);

// "a number", "a string", "a list", "an object", "true or false", "null": what a value is, for
// "expected ..., got ..." messages.
std::string JsonKindName(const Json& value);

// A short rendering of a value for messages: strings quoted, long values cut.
std::string JsonPreview(const Json& value);

} // namespace Engine::Content
