#include "engine/content/JsonText.h"

#include <algorithm>

namespace Engine::Content {

namespace {

struct TooDeep {};

} // namespace

bool ParseJsonText(std::string_view text, Json& out, std::string& error) {
    // The depth of the container that starts is the number of containers around it.
    const Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t event, Json&) {
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= MaxJsonDepth) {
            throw TooDeep{};
        }
        return true;
    };
    try {
        out = Json::parse(text.begin(), text.end(), limitDepth, /*allow_exceptions=*/true,
                          /*ignore_comments=*/true);
        return true;
    } catch (const TooDeep&) {
        error = "the JSON is nested deeper than " + std::to_string(MaxJsonDepth) + " levels";
        return false;
    } catch (const Json::out_of_range& e) {
        // A number beyond the range of a double; the parser gives no position for it.
        std::string what = e.what();
        if (const std::size_t at = what.find("] "); at != std::string::npos) {
            what = what.substr(at + 2);
        }
        error = "malformed JSON: " + what;
        return false;
    } catch (const Json::parse_error& e) {
        // e.byte counts from 1 and points at the last byte read.
        const std::size_t end = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        std::size_t line = 1;
        std::size_t column = 1;
        for (std::size_t i = 0; i < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        // The parser's own text reads "[json.exception.parse_error.101] parse error at line 1,
        // column 2: syntax error while parsing ..."; keep only what follows the location.
        std::string what = e.what();
        if (const std::size_t at = what.find("column"); at != std::string::npos) {
            if (const std::size_t colon = what.find(": ", at); colon != std::string::npos) {
                what = what.substr(colon + 2);
            }
        }
        error = "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
                ": " + what;
        return false;
    }
}

std::string JsonKindName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "true or false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "a list";
    case Json::value_t::object:
        return "an object";
    default:
        return "an unsupported value";
    }
}

std::string JsonPreview(const Json& value) {
    constexpr std::size_t maxLength = 40; // long enough for an asset path, short enough for one line
    std::string text = value.dump();
    if (text.size() > maxLength) {
        text = text.substr(0, maxLength - 3) + "...";
    }
    return text;
}

} // namespace Engine::Content
