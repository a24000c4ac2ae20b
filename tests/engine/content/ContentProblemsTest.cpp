/*
 * Validates a set of broken content folders and checks that each gives a single problem with the
 * right file, object path, field and message. The table of cases drives one parameterised test:
 * every row names a folder, the test runs ValidateContentFolder on it and compares the result with
 * the rest of the row. Two smaller tests cover how a problem is turned into text and what happens
 * when the folder is missing. A new kind of mistake needs a new folder and a new row here.
 */
#include "ContentTestTypes.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentValidation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Engine::Content::ContentProblem;
using Engine::Content::FormatProblem;
using Engine::Content::TypeRegistry;
using ::testing::HasSubstr;

const std::filesystem::path badFolder = std::filesystem::path(LARKSPUR_TEST_DATA_DIR) / "content/bad";

// One broken folder under tests/testdata/content/bad each, and the one problem it must give.
struct BrokenCase {
    const char* folder;
    // Relative to the broken folder, with forward slashes, just as content files name each other.
    const char* file;
    // For an entry of a list file this is its id. For scenes and templates it is the path of the
    // object, followed by a colon and the component if the problem lies in one: 'Market/Desk:Desk'
    // is the Desk component of the object Market/Desk. Empty when the file holds a single asset.
    const char* objectPath;
    const char* field;
    const char* message; // a part of the message
};

// GoogleTest finds this function through the argument's namespace and uses it to show the
// parameter of a failed test. Without it the struct would be printed as raw bytes.
void PrintTo(const BrokenCase& broken, std::ostream* out) {
    *out << broken.folder;
}

const BrokenCase brokenCases[] = {
    // Data assets.
    {"unknown-type", "data/thing.json", "", "type",
     "unknown type 'UpgradeDeff' (did you mean 'UpgradeDef'?)"},
    {"abstract-type", "data/curve.json", "", "type", "the type 'CurveData' is abstract"},
    {"unknown-field", "data/curve.json", "", "valeu", "unknown field of ConstCurve (did you mean 'value'?)"},
    {"missing-required", "data/upgrade.json", "", "valuePerLevel", "missing required field of UpgradeDef"},
    {"type-mismatch", "data/curve.json", "", "value", "expected a number, got a string"},
    {"nested-type-mismatch", "data/curve.json", "", "customLevelSettings[1].level",
     "expected a whole number, got a string"},
    {"not-a-whole-number", "data/upgrade.json", "", "maxLevel", "expected a whole number, got 2.5"},
    {"bad-enum", "data/curve.json", "", "valueRounding",
     "expected one of None, Round, Ceil, Floor, got \"Flor\""},
    {"bad-colour", "data/products.json", "ProductInfo_1", "tint", "expected a colour"},
    {"dangling-asset", "data/upgrade.json", "", "valuePerLevel", "no asset at 'data/curves/missing.json'"},
    {"unnamed-list-entry", "data/products.json", "ProductInfo_1", "price.refValue",
     "'data/numbers.json' holds a list of assets; name one as 'data/numbers.json#<id>'"},
    {"wrong-asset-type", "data/upgrade.json", "", "valuePerLevel",
     "expected an asset of type CurveData, got SoundClip ('data/sound.json')"},
    {"duplicate-id", "data/b.json", "", "id", "duplicate id 'UpgradeDef_same', also used by 'data/a.json'"},
    {"malformed-json", "data/curve.json", "", "",
     "malformed JSON at line 4, column 23: syntax error while parsing object"},
    {"too-deep", "data/curve.json", "", "", "the JSON is nested deeper than 64 levels"},
    {"number-overflow", "data/curve.json", "", "", "malformed JSON: number overflow parsing '1e400'"},
    {"float-overflow", "data/products.json", "ProductInfo_1", "tint", "is out of range for a float"},
    // Templates and scenes.
    {"unknown-component", "templates/customer.json", "Customer", "components[0].type",
     "unknown component type 'Custmer'"},
    {"template-object-path", "templates/customer.json", "Customer:Customer", "hat",
     "no object at 'Customer/Hat' (the root has no child named 'Customer')"},
    {"template-cycle", "templates/b.json", "B/<templates/a.json>", "template",
     "template cycle: 'templates/a.json' uses 'templates/b.json' uses 'templates/a.json'"},
    {"dangling-object", "scenes/market.json", "Market/Desk:Desk", "cashierLocator",
     "no object at 'Market/Cashier' ('Market' has no child named 'Cashier')"},
    {"missing-component", "scenes/market.json", "Market/Desk:Desk", "queue",
     "'Market/Queue' has no Queue component"},
    {"other-component", "scenes/market.json", "Market/Desk:Desk", "queue",
     "'Market/Queue' has no Queue component"},
    {"ambiguous-path", "scenes/market.json", "Market/Desk:Desk", "activeWhenUnlocked[0]",
     "object path 'Market/Sign' is ambiguous: 'Market' has 2 children named 'Sign'"},
    {"unknown-action", "scenes/market.json", "Desk:Desk", "onPurchased[0]",
     "'Sign' has no action 'SetActiv(bool)' (did you mean 'SetActive(bool)'?)"},
    {"action-argument", "scenes/market.json", "Desk:Desk", "onPurchased[0].argument",
     "no asset at 'data/none.json'"},
    {"override-target", "scenes/market.json", "Shopper", "overrides.Hat:Customer",
     "no object at 'Hat' (the root has no child named 'Hat')"},
    {"override-field", "scenes/market.json", "Shopper:Customer", "sped",
     "unknown field of Customer (did you mean 'speed'?)"},
};

// Every case gets a new fixture, so each folder is checked against its own registry.
class ContentProblemsTest : public ::testing::TestWithParam<BrokenCase> {
protected:
    ContentProblemsTest() { ContentTest::RegisterTestTypes(registry); }
    TypeRegistry registry;
};

TEST_P(ContentProblemsTest, EachBrokenFolderReportsItsProblemWhereItIs) {
    const BrokenCase& broken = GetParam();
    const std::vector<ContentProblem> problems = ValidateContentFolder(badFolder / broken.folder, registry);
    // Exactly one problem is allowed, so a mistake must not set off further reports, such as a
    // missing field after a failed read. The assertion also guards the call to front() below.
    ASSERT_EQ(problems.size(), 1u) << Engine::Content::FormatProblems(problems);
    const ContentProblem& problem = problems.front();
    EXPECT_EQ(problem.file, broken.file);
    EXPECT_EQ(problem.objectPath, broken.objectPath);
    EXPECT_EQ(problem.field, broken.field);
    // The three locators above have to match exactly, while the message only has to contain the
    // expected part, so rows can leave out wording that does not matter.
    EXPECT_THAT(problem.message, HasSubstr(broken.message));
}

// This turns the rows into tests; without it the parameterised test has no cases to run.
INSTANTIATE_TEST_SUITE_P(Content, ContentProblemsTest, ::testing::ValuesIn(brokenCases),
                         [](const ::testing::TestParamInfo<BrokenCase>& paramInfo) {
                             std::string name = paramInfo.param.folder;
                             // GoogleTest does not accept hyphens in the names of parameterised
                             // tests, so 'bad-enum' becomes 'bad_enum'. The names must also be
                             // unique, so no folder can appear in two rows.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(ContentProblemFormatTest, LocatorsLeadAndEmptyOnesAreLeftOut) {
    // The four strings are file, object path, field and message. The colon inside the object path
    // belongs to it and has no space after it, unlike the separators.
    EXPECT_EQ(
        FormatProblem({"scenes/market.json", "Market/Desk 1:CashDesk", "queueSlots", "expected a number"}),
        "scenes/market.json: Market/Desk 1:CashDesk: queueSlots: expected a number");
    // An empty object path takes its separator with it, so no double colon is left. With all three
    // locators empty only the message remains.
    EXPECT_EQ(FormatProblem({"data/curve.json", "", "value", "expected a number"}),
              "data/curve.json: value: expected a number");
    EXPECT_EQ(FormatProblem({"", "", "", "nothing to say"}), "nothing to say");
}

TEST(ContentFolderTest, AMissingFolderIsAProblem) {
    TypeRegistry registry;
    // No test types are registered, since the missing folder is reported before any asset type
    // could matter.
    const auto problems = ValidateContentFolder(badFolder / "no-such-folder", registry);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0].message, HasSubstr("does not exist"));
}

} // namespace
