// Lists of strings in a save record: written as a typed list, read back into the record's list.
#include "game/market/SectionObjectsService.h"
#include "game/persistence/JsonDataSerializer.h"
#include "game/persistence/SaveArchive.h"
#include "game/persistence/SaveTypeRegistry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Larkspur::Persistence {
namespace {

using Record = Market::SectionObjectsService::SaveData;

// Lists carry this tag in the save, and reading refuses a list under another one, so the text is
// part of the format. The 1 after the backtick is the count of generic arguments in a .NET type
// name.
const std::string StringListTag = "System.Collections.Generic.List`1[[System.String, mscorlib]], mscorlib";

// Builds the save text by hand, with the record under the key R. The argument goes in as raw JSON,
// unescaped, which lets a test pass shapes the serializer has to refuse; an empty argument leaves
// the field out altogether.
std::string RecordText(const std::string& unlockedObjects) {
    return "{\"$type\":\"" + std::string(SaveTypeRegistry::RootTag) + "\",\"R\":{\"$type\":\"" +
           std::string(Record::Tag) + "\"" +
           (unlockedObjects.empty() ? "" : ",\"UnlockedObjects\":" + unlockedObjects) + "}}";
}

SaveTypeRegistry Registry() {
    SaveTypeRegistry registry;
    RegisterGameSaveTypes(registry);
    return registry;
}

TEST(SaveArchiveStringListTest, WritesATypedListAndReadsItBackInOrder) {
    const SaveTypeRegistry registry = Registry();
    JsonDataSerializer serializer(registry);
    auto record = std::make_shared<Record>();
    record->UnlockedObjects = {"SectionObjectData_plant", "", "Ünïcode \"sign\""};
    KeyToData data;
    data.Set("R", record);
    const std::string text = serializer.Serialize(data);

    // Ordered JSON keeps keys as they stand in the text, so comparing the dumps also requires
    // $type to come before $values.
    const auto json = nlohmann::ordered_json::parse(text).at("R").at("UnlockedObjects");
    EXPECT_EQ(json.dump(),
              nlohmann::ordered_json({{"$type", StringListTag},
                                      {"$values", {"SectionObjectData_plant", "", "Ünïcode \"sign\""}}})
                  .dump());
    // The cast gives a null pointer if the key holds another kind of record, and otherwise a
    // shared pointer that keeps the record alive after the temporary it was found in is gone.
    auto read = std::dynamic_pointer_cast<Record>(*serializer.Deserialize(text).Find("R"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->UnlockedObjects, record->UnlockedObjects);
}

TEST(SaveArchiveStringListTest, EmptyAndMissingListsReadAsEmpty) {
    const SaveTypeRegistry registry = Registry();
    JsonDataSerializer serializer(registry);
    for (const std::string& list : {std::string(), "{\"$type\":\"" + StringListTag + "\",\"$values\":[]}"}) {
        auto read = std::dynamic_pointer_cast<Record>(*serializer.Deserialize(RecordText(list)).Find("R"));
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->UnlockedObjects.empty());
    }
}

TEST(SaveArchiveStringListTest, RejectsListsOfAnotherShape) {
    const SaveTypeRegistry registry = Registry();
    JsonDataSerializer serializer(registry);
    struct Case {
        const char* what;
        std::string list;
        // Part of the expected message, searched for within the whole.
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"plain array", "[\"a\"]", "R.UnlockedObjects: expected an object tagged"},
        {"list of another type",
         "{\"$type\":\"System.Collections.Generic.List`1[[System.Int32, mscorlib]], "
         "mscorlib\",\"$values\":[]}",
         "expected an object tagged"},
        {"no values", "{\"$type\":\"" + StringListTag + "\"}", "\"$values\" to be an array"},
        {"a number among the strings", "{\"$type\":\"" + StringListTag + "\",\"$values\":[\"a\",3]}",
         "UnlockedObjects[1]: expected a string"},
    };
    // A list that is wrongly accepted is recorded without stopping the loop, so the later cases
    // still run. In the last case the message names index 1 because elements count from 0 and the
    // number 3 is the second.
    for (const Case& c : cases) {
        try {
            serializer.Deserialize(RecordText(c.list));
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const SaveFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

} // namespace
} // namespace Larkspur::Persistence
