/*
 * Feeds short JSON texts to the readers of single field types and checks the value they store or
 * the problem they report. Plain types go through tables of cases and ExpectReads, which finds the
 * reader by type and runs every case with its own problem list. Lists, partial reads and
 * references build a ReadContext by hand, because there the field path or the state of the context
 * matters. No content folder is loaded, so everything a test needs stands in its JSON text and the
 * registered test types.
 */
#include "ContentTestTypes.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace ContentTest;
using Engine::Content::ContentProblem;
using Engine::Content::FormatProblems;
using Engine::Content::Json;
using Engine::Content::ReadContext;
using Engine::Content::TypeRegistry;
using Engine::Content::ValueTypeOf;
using ::testing::HasSubstr;

// When problem is not empty, expected is never compared, so failing rows can hold any filler such
// as 0 or {}.
template <class T> struct ReadCase {
    const char* json;
    T expected;          // when problem is empty
    const char* problem; // a part of the one expected problem, or "" for none
};

// Reads each case into a field that starts at initial, and checks the value or the problem (after
// which the field must keep its value).
template <class T> void ExpectReads(const std::vector<ReadCase<T>>& cases, T initial = T{}) {
    TypeRegistry registry;
    RegisterTestTypes(registry);
    for (const ReadCase<T>& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh list for each case, so the count of one below cannot include problems of an
        // earlier row.
        std::vector<ContentProblem> problems;
        ReadContext context(registry, nullptr, problems);
        // Callers pass an initial value that differs from the results they expect. Otherwise a
        // reader that stored nothing could pass.
        T value = initial;
        // The reader takes the address of the field, so the reader's type and the type of value
        // have to match. Both come from T here.
        ValueTypeOf<T>().Read(Json::parse(c.json), &value, context);
        // The string_view compares the text; comparing the two char pointers would not tell
        // whether it is empty.
        if (std::string_view(c.problem).empty()) {
            EXPECT_TRUE(problems.empty()) << FormatProblems(problems);
            EXPECT_EQ(value, c.expected);
        } else {
            // A failed ASSERT leaves this helper, so the remaining rows of the table are then not
            // run, but the calling test goes on.
            ASSERT_EQ(problems.size(), 1u) << FormatProblems(problems);
            EXPECT_THAT(problems[0].message, HasSubstr(c.problem));
            EXPECT_EQ(value, initial);
        }
    }
}

TEST(ContentFieldsTest, Integers) {
    // A number counts as whole by its value, not its spelling: 5.0 is read as 5, while 2.5 is
    // reported and not rounded. One above the largest int is reported too, instead of wrapping
    // around to a negative number.
    ExpectReads<int>(
        {
            {"5", 5, ""},
            {"-3", -3, ""},
            {"5.0", 5, ""},
            {"2147483647", 2147483647, ""},
            {"2.5", 0, "expected a whole number, got 2.5"},
            {"2147483648", 0, "2147483648 is out of range (-2147483648 to 2147483647)"},
            {"-3e9", 0, "out of range"},
            {"\"5\"", 0, "expected a whole number, got a string"},
            {"true", 0, "expected a whole number, got true or false"},
        },
        42);
    // The range follows the width of the field. A plain cast would turn 256 into 0 and -1 into
    // 255, so both have to be caught before the value is stored.
    ExpectReads<std::uint8_t>(
        {{"255", 255, ""}, {"256", 0, "out of range (0 to 255)"}, {"-1", 0, "out of range"}});
}

TEST(ContentFieldsTest, NumbersBooleansAndStrings) {
    ExpectReads<double>({{"1.25", 1.25, ""}, {"7", 7, ""}, {"null", 0, "expected a number, got null"}}, -1);
    // 1e39 is a valid double but lies above the largest float, about 3.4e38.
    ExpectReads<float>({{"0.5", 0.5f, ""}, {"1e39", 0, "out of range for a float"}}, -1);
    // The field starts as true, so the second row shows that false is really written and the third
    // that 1 is not taken as a boolean.
    ExpectReads<bool>(
        {{"true", true, ""}, {"false", false, ""}, {"1", false, "expected true or false, got a number"}},
        true);
    ExpectReads<std::string>({{"\"Bakery\"", "Bakery", ""}, {"3", "", "expected a string, got a number"}},
                             "-");
}

TEST(ContentFieldsTest, EnumsByNameOrValue) {
    // Names must match in upper and lower case, and a number must belong to one of the values.
    // Starting at Round keeps a failed read apart from one that stored None.
    ExpectReads<Rounding>(
        {
            {"\"Ceil\"", Rounding::Ceil, ""},
            {"3", Rounding::Floor, ""},
            {"\"ceil\"", Rounding::None, "expected one of None, Round, Ceil, Floor, got \"ceil\""},
            {"7", Rounding::None, "7 is not a value of Rounding"},
            {"[]", Rounding::None, "expected one of None, Round, Ceil, Floor, got a list"},
        },
        Rounding::Round);
}

TEST(ContentFieldsTest, VectorsRotationsAndColours) {
    // The length has to fit exactly: extra numbers are refused, not dropped.
    ExpectReads<glm::vec2>({{"[1, 2]", {1, 2}, ""}, {"[1, 2, 3]", {}, "expected a list of 2 numbers"}});
    ExpectReads<glm::vec3>({{"[1, 2.5, -3]", {1, 2.5f, -3}, ""},
                            {"[1, 2]", {}, "expected a list of 3 numbers, got a list"},
                            {"[1, \"2\", 3]", {}, "expected a list of 3 numbers"},
                            {"{\"x\": 1}", {}, "got an object"}});
    // glm::quat takes w first, so (1, 0, 0, 0) is no rotation. Content writes rotations as three
    // angles, and a list of four numbers is refused even though a quaternion has four parts.
    ExpectReads<glm::quat>({{"[0, 0, 0]", glm::quat(1, 0, 0, 0), ""},
                            {"[0, 90, 0]", Engine::Transform::EulerToQuat({0, 90, 0}), ""},
                            {"[0, 90, 0, 1]", {}, "Euler angles in degrees"}},
                           glm::quat(0, 0, 1, 0));
    // Colours come as six or eight hex digits or as three or four numbers. Without an alpha part
    // the colour is opaque. The hex pair 80 is 128, which gives 128 / 255.
    ExpectReads<glm::vec4>({{"\"#ff000080\"", {1, 0, 0, 128 / 255.0f}, ""},
                            {"\"#00FF00\"", {0, 1, 0, 1}, ""},
                            {"[0.5, 0.25, 1]", {0.5f, 0.25f, 1, 1}, ""},
                            {"[0.5, 0.25, 1, 0]", {0.5f, 0.25f, 1, 0}, ""},
                            {"\"#ff00\"", {}, "expected a colour"},
                            {"\"#gg0000\"", {}, "expected a colour"},
                            {"[1, 0]", {}, "expected a colour"}});
}

TEST(ContentFieldsTest, ListsAreReplacedWholeAndLocateTheirElements) {
    // The field starts with two elements, so the empty list has to clear it and the longer one has
    // to replace them, not follow them.
    ExpectReads<std::vector<int>>(
        {{"[]", {}, ""}, {"[1, 2, 3]", {1, 2, 3}, ""}, {"4", {}, "expected a list"}}, {9, 9});
    TypeRegistry registry;
    RegisterTestTypes(registry);
    std::vector<ContentProblem> problems;
    ReadContext context(registry, nullptr, problems);
    std::vector<LevelOverride> overrides;
    // The field name stays on the context's path while this variable lives, and the paths expected
    // below begin with it.
    auto at = context.EnterField("customLevelSettings");
    ValueTypeOf<std::vector<LevelOverride>>().Read(
        Json::parse(R"([{"level": 1}, {"value": 2}, {"level": 3, "x": 0}])"), &overrides, context);
    // Elements with problems keep their place in the list, so the third one is still found at
    // index 2 and its level was read.
    ASSERT_EQ(overrides.size(), 3u);
    EXPECT_EQ(overrides[2].level, 3);
    ASSERT_EQ(problems.size(), 2u) << FormatProblems(problems);
    EXPECT_EQ(problems[0].field, "customLevelSettings[1].level");
    EXPECT_THAT(problems[0].message, HasSubstr("missing required field of LevelOverride"));
    EXPECT_EQ(problems[1].field, "customLevelSettings[2].x");
    EXPECT_THAT(problems[1].message, HasSubstr("unknown field of LevelOverride"));
}

TEST(ContentFieldsTest, PartialReadsMergeStructsButNotListElements) {
    TypeRegistry registry;
    RegisterTestTypes(registry);
    std::vector<ContentProblem> problems;
    ReadContext context(registry, nullptr, problems);
    const Engine::Content::TypeInfo& curveType = *registry.Find("ConstCurve");
    ConstCurve curve;
    curve.value = 5;
    // The existing entry has its override switched on, so that leftovers from a merge would show
    // up in the checks below.
    curve.customLevelSettings = {{1, true, 10}};
    {
        // The partial mode ends with this block, when the variable goes out of scope.
        auto partial = context.SetPartial(true);
        context.ReadFields(Json::parse(R"({"customLevelSettings": [{"level": 2, "value": 3}]})"), &curve,
                           curveType);
    }
    EXPECT_EQ(curve.value, 5); // left out: kept
    // The list is replaced even in a partial read: the entry for level 1 is gone, and the new one
    // is not added to it.
    ASSERT_EQ(curve.customLevelSettings.size(), 1u);
    EXPECT_EQ(curve.customLevelSettings[0].level, 2);
    EXPECT_FALSE(curve.customLevelSettings[0].overrideValue); // a new element: the struct's default
    EXPECT_TRUE(problems.empty()) << FormatProblems(problems);

    // List elements are whole values even in a partial read: their required fields still count.
    auto partial = context.SetPartial(true);
    context.ReadFields(Json::parse(R"({"customLevelSettings": [{"value": 3}]})"), &curve, curveType);
    // Only the missing level is reported. The ConstCurve around the list may leave out its fields
    // because it is read partially.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].field, "customLevelSettings[0].level");
}

TEST(ContentFieldsTest, ReferencesNeedAContentAndAHierarchy) {
    TypeRegistry registry;
    RegisterTestTypes(registry);
    std::vector<ContentProblem> problems;
    ReadContext context(registry, nullptr, problems);
    Engine::Ref<Engine::SceneObject> object;
    Engine::Content::CallbackList callbacks;
    ValueTypeOf<Engine::Ref<Engine::SceneObject>>().Read(Json("Market"), &object, context);
    // The raw string needs its own delimiter j, because the text contains a bracket followed by a
    // quote, which would end a plain one.
    ValueTypeOf<Engine::Content::CallbackList>().Read(
        Json::parse(R"j([{"target": "Market", "action": "Ping()"}])j"), &callbacks, context);
    std::shared_ptr<SoundClip> clip;
    ValueTypeOf<std::shared_ptr<SoundClip>>().Read(Json(nullptr), &clip, context); // null: none, fine
    // The object reference and the callback list give one problem each, and the null asset
    // reference adds none.
    ASSERT_EQ(problems.size(), 2u) << FormatProblems(problems);
    EXPECT_THAT(problems[0].message, HasSubstr("a data asset cannot refer to scene objects"));
    EXPECT_THAT(problems[1].message, HasSubstr("a data asset cannot hold callbacks"));
}

} // namespace
