// SaveArchive: one pass over a record's fields, writing them into a JSON object or reading them
// back from one. A record lists its fields once, in declaration order:
//
//     void ReadWrite(SaveArchive& archive) override {
//         archive.Field("Money", Money);
//         archive.ReadOnly("Active", Active()); // written, ignored when read
//     }
//
// Writing: members follow "$type" in the order given; doubles are written so that they read back
// identically, floats by their shortest float form, dates as ISO 8601 UTC text.
// Reading: a member missing from the file keeps the record's default; a member of the wrong JSON
// kind, a nested "$type" that is not the expected one, or an unknown tag throws SaveFormatError
// naming the record path, which the save store reports as a failed load.
#pragma once

#include "engine/core/DateTime.h"
#include "game/persistence/ISaveRecord.h"
#include "game/persistence/SaveTypeRegistry.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <rapidjson/document.h>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Larkspur::Persistence {

// Written with nlohmann's ordered form; read with RapidJSON, whose parser is several times faster
// and keeps members in file order (nlohmann's ordered form parses objects in quadratic time).
using Json = nlohmann::ordered_json;
using JsonIn = rapidjson::Value;

class SaveFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SaveArchive {
public:
    static SaveArchive ForWriting(Json& target, const SaveTypeRegistry& registry);
    static SaveArchive ForReading(const JsonIn& source, const SaveTypeRegistry& registry, std::string path);

    bool IsReading() const { return reading_; }

    void Field(std::string_view name, double& value);
    void Field(std::string_view name, float& value);
    void Field(std::string_view name, int& value);
    void Field(std::string_view name, std::int64_t& value);
    void Field(std::string_view name, bool& value);
    void Field(std::string_view name, std::string& value);
    void Field(std::string_view name, Engine::DateTime& value);
    void Field(std::string_view name, std::optional<double>& value);
    void Field(std::string_view name, std::optional<Engine::DateTime>& value);
    // A list of strings, written as {"$type": list tag of System.String, "$values": [...]}.
    void Field(std::string_view name, std::vector<std::string>& values);

    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, E& value) {
        int raw = static_cast<int>(value);
        Field(name, raw);
        value = static_cast<E>(raw);
    }

    // A string-to-number map: a std::map, or a vector of pairs kept in insertion order.
    template <class N> void Field(std::string_view name, std::vector<std::pair<std::string, N>>& map) {
        NumberMap<N>(name, map);
    }
    template <class N> void Field(std::string_view name, std::map<std::string, N>& map) {
        NumberMap<N>(name, map);
    }

    // A nested record; null in the file reads back as null.
    template <class R> void Field(std::string_view name, std::shared_ptr<R>& record) {
        if (!reading_) {
            (*target_)[std::string(name)] = record ? WriteRecord(*record, *registry_) : Json(nullptr);
            return;
        }
        const JsonIn* member = Member(name);
        if (!member) {
            return;
        }
        if (member->IsNull()) {
            record = nullptr;
            return;
        }
        record = ReadTyped<R>(*member, ChildPath(name));
    }

    // A list of records, written as {"$type": list tag, "$values": [...]}.
    template <class R> void Field(std::string_view name, std::vector<std::shared_ptr<R>>& list) {
        if (!reading_) {
            (*target_)[std::string(name)] = WriteList(list, *registry_);
            return;
        }
        if (const JsonIn* member = Member(name)) {
            ReadList(*member, list, ChildPath(name));
        }
    }

    // Written like a field; ignored when reading (derived, read-only values).
    template <class T> void ReadOnly(std::string_view name, T value) {
        if (!reading_) {
            Field(name, value);
        }
    }

    // The "$values" of a record that is itself a list (a list stored directly under a key).
    template <class R> void Values(std::vector<std::shared_ptr<R>>& list) {
        if (!reading_) {
            Json values = Json::array();
            for (auto& item : list) {
                values.push_back(item ? WriteRecord(*item, *registry_) : Json(nullptr));
            }
            (*target_)["$values"] = std::move(values);
            return;
        }
        ReadValues(*source_, list, path_);
    }

    // The "$type" of an object, or "" when it is not an object with a string "$type".
    static std::string TagOf(const JsonIn& value);
    static Json WriteRecord(ISaveRecord& record, const SaveTypeRegistry& registry);
    static void ReadRecord(const JsonIn& source, ISaveRecord& record, const SaveTypeRegistry& registry,
                           const std::string& path);

    template <class R>
    static Json WriteList(std::vector<std::shared_ptr<R>>& list, const SaveTypeRegistry& registry) {
        Json object = Json::object();
        object["$type"] = SaveTypeRegistry::ListTag(R::Tag);
        Json values = Json::array();
        for (auto& item : list) {
            values.push_back(item ? WriteRecord(*item, registry) : Json(nullptr));
        }
        object["$values"] = std::move(values);
        return object;
    }

private:
    SaveArchive(bool reading, Json* target, const JsonIn* source, const SaveTypeRegistry& registry,
                std::string path)
        : reading_(reading), target_(target), source_(source), registry_(&registry), path_(std::move(path)) {}

    const JsonIn* Member(std::string_view name) const;
    std::string ChildPath(std::string_view name) const;
    [[noreturn]] void Fail(std::string_view name, std::string_view what) const;
    // value, or SaveFormatError when it is not finite: JSON has no form for it.
    double Finite(std::string_view name, double value) const;
    void ExpectTag(const JsonIn& object, std::string_view tag, std::string_view name) const;

    template <class N> N ReadNumber(const JsonIn& value, const std::string& name) const {
        if constexpr (std::is_integral_v<N>) {
            // 3.0 is accepted as 3; a fraction is not.
            if (!value.IsNumber() ||
                (value.IsDouble() && value.GetDouble() != std::trunc(value.GetDouble()))) {
                Fail(name, "expected an integer");
            }
            if (!value.IsInt64() && !(value.IsDouble() && std::fabs(value.GetDouble()) <= 9.2e18)) {
                Fail(name, "integer out of range");
            }
            const std::int64_t wide =
                value.IsInt64() ? value.GetInt64() : static_cast<std::int64_t>(value.GetDouble());
            if (wide < std::numeric_limits<N>::min() || wide > std::numeric_limits<N>::max()) {
                Fail(name, "integer out of range");
            }
            return static_cast<N>(wide);
        } else {
            if (value.IsNumber()) {
                return static_cast<N>(value.GetDouble());
            }
            Fail(name, "expected a number");
        }
    }

    template <class R> std::shared_ptr<R> ReadTyped(const JsonIn& value, const std::string& path) const {
        const std::string tag = TagOf(value);
        if (tag.empty()) {
            throw SaveFormatError(path + ": expected an object with a \"$type\"");
        }
        std::shared_ptr<ISaveRecord> made = registry_->Create(tag);
        if (!made) {
            throw SaveFormatError(path + ": type \"" + tag + "\" is not accepted in a save file");
        }
        auto typed = std::dynamic_pointer_cast<R>(made);
        if (!typed) {
            throw SaveFormatError(path + ": type \"" + tag + "\" is not a " + std::string(R::Tag));
        }
        ReadRecord(value, *typed, *registry_, path);
        return typed;
    }

    template <class R>
    void ReadList(const JsonIn& value, std::vector<std::shared_ptr<R>>& list, const std::string& path) const {
        if (!value.IsObject()) {
            throw SaveFormatError(path + ": expected a list object");
        }
        const std::string tag = SaveTypeRegistry::ListTag(R::Tag);
        if (TagOf(value) != tag) {
            throw SaveFormatError(path + ": expected a list tagged \"" + tag + "\"");
        }
        ReadValues(value, list, path);
    }

    template <class R>
    void ReadValues(const JsonIn& value, std::vector<std::shared_ptr<R>>& list,
                    const std::string& path) const {
        const auto it = value.IsObject() ? value.FindMember("$values") : value.MemberEnd();
        if (!value.IsObject() || it == value.MemberEnd() || !it->value.IsArray()) {
            throw SaveFormatError(path + ": expected \"$values\" to be an array");
        }
        list.clear();
        std::size_t index = 0;
        for (const JsonIn& element : it->value.GetArray()) {
            const std::string elementPath = path + "[" + std::to_string(index++) + "]";
            list.push_back(element.IsNull() ? nullptr : ReadTyped<R>(element, elementPath));
        }
    }

    template <class N, class Map> void NumberMap(std::string_view name, Map& map) {
        const std::string tag =
            SaveTypeRegistry::StringNumberMapTag(std::is_integral_v<N> ? "System.Int32" : "System.Double");
        if (!reading_) {
            Json object = Json::object();
            object["$type"] = tag;
            // Keys of the map are unique: append without the ordered form's linear duplicate check.
            auto& members = static_cast<std::vector<std::pair<const std::string, Json>>&>(
                object.get_ref<Json::object_t&>());
            members.reserve(map.size() + 1);
            for (const auto& [key, number] : map) {
                if constexpr (std::is_floating_point_v<N>) {
                    members.emplace_back(key, Json(Finite(std::string(name) + "." + key, number)));
                } else {
                    members.emplace_back(key, Json(number));
                }
            }
            (*target_)[std::string(name)] = std::move(object);
            return;
        }
        const JsonIn* member = Member(name);
        if (!member) {
            return;
        }
        ExpectTag(*member, tag, name);
        map.clear();
        for (auto it = member->MemberBegin(); it != member->MemberEnd(); ++it) {
            std::string key(it->name.GetString(), it->name.GetStringLength());
            if (key == "$type") {
                continue;
            }
            N number = ReadNumber<N>(it->value, std::string(name) + "." + key);
            if constexpr (requires { map.emplace_hint(map.end(), key, number); }) {
                map.emplace_hint(map.end(), std::move(key), number); // written sorted, so read sorted
            } else {
                map.emplace_back(std::move(key), number);
            }
        }
    }

    bool reading_;
    Json* target_;
    const JsonIn* source_;
    const SaveTypeRegistry* registry_;
    std::string path_;
};

// A list stored directly under a save key, e.g. the list of boosters.
template <class T> class SaveList final : public ISaveRecord {
public:
    static inline const std::string Tag = SaveTypeRegistry::ListTag(T::Tag);
    std::vector<std::shared_ptr<T>> items;

    std::string_view TypeTag() const override { return Tag; }
    void ReadWrite(SaveArchive& archive) override { archive.Values(items); }
};

} // namespace Larkspur::Persistence
