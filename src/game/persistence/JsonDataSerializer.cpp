#include "game/persistence/JsonDataSerializer.h"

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
    JsonIn root;
    try {
        root = JsonIn::parse(text);
    } catch (const JsonIn::exception& e) {
        throw SaveFormatError(std::string("the save is not valid JSON: ") + e.what());
    }
    if (!root.is_object()) {
        throw SaveFormatError("the save's root is not an object");
    }
    const auto rootTag = root.find("$type");
    if (rootTag == root.end() || *rootTag != SaveTypeRegistry::RootTag) {
        throw SaveFormatError("the save's root is not tagged as the save store");
    }
    KeyToData data;
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() == "$type") {
            continue;
        }
        const JsonIn& value = it.value();
        if (value.is_null()) {
            continue;
        }
        if (!value.is_object() || !value.contains("$type") || !value["$type"].is_string()) {
            throw SaveFormatError(it.key() + ": expected an object with a \"$type\"");
        }
        const std::string tag = value["$type"].get<std::string>();
        auto record = registry_.Create(tag);
        if (!record) {
            throw SaveFormatError(it.key() + ": type \"" + tag + "\" is not accepted in a save file");
        }
        SaveArchive::ReadRecord(value, *record, registry_, it.key());
        data.Set(it.key(), std::move(record));
    }
    return data;
}

} // namespace Larkspur::Persistence
