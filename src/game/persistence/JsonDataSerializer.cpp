#include "game/persistence/JsonDataSerializer.h"

#include <rapidjson/error/en.h>

namespace Larkspur::Persistence {
namespace {

// Depth of nesting of objects and arrays, strings skipped.
int NestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

} // namespace

Json JsonDataSerializer::ToJson(const KeyToData& data) const {
    Json root = Json::object();
    root["$type"] = std::string(SaveTypeRegistry::RootTag);
    for (const auto& [key, record] : data.Entries()) {
        root[key] = record ? SaveArchive::WriteRecord(*record, registry_) : Json(nullptr);
    }
    return root;
}

std::string JsonDataSerializer::Serialize(const KeyToData& data) const {
    return ToJson(data).dump(-1, ' ', false, Json::error_handler_t::replace);
}

KeyToData JsonDataSerializer::Deserialize(std::string_view text) const {
    if (text.size() > MaxBytes) {
        throw SaveFormatError("the save is " + std::to_string(text.size()) +
                              " bytes, more than the limit of " + std::to_string(MaxBytes));
    }
    if (NestingDepth(text) > MaxDepth) {
        throw SaveFormatError("the save is nested deeper than " + std::to_string(MaxDepth) + " levels");
    }
    rapidjson::Document root;
    // Full precision: every double reads back to exactly the value written. Iterative: no recursion,
    // whatever the nesting.
    root.Parse<rapidjson::kParseFullPrecisionFlag | rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (root.HasParseError()) {
        throw SaveFormatError(std::string("the save is not valid JSON: ") +
                              rapidjson::GetParseError_En(root.GetParseError()) + " at byte " +
                              std::to_string(root.GetErrorOffset()));
    }
    if (!root.IsObject()) {
        throw SaveFormatError("the save's root is not an object");
    }
    if (SaveArchive::TagOf(root) != SaveTypeRegistry::RootTag) {
        throw SaveFormatError("the save's root is not tagged as the save store");
    }
    KeyToData data;
    for (auto it = root.MemberBegin(); it != root.MemberEnd(); ++it) {
        const std::string key(it->name.GetString(), it->name.GetStringLength());
        if (key == "$type" || it->value.IsNull()) {
            continue;
        }
        const std::string tag = SaveArchive::TagOf(it->value);
        if (tag.empty()) {
            throw SaveFormatError(key + ": expected an object with a \"$type\"");
        }
        auto record = registry_.Create(tag);
        if (!record) {
            throw SaveFormatError(key + ": type \"" + tag + "\" is not accepted in a save file");
        }
        SaveArchive::ReadRecord(it->value, *record, registry_, key);
        data.Set(key, std::move(record));
    }
    return data;
}

} // namespace Larkspur::Persistence
