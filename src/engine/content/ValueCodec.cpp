/*
 * Reads JSON into booleans, strings, vectors, rotations, colours and callback lists. Each Read
 * checks the JSON first, reports a problem to the context and returns early if it does not fit,
 * and assigns the field only at the end, so a failed read leaves the old value. The glm types
 * share ReadNumbers and differ in what they build from the floats. Callback lists are more
 * lenient: a bad call is left out and the others are kept.
 */
#include "engine/content/ValueCodec.h"

#include "engine/scene/Transform.h"

#include <cmath>
#include <limits>

namespace Engine::Content {
namespace {

// Reads a list of exactly count numbers (or, when allowShort, one fewer) into out.
bool ReadNumbers(const Json& json, std::size_t count, float* out, ReadContext& context,
                 std::string_view expected, bool allowShort = false) {
    const bool sized = json.is_array() && (json.size() == count || (allowShort && json.size() + 1 == count));
    if (!sized) {
        context.Mismatch(expected, json);
        return false;
    }
    // Room for four numbers, so count may be at most 4. The last slot starts at 1 for a short
    // list: with count 4, [1, 0, 0] becomes 1, 0, 0, 1, an opaque colour.
    float read[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (!json[i].is_number()) {
            context.Mismatch(expected, json);
            return false;
        }
        const double wide = json[i].get<double>();
        // Compared while still a double, because converting a value beyond the float range is
        // undefined behaviour.
        if (std::fabs(wide) > static_cast<double>(std::numeric_limits<float>::max())) {
            context.Problem(JsonPreview(json[i]) + " is out of range for a float");
            return false;
        }
        read[i] = static_cast<float>(wide);
    }
    // Reached only when every item passed, so out is untouched on failure. It copies count values,
    // not json.size(), which carries the default fourth value along.
    std::copy(read, read + count, out);
    return true;
}

// Returns 0 to 15, with either letter case accepted ('c' and 'C' give 12), or -1 for any other
// character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

void ValueCodec<bool>::Read(const Json& json, bool& value, ReadContext& context) {
    if (!json.is_boolean()) {
        context.Mismatch("true or false", json);
        return;
    }
    value = json.get<bool>();
}

void ValueCodec<std::string>::Read(const Json& json, std::string& value, ReadContext& context) {
    if (!json.is_string()) {
        context.Mismatch("a string", json);
        return;
    }
    value = json.get<std::string>();
}

void ValueCodec<glm::vec2>::Read(const Json& json, glm::vec2& value, ReadContext& context) {
    float read[2];
    // The local array is uninitialised until ReadNumbers succeeds, so it may be read only inside
    // this branch.
    if (ReadNumbers(json, 2, read, context, "a list of 2 numbers")) {
        value = {read[0], read[1]};
    }
}

void ValueCodec<glm::vec3>::Read(const Json& json, glm::vec3& value, ReadContext& context) {
    float read[3];
    if (ReadNumbers(json, 3, read, context, "a list of 3 numbers")) {
        value = {read[0], read[1], read[2]};
    }
}

void ValueCodec<glm::quat>::Read(const Json& json, glm::quat& value, ReadContext& context) {
    float read[3];
    if (ReadNumbers(json, 3, read, context, "Euler angles in degrees (a list of 3 numbers)")) {
        value = Transform::EulerToQuat({read[0], read[1], read[2]});
    }
}

void ValueCodec<glm::vec4>::Read(const Json& json, glm::vec4& value, ReadContext& context) {
    constexpr std::string_view expected = "a colour ([r, g, b, a] from 0 to 1, or \"#rrggbbaa\")";
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        // Seven characters are "#" and three channels; nine add the alpha pair.
        const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#';
        float channels[4] = {0, 0, 0, 1};
        // A badly shaped string skips the loop and is reported after it. Otherwise i runs over 1,
        // 3, 5 and, with alpha, 7, and i / 2 turns these into channels 0 to 3. Without an alpha
        // pair, channel 3 keeps its starting value of 1.
        for (std::size_t i = 1; shaped && i + 1 < text.size(); i += 2) {
            const int high = HexDigit(text[i]);
            const int low = HexDigit(text[i + 1]);
            if (high < 0 || low < 0) {
                context.Problem("expected " + std::string(expected) + ", got " + JsonPreview(json));
                return;
            }
            // For "#ff8000" the pairs give 255, 128 and 0, so the channels are 1, about 0.502 and
            // 0.
            channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        if (!shaped) {
            context.Problem("expected " + std::string(expected) + ", got " + JsonPreview(json));
            return;
        }
        value = {channels[0], channels[1], channels[2], channels[3]};
        return;
    }
    float read[4];
    if (ReadNumbers(json, 4, read, context, expected, /*allowShort=*/true)) {
        value = {read[0], read[1], read[2], read[3]};
    }
}

void ValueCodec<CallbackList>::Read(const Json& json, CallbackList& value, ReadContext& context) {
    if (!json.is_array()) {
        context.Mismatch("a list of calls", json);
        return;
    }
    // Calls collect in a local list, so the field changes once, after the whole array has been
    // gone through.
    CallbackList read;
    for (std::size_t i = 0; i < json.size(); ++i) {
        auto at = context.EnterIndex(i);
        const Json& entry = json[i];
        if (!entry.is_object()) {
            context.Mismatch("a call {\"target\", \"action\", \"argument\"}", entry);
            continue;
        }
        // A flag instead of an early exit, so that all unknown and missing members of one call are
        // reported together.
        bool wellFormed = true;
        for (const auto& [key, member] : entry.items()) {
            if (key != "target" && key != "action" && key != "argument") {
                auto inner = context.EnterField(key);
                context.Problem("unknown member of a call (a call has target, action and argument)");
                wellFormed = false;
            }
        }
        for (const char* key : {"target", "action"}) {
            const auto it = entry.find(key);
            if (it == entry.end() || !it->is_string()) {
                auto inner = context.EnterField(key);
                it == entry.end() ? context.Problem("missing required member of a call")
                                  : context.Mismatch("a string", *it);
                wellFormed = false;
            }
        }
        if (!wellFormed) {
            continue;
        }
        // Indexing a const JSON object with an absent key is undefined and get_ref needs a string,
        // so these two lines rely on the checks above having passed.
        const std::string& target = entry["target"].get_ref<const std::string&>();
        const std::string& action = entry["action"].get_ref<const std::string&>();
        // A null argument is no argument.
        const auto argument = entry.find("argument");
        const bool given = argument != entry.end() && !argument->is_null();
        std::function<void()> call = context.BindAction(target, action, given ? &*argument : nullptr);
        // An empty function means there is nothing to call, so the entry is left out.
        if (call) {
            read.Add(target, action, std::move(call));
        }
    }
    // Replaces the former calls, even when some entries were dropped; an empty array clears the
    // list.
    value = std::move(read);
}

} // namespace Engine::Content
