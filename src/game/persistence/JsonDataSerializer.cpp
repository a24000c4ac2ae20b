/*
 * Converts the save store to JSON text and back, keeping numbers exact and refusing input it
 * cannot fully accept. Saving builds a JSON tree from the records and writes it into one presized
 * string. Loading checks size and nesting on the raw text, parses it into a document, then creates
 * and fills one record per key through the type registry. Every refusal here is a SaveFormatError,
 * thrown before any store is returned, so a caller never receives a partly loaded one.
 */
#include "game/persistence/JsonDataSerializer.h"

#include "engine/core/FloatChars.h"

#include <algorithm>
#include <charconv>
#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace Larkspur::Persistence {
namespace {

// Depth of nesting of objects and arrays, strings skipped.
int NestingDepth(std::string_view text) {
    // Works on text not yet parsed: {"a":[1]} gives 2. Unbalanced brackets can take depth below
    // zero, which does no harm because the parser rejects such text afterwards.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so the quote in \" does not end the string and
                // brackets after it are still ignored.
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

// Decimal order of magnitude of a JSON number's text: the exponent of its leading digit, plus one.
// Only its sign matters, to tell an overflow (1e400) from an underflow (1e-400).
long long OrderOfMagnitude(std::string_view text) {
    // Examples: 1e400 gives 1 + 400 = 401, 1e-400 gives 1 - 400 = -399, and 0.001 gives -2 because
    // two zeros follow the point before the first nonzero digit.
    const std::size_t e = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, e);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = text.substr(e + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
            digits.remove_prefix(1);
        }
        for (const char c : digits) {
            // The cap applies after every digit, so an exponent of any length stays far from
            // overflowing long long while keeping its sign.
            exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
        }
        exponent = negative ? -exponent : exponent;
    }
    // Without a point, find returns npos and the minimum puts the point at the end of the
    // mantissa.
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    // A mantissa of zeros has no leading digit; 0 makes the caller treat it as an underflow, not
    // an overflow.
    if (first == std::string_view::npos) {
        return 0;
    }
    const auto leading =
        first < point ? static_cast<long long>(point - first) : -static_cast<long long>(first - point - 1);
    return leading + exponent;
}

// Builds the document from the reader's events, converting each number from its exact text: the
// nearest double, as the writer's shortest form needs to read back identically. RapidJSON's own
// full-precision conversion is not used; it misreads some numbers and crashes on others.
class ExactNumbers {
public:
    explicit ExactNumbers(rapidjson::Document& document) : document_(document) {}

    // The reader hands over numbers as text, and this picks the narrowest faithful form: a signed
    // or unsigned 64-bit integer, otherwise a double.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        const std::string_view number(text, length);
        const char* end = text + length;
        // -0 is left to the double path, since an integer would lose its sign.
        if (number.find_first_of(".eE") == std::string_view::npos && number != "-0") {
            if (number.front() == '-') {
                std::int64_t value = 0;
                if (std::from_chars(text, end, value).ec == std::errc()) {
                    return document_.Int64(value);
                }
            } else {
                std::uint64_t value = 0;
                // An integer too large for 64 bits, such as 18446744073709551616, fails here and
                // falls through to become a double.
                if (std::from_chars(text, end, value).ec == std::errc()) {
                    return document_.Uint64(value);
                }
            }
        }
        double value = 0;
        const auto [ptr, ec] = Engine::FromChars(text, end, value);
        // The conversion reports the same error for too large and too small, so the magnitude
        // tells them apart: 1e-400 becomes a signed zero, while 1e400 is refused below.
        if (ec == std::errc::result_out_of_range && OrderOfMagnitude(number) <= 0) {
            return document_.Double(number.front() == '-' ? -0.0 : 0.0); // below the smallest double
        }
        if (ec != std::errc() || ptr != end) {
            outOfRange_ = true;
            // Returning false makes the reader stop at this number; the flag records why.
            return false;
        }
        return document_.Double(value);
    }

    bool OutOfRange() const { return outOfRange_; }

    // These events go straight to the document. The numeric ones complete the handler interface,
    // as numbers arrive through RawNumber.
    bool Null() { return document_.Null(); }
    bool Bool(bool b) { return document_.Bool(b); }
    bool Int(int i) { return document_.Int(i); }
    bool Uint(unsigned i) { return document_.Uint(i); }
    bool Int64(std::int64_t i) { return document_.Int64(i); }
    bool Uint64(std::uint64_t i) { return document_.Uint64(i); }
    bool Double(double d) { return document_.Double(d); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return document_.String(s, n, copy); }
    bool StartObject() { return document_.StartObject(); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return document_.Key(s, n, copy); }
    bool EndObject(rapidjson::SizeType n) { return document_.EndObject(n); }
    bool StartArray() { return document_.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { return document_.EndArray(n); }

private:
    rapidjson::Document& document_;
    bool outOfRange_ = false;
};

// Parses text into root; iterative, so no recursion whatever the nesting.
void ParseExactly(std::string_view text, rapidjson::Document& root) {
    rapidjson::Reader reader;
    bool outOfRange = false;
    const auto generate = [&](rapidjson::Document& document) {
        ExactNumbers handler(document);
        rapidjson::MemoryStream memory(text.data(), text.size());
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(memory);
        // Text must be valid UTF-8: the writer would replace what is not, changing keys and names.
        reader.Parse<rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseIterativeFlag |
                     rapidjson::kParseValidateEncodingFlag>(input, handler);
        // The handler ends with this lambda, so its flag is copied out for the check after
        // Populate.
        outOfRange = handler.OutOfRange();
        return !reader.HasParseError();
    };
    root.Populate(generate);
    // Tested before the general parse error, because stopping the reader also sets one, whose
    // message would not mention the number's range.
    if (outOfRange) {
        throw SaveFormatError("the save holds a number beyond the range of a double at byte " +
                              std::to_string(reader.GetErrorOffset()));
    }
    if (reader.HasParseError()) {
        throw SaveFormatError(std::string("the save is not valid JSON: ") +
                              rapidjson::GetParseError_En(reader.GetParseErrorCode()) + " at byte " +
                              std::to_string(reader.GetErrorOffset()));
    }
}

} // namespace

Json JsonDataSerializer::ToJson(const KeyToData& data) const {
    Json root = Json::object();
    root["$type"] = std::string(SaveTypeRegistry::RootTag);
    for (const auto& [key, record] : data.Entries()) {
        // An empty entry is written as null, and Deserialize skips nulls, so the key is absent
        // after a round trip.
        root[key] = record ? SaveArchive::WriteRecord(*record, registry_) : Json(nullptr);
    }
    return root;
}

std::string JsonDataSerializer::Serialize(const KeyToData& data) const {
    // What Json::dump does (compact, UTF-8 as it is, invalid UTF-8 replaced), into a buffer sized
    // from the last save.
    const Json root = ToJson(data);
    std::string text;
    const std::size_t expected = lastLength_.load(std::memory_order_relaxed);
    // Leaves an eighth plus 256 bytes for growth: after a save of 8000 bytes, 9256 are reserved.
    text.reserve(expected + expected / 8 + 256);
    nlohmann::detail::serializer<Json> writer(nlohmann::detail::output_adapter<char, std::string>(text), ' ',
                                              Json::error_handler_t::replace);
    writer.dump(root, false, false, 0);
    // Only a size hint, so relaxed ordering is enough; a stale value costs at most a reallocation
    // or some spare memory.
    lastLength_.store(text.size(), std::memory_order_relaxed);
    return text;
}

KeyToData JsonDataSerializer::Deserialize(std::string_view text) const {
    // Both limits are tested before parsing, so oversized or deeply nested text is refused without
    // building a document.
    if (text.size() > MaxBytes) {
        throw SaveFormatError("the save is " + std::to_string(text.size()) +
                              " bytes, more than the limit of " + std::to_string(MaxBytes));
    }
    if (NestingDepth(text) > MaxDepth) {
        throw SaveFormatError("the save is nested deeper than " + std::to_string(MaxDepth) + " levels");
    }
    rapidjson::Document root;
    ParseExactly(text, root);
    if (!root.IsObject()) {
        throw SaveFormatError("the save's root is not an object");
    }
    if (SaveArchive::TagOf(root) != SaveTypeRegistry::RootTag) {
        throw SaveFormatError("the save's root is not tagged as the save store");
    }
    KeyToData data;
    // Both ends const: C++20 finds rapidjson's mixed const and non-const comparisons ambiguous.
    const rapidjson::Value& members = root;
    for (auto it = members.MemberBegin(); it != members.MemberEnd(); ++it) {
        const std::string key(it->name.GetString(), it->name.GetStringLength());
        // The root's own tag sits among the keys and is not a record.
        if (key == "$type" || it->value.IsNull()) {
            continue;
        }
        const std::string tag = SaveArchive::TagOf(it->value);
        if (tag.empty()) {
            throw SaveFormatError(key + ": expected an object with a \"$type\"");
        }
        // The registry decides which types a file may create; an unregistered tag yields null and
        // ends the load.
        auto record = registry_.Create(tag);
        if (!record) {
            throw SaveFormatError(key + ": type \"" + tag + "\" is not accepted in a save file");
        }
        SaveArchive::ReadRecord(it->value, *record, registry_, key);
        // The record is stored only after its fields have been read, so a failed read never leaves
        // a half-filled one in data.
        data.Set(key, std::move(record));
    }
    return data;
}

} // namespace Larkspur::Persistence
