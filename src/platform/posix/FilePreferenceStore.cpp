#include "platform/posix/FilePreferenceStore.h"

#include "engine/core/FloatChars.h"
#include "engine/platform/IFileStorage.h"
#include "platform/posix/FileSystem.h"

#include <climits>
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace Larkspur::Platform::Posix {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* StringType = "string";
constexpr const char* FloatType = "float";
constexpr const char* IntType = "int";

// A float is kept as the double nearest its shortest round-trip text, so the
// file shows 0.1 rather than 0.10000000149011612.
double FloatToStored(float value) {
    char text[32];
    const auto end = Engine::ToChars(text, text + sizeof text, value).ptr;
    double stored = 0;
    Engine::FromChars(text, end, stored);
    return stored;
}

// Reads the float back through the double's own shortest text. Going through
// text rather than a plain cast avoids double rounding, which would turn at
// least one float (0x1.5c87fap-84) into its neighbour. nullopt when the
// double is beyond the float range.
std::optional<float> StoredToFloat(double stored) {
    char text[32];
    const auto end = Engine::ToChars(text, text + sizeof text, stored).ptr;
    float value = 0;
    if (Engine::FromChars(text, end, value).ec != std::errc()) {
        return std::nullopt;
    }
    return value;
}

// Key and string values end up in JSON, which requires UTF-8.
void CheckUtf8(const std::string& text, std::string_view what) {
    try {
        static_cast<void>(Json(text).dump());
    } catch (const Json::type_error&) {
        throw std::invalid_argument(fmt::format("preference {} is not valid UTF-8", what));
    }
}

// Returns entry in canonical form, or a null Json when it is not exactly one
// of {"string": text}, {"float": number} or {"int": integer in int range}.
Json CanonicalEntry(const Json& entry) {
    if (!entry.is_object() || entry.size() != 1) {
        return nullptr;
    }
    const auto member = entry.begin();
    const std::string& type = member.key();
    const Json& value = member.value();
    if (type == StringType && value.is_string()) {
        return entry;
    }
    if (type == FloatType && value.is_number()) {
        const std::optional<float> number = StoredToFloat(value.get<double>());
        return number ? Json{{FloatType, FloatToStored(*number)}} : Json(nullptr);
    }
    if (type == IntType && value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        return number <= INT_MAX ? Json{{IntType, static_cast<int>(number)}} : Json(nullptr);
    }
    if (type == IntType && value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        return number >= INT_MIN && number <= INT_MAX ? Json{{IntType, static_cast<int>(number)}}
                                                      : Json(nullptr);
    }
    return nullptr;
}

// The index just past the JSON string that opens at text[start] ('"'), or npos when it does not
// close on the same line (a string in a JSON file never holds a raw line break).
std::size_t StringEnd(std::string_view text, std::size_t start) {
    for (std::size_t i = start + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i + 1;
        } else if (text[i] == '\n') {
            break;
        }
    }
    return std::string_view::npos;
}

std::size_t SkipSpace(std::string_view text, std::size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) {
        ++i;
    }
    return i;
}

// The end of one entry, "key": {"type": value}, that opens at text[start], or npos.
std::size_t EntryEnd(std::string_view text, std::size_t start) {
    constexpr auto npos = std::string_view::npos;
    std::size_t i = StringEnd(text, start);
    const auto expect = [&](char c) {
        i = i == npos ? npos : SkipSpace(text, i);
        if (i < text.size() && text[i] == c) {
            ++i;
            return true;
        }
        i = npos;
        return false;
    };
    if (!expect(':') || !expect('{')) {
        return npos;
    }
    i = SkipSpace(text, i);
    if (i >= text.size() || text[i] != '"' || (i = StringEnd(text, i)) == npos || !expect(':')) {
        return npos;
    }
    i = SkipSpace(text, i);
    if (i < text.size() && text[i] == '"') {
        i = StringEnd(text, i);
    } else {
        const std::size_t numberStart = i;
        while (i < text.size() && std::string_view("+-.0123456789eE").find(text[i]) != npos) {
            ++i;
        }
        i = i == numberStart ? npos : i;
    }
    return expect('}') ? i : npos;
}

// Every well-formed entry that can still be found in the text of a damaged file: from the parsed
// document when it is an object, else by scanning the text for "key": {"type": value}.
Json RecoverEntries(std::string_view text) {
    Json recovered = Json::object();
    Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_object()) {
        for (const auto& [key, entry] : document.items()) {
            if (Json canonical = CanonicalEntry(entry); !canonical.is_null()) {
                recovered[key] = std::move(canonical);
            }
        }
        return recovered;
    }
    std::size_t start = 0;
    while ((start = text.find('"', start)) != std::string_view::npos) {
        const std::size_t end = EntryEnd(text, start);
        if (end == std::string_view::npos) {
            ++start;
            continue;
        }
        std::string fragment(1, '{');
        fragment.append(text.substr(start, end - start)).push_back('}');
        Json entry = Json::parse(fragment, nullptr, false);
        if (entry.is_object() && entry.size() == 1) {
            if (Json canonical = CanonicalEntry(entry.begin().value()); !canonical.is_null()) {
                recovered[entry.begin().key()] = std::move(canonical);
                start = end;
                continue;
            }
        }
        ++start;
    }
    return recovered;
}

} // namespace

FilePreferenceStore::FilePreferenceStore(std::filesystem::path path) : file(std::move(path)) {
    Load();
}

void FilePreferenceStore::Load() {
    std::error_code error;
    if (std::filesystem::symlink_status(file, error).type() == std::filesystem::file_type::not_found) {
        return;
    }
    std::string text;
    try {
        text = Files::ReadFile(file, MaxFileBytes);
    } catch (const Engine::FileAccessError& accessError) {
        // Nothing is known about what it holds (the save's key, maybe): never replace it.
        unavailable = true;
        loadProblem = fmt::format("preferences file '{}' cannot be read ({}); it is left as it is and "
                                  "the preferences are not saved",
                                  file.string(), accessError.what());
        return;
    } catch (const std::runtime_error& readError) {
        SetAside(readError.what(), {});
        return;
    }
    Files::RestrictToOwner(file);
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::parse_error& parseError) {
        SetAside(parseError.what(), text);
        return;
    }
    if (!document.is_object()) {
        SetAside("the top level is not a JSON object", text);
        return;
    }
    Json loaded = Json::object();
    for (const auto& [key, entry] : document.items()) {
        Json canonical = CanonicalEntry(entry);
        if (canonical.is_null()) {
            SetAside(
                fmt::format(
                    R"(preference '{}' is not one of {{"string": ...}}, {{"float": ...}}, {{"int": ...}})",
                    key),
                text);
            return;
        }
        loaded[key] = std::move(canonical);
    }
    values = std::move(loaded);
}

void FilePreferenceStore::SetAside(const std::string& reason, std::string_view text) {
    loadProblem = fmt::format("preferences file '{}' cannot be used ({})", file.string(), reason);
    values = RecoverEntries(text);
    // Names only: values may be secrets (the save's cipher key).
    std::string started = "started with empty preferences";
    if (!values.empty()) {
        std::string names;
        for (const auto& [key, entry] : values.items()) {
            names += (names.empty() ? "'" : ", '") + key + "'";
        }
        started = fmt::format("started with the {} entries still readable in it ({})", values.size(), names);
    }
    try {
        const std::filesystem::path aside = Files::KeepUnreadableAside(file);
        loadProblem += fmt::format("; kept it as '{}' and {}", aside.string(), started);
    } catch (const std::runtime_error& moveError) {
        loadProblem += fmt::format("; could not keep it aside ({}) and {}, so the next save replaces it",
                                   moveError.what(), started);
        return;
    }
    // What was recovered is written at once: a session that never saves its preferences must not
    // leave the next start without them.
    if (!values.empty()) {
        try {
            Save();
        } catch (const std::runtime_error& saveError) {
            loadProblem += fmt::format("; could not write them back ({})", saveError.what());
        }
    }
}

const Json* FilePreferenceStore::Find(const std::string& key, const char* type) const {
    const auto it = values.find(key);
    if (it == values.end()) {
        return nullptr;
    }
    const auto value = it->find(type);
    return value == it->end() ? nullptr : &*value;
}

bool FilePreferenceStore::HasKey(const std::string& key) const {
    return values.contains(key);
}

std::string FilePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const Json* value = Find(key, StringType);
    return value ? value->get<std::string>() : defaultValue;
}

void FilePreferenceStore::SetString(const std::string& key, const std::string& value) {
    CheckUtf8(key, "key");
    CheckUtf8(value, fmt::format("value of '{}'", key));
    values[key] = Json{{StringType, value}};
}

float FilePreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    const Json* value = Find(key, FloatType);
    return value ? StoredToFloat(value->get<double>()).value_or(defaultValue) : defaultValue;
}

void FilePreferenceStore::SetFloat(const std::string& key, float value) {
    CheckUtf8(key, "key");
    if (!std::isfinite(value)) {
        throw std::invalid_argument(fmt::format("preference '{}' must be a finite float", key));
    }
    values[key] = Json{{FloatType, FloatToStored(value)}};
}

int FilePreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    const Json* value = Find(key, IntType);
    return value ? value->get<int>() : defaultValue;
}

void FilePreferenceStore::SetInt(const std::string& key, int value) {
    CheckUtf8(key, "key");
    values[key] = Json{{IntType, value}};
}

void FilePreferenceStore::DeleteKey(const std::string& key) {
    values.erase(key);
}

void FilePreferenceStore::DeleteAll() {
    values = Json::object();
}

void FilePreferenceStore::Save() {
    if (unavailable) {
        throw std::runtime_error(
            fmt::format("preferences file '{}' could not be read, so it is not replaced", file.string()));
    }
    const std::string text = values.dump(2) + "\n";
    // Writing more than Load accepts would lose everything on the next start.
    if (text.size() > MaxFileBytes) {
        throw std::runtime_error(fmt::format("preferences for '{}' are {} bytes, larger than the limit of {}",
                                             file.string(), text.size(), MaxFileBytes));
    }
    Files::WriteFileAtomic(file, text);
}

} // namespace Larkspur::Platform::Posix
