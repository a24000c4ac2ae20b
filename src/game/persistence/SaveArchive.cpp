#include "game/persistence/SaveArchive.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Larkspur::Persistence {
namespace {

// The double that prints as the shortest decimal form of the float, so 0.1f is written "0.1" and
// still reads back to exactly 0.1f.
double ShortestFloatAsDouble(float value) {
    if (!std::isfinite(value)) {
        return static_cast<double>(value);
    }
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = 0;
    std::from_chars(buffer, written.ptr, result);
    return result;
}

// The float written as ShortestFloatAsDouble: read back through the double's shortest text, since a
// plain cast can round twice and miss the float by one step. Beyond the largest float: infinity.
float FloatFromDouble(double value) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    float result = 0;
    const auto parsed = std::from_chars(buffer, written.ptr, result);
    if (parsed.ec == std::errc::result_out_of_range) {
        const float magnitude = std::fabs(value) < 1 ? 0.0f : std::numeric_limits<float>::infinity();
        return std::signbit(value) ? -magnitude : magnitude;
    }
    return result;
}

} // namespace

SaveArchive SaveArchive::ForWriting(Json& target, const SaveTypeRegistry& registry) {
    return SaveArchive(false, &target, nullptr, registry, {});
}

SaveArchive SaveArchive::ForReading(const JsonIn& source, const SaveTypeRegistry& registry,
                                    std::string path) {
    return SaveArchive(true, nullptr, &source, registry, std::move(path));
}

Json SaveArchive::WriteRecord(ISaveRecord& record, const SaveTypeRegistry& registry) {
    Json object = Json::object();
    object["$type"] = std::string(record.TypeTag());
    SaveArchive archive(false, &object, nullptr, registry, std::string(record.TypeTag()));
    record.ReadWrite(archive);
    return object;
}

void SaveArchive::ReadRecord(const JsonIn& source, ISaveRecord& record, const SaveTypeRegistry& registry,
                             const std::string& path) {
    SaveArchive archive = ForReading(source, registry, path);
    record.ReadWrite(archive);
}

const JsonIn* SaveArchive::Member(std::string_view name) const {
    if (!source_->IsObject()) {
        return nullptr;
    }
    const auto it = source_->FindMember(rapidjson::StringRef(name.data(), name.size()));
    return it == source_->MemberEnd() ? nullptr : &it->value;
}

std::string SaveArchive::TagOf(const JsonIn& value) {
    if (!value.IsObject()) {
        return {};
    }
    const auto it = value.FindMember("$type");
    if (it == value.MemberEnd() || !it->value.IsString()) {
        return {};
    }
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

std::string SaveArchive::ChildPath(std::string_view name) const {
    return path_.empty() ? std::string(name) : path_ + "." + std::string(name);
}

void SaveArchive::Fail(std::string_view name, std::string_view what) const {
    throw SaveFormatError(ChildPath(name) + ": " + std::string(what));
}

void SaveArchive::ExpectTag(const JsonIn& object, std::string_view tag, std::string_view name) const {
    if (TagOf(object) != tag) {
        Fail(name, "expected an object tagged \"" + std::string(tag) + "\"");
    }
}

void SaveArchive::Field(std::string_view name, double& value) {
    if (!reading_) {
        (*target_)[std::string(name)] = Finite(name, value);
    } else if (const JsonIn* member = Member(name)) {
        value = ReadNumber<double>(*member, std::string(name));
    }
}

void SaveArchive::Field(std::string_view name, float& value) {
    if (!reading_) {
        (*target_)[std::string(name)] = ShortestFloatAsDouble(static_cast<float>(Finite(name, value)));
    } else if (const JsonIn* member = Member(name)) {
        const float narrow = FloatFromDouble(ReadNumber<double>(*member, std::string(name)));
        if (!std::isfinite(narrow)) {
            Fail(name, "number beyond the range of a float");
        }
        value = narrow;
    }
}

double SaveArchive::Finite(std::string_view name, double value) const {
    if (!std::isfinite(value)) {
        Fail(name, "cannot write " + std::string(std::isnan(value) ? "NaN" : "an infinite number") +
                       ", which would not read back");
    }
    return value;
}

void SaveArchive::Field(std::string_view name, int& value) {
    if (!reading_) {
        (*target_)[std::string(name)] = value;
    } else if (const JsonIn* member = Member(name)) {
        const auto wide = ReadNumber<std::int64_t>(*member, std::string(name));
        if (wide < INT32_MIN || wide > INT32_MAX) {
            Fail(name, "integer out of range");
        }
        value = static_cast<int>(wide);
    }
}

void SaveArchive::Field(std::string_view name, std::int64_t& value) {
    if (!reading_) {
        (*target_)[std::string(name)] = value;
    } else if (const JsonIn* member = Member(name)) {
        value = ReadNumber<std::int64_t>(*member, std::string(name));
    }
}

void SaveArchive::Field(std::string_view name, bool& value) {
    if (!reading_) {
        (*target_)[std::string(name)] = value;
    } else if (const JsonIn* member = Member(name)) {
        if (!member->IsBool()) {
            Fail(name, "expected true or false");
        }
        value = member->GetBool();
    }
}

void SaveArchive::Field(std::string_view name, std::string& value) {
    if (!reading_) {
        (*target_)[std::string(name)] = value;
    } else if (const JsonIn* member = Member(name)) {
        if (!member->IsString()) {
            Fail(name, "expected a string");
        }
        value.assign(member->GetString(), member->GetStringLength());
    }
}

void SaveArchive::Field(std::string_view name, Engine::DateTime& value) {
    if (!reading_) {
        (*target_)[std::string(name)] = value.ToIso8601();
    } else if (const JsonIn* member = Member(name)) {
        if (!member->IsString()) {
            Fail(name, "expected a date");
        }
        const std::string_view text(member->GetString(), member->GetStringLength());
        const auto parsed = Engine::DateTime::ParseIso8601(text);
        if (!parsed) {
            Fail(name, "\"" + std::string(text) + "\" is not an ISO 8601 UTC date");
        }
        value = *parsed;
    }
}

void SaveArchive::Field(std::string_view name, std::optional<double>& value) {
    if (!reading_) {
        (*target_)[std::string(name)] = value ? Json(Finite(name, *value)) : Json(nullptr);
    } else if (const JsonIn* member = Member(name)) {
        value = member->IsNull() ? std::nullopt
                                 : std::optional<double>(ReadNumber<double>(*member, std::string(name)));
    }
}

void SaveArchive::Field(std::string_view name, std::optional<Engine::DateTime>& value) {
    if (!reading_) {
        (*target_)[std::string(name)] = value ? Json(value->ToIso8601()) : Json(nullptr);
    } else if (const JsonIn* member = Member(name)) {
        if (member->IsNull()) {
            value.reset();
            return;
        }
        Engine::DateTime date;
        Field(name, date);
        value = date;
    }
}

void SaveArchive::Field(std::string_view name, std::vector<std::string>& values) {
    static const std::string tag = SaveTypeRegistry::ListTag("System.String, mscorlib");
    if (!reading_) {
        Json object = Json::object();
        object["$type"] = tag;
        object["$values"] = values;
        (*target_)[std::string(name)] = std::move(object);
        return;
    }
    const JsonIn* member = Member(name);
    if (!member) {
        return;
    }
    ExpectTag(*member, tag, name);
    const auto it = member->FindMember("$values");
    if (it == member->MemberEnd() || !it->value.IsArray()) {
        Fail(name, "expected \"$values\" to be an array");
    }
    values.clear();
    std::size_t index = 0;
    for (const JsonIn& element : it->value.GetArray()) {
        if (!element.IsString()) {
            Fail(std::string(name) + "[" + std::to_string(index) + "]", "expected a string");
        }
        values.emplace_back(element.GetString(), element.GetStringLength());
        ++index;
    }
}

} // namespace Larkspur::Persistence
