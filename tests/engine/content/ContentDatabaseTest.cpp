/*
 * Loads a folder of sound content for each fixture test and checks what the database hands out:
 * assets by path, id and type, typed field values, templates, scenes and translations. The types
 * are registered before Load, which needs them to turn JSON into objects, and the problems it
 * returns are kept for the tests. Assets are shared pointers, so comparing two of them shows
 * whether a reference and a lookup reach the same object. The last test needs no folder and checks
 * freshly made asset ids.
 */
#include "engine/content/ContentDatabase.h"

#include "ContentTestTypes.h"
#include "engine/World.h"
#include "engine/content/ContentTemplate.h"
#include "engine/content/ContentValidation.h"
#include "engine/core/Guid.h"
#include "support/LogExpectations.h"

#include <gtest/gtest.h>

namespace {

using namespace ContentTest;
using Engine::Content::ContentDatabase;
using Engine::Content::ContentProblem;
using Engine::Content::TypeRegistry;

const std::filesystem::path goodFolder = std::filesystem::path(LARKSPUR_TEST_DATA_DIR) / "content/good";

// The registry is declared before the database because the database is constructed from it, and it
// is destroyed after it for the same reason. Each test gets its own pair, so a reload in one test
// cannot disturb another.
class ContentDatabaseTest : public ::testing::Test {
protected:
    ContentDatabaseTest() {
        RegisterTestTypes(registry);
        problems = content.Load(goodFolder);
    }
    TypeRegistry registry;
    ContentDatabase content{registry};
    std::vector<ContentProblem> problems;
};

TEST_F(ContentDatabaseTest, GoodFolderLoadsWithoutProblems) {
    EXPECT_EQ(problems, std::vector<ContentProblem>{});
    // Load returns its problems and the database also keeps them, so a later caller can still ask
    // for the list.
    EXPECT_EQ(content.Problems(), problems);
    EXPECT_EQ(ValidateContentFolder(goodFolder, registry), std::vector<ContentProblem>{});
}

TEST_F(ContentDatabaseTest, AssetsAreFoundByPathByIdAndByType) {
    // A file that holds one asset is named by its path alone. An entry of a list file needs '#'
    // and its id after the path, as with the bread below.
    const auto upgrade = content.Find<UpgradeDef>("data/desk-earnings.json");
    ASSERT_TRUE(upgrade);
    EXPECT_EQ(upgrade->AssetPath(), "data/desk-earnings.json");
    EXPECT_EQ(content.FindById("UpgradeDef_5b1f0c9e-3d2a-4c1b-9e8f-7a6b5c4d3e2f"), upgrade);

    const auto bread = content.Find<ProductInfo>("data/products.json#ProductInfo_bread");
    ASSERT_TRUE(bread);
    EXPECT_EQ(content.FindById<ProductInfo>("ProductInfo_bread"), bread);
    EXPECT_EQ(bread->AssetPath(), "data/products.json#ProductInfo_bread");

    // Entries of a type without an id are named by their index.
    const auto buy = content.Find<SoundClip>("data/sounds.json#1");
    ASSERT_TRUE(buy);
    EXPECT_EQ(buy->file, "sounds/buy.wav");
    EXPECT_FLOAT_EQ(buy->volume, 0.8f);

    // By type, a base type included, in load order (sorted paths, then list order).
    EXPECT_EQ(content.FindAll<ProductInfo>().size(), 2u);
    // CurveData is abstract, so the results are its concrete kinds. Among the sorted paths
    // desk-cost.json comes before desk-value.json.
    const auto curves = content.FindAll<CurveData>();
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0]->AssetPath(), "data/values/desk-cost.json");
    EXPECT_EQ(content.FindAll<IdentifiedData>().size(), 3u);

    EXPECT_FALSE(content.Find("data/nothing.json"));
    // The path exists but holds an UpgradeDef. A typed lookup with the wrong type gives null, just
    // like an unknown path.
    EXPECT_FALSE(content.Find<SoundClip>("data/desk-earnings.json"));
    EXPECT_FALSE(content.FindById("UpgradeDef_unknown"));
}

TEST_F(ContentDatabaseTest, FieldsOfEveryKindAreRead) {
    const auto upgrade = content.Find<UpgradeDef>("data/desk-earnings.json");
    ASSERT_TRUE(upgrade);
    EXPECT_EQ(upgrade->id, "UpgradeDef_5b1f0c9e-3d2a-4c1b-9e8f-7a6b5c4d3e2f");
    EXPECT_EQ(upgrade->maxLevel, 25);
    // Polymorphic references: the abstract field holds each concrete kind.
    const auto value = std::dynamic_pointer_cast<ConstCurve>(upgrade->valuePerLevel);
    const auto cost = std::dynamic_pointer_cast<LinearCurve>(upgrade->costPerLevel);
    ASSERT_TRUE(value);
    ASSERT_TRUE(cost);
    // The reference points to the very asset that the path lookup returns, not to a copy.
    EXPECT_EQ(value, content.Find("data/values/desk-value.json"));

    EXPECT_EQ(value->value, 40);
    ASSERT_EQ(value->customLevelSettings.size(), 2u);
    EXPECT_EQ(value->customLevelSettings[0].level, 2);
    EXPECT_TRUE(value->customLevelSettings[0].overrideValue);
    EXPECT_EQ(value->customLevelSettings[0].value, 90);
    // Members left out keep the struct's defaults.
    EXPECT_EQ(value->customLevelSettings[1].level, 4);
    EXPECT_FALSE(value->customLevelSettings[1].overrideValue);
    // Level 3 has no entry of its own. The 90 set at level 2 carries on to it in place of the
    // general value 40, and the entry for level 4 does not reach back.
    EXPECT_EQ(value->ValueAt(3), 90);

    EXPECT_EQ(cost->initialValue, 1000);
    EXPECT_EQ(cost->additive, 250.5);
    EXPECT_EQ(cost->valueRounding, Rounding::Ceil);

    const auto bread = content.Find<ProductInfo>("data/products.json#ProductInfo_bread");
    const auto cake = content.Find<ProductInfo>("data/products.json#ProductInfo_cake");
    ASSERT_TRUE(bread && cake);
    // A colour byte is divided by 255, so 128 becomes about 0.502 and not exactly one half.
    EXPECT_EQ(bread->tint, glm::vec4(1.0f, 128 / 255.0f, 0.0f, 128 / 255.0f));
    EXPECT_EQ(cake->tint, glm::vec4(0.25f, 0.5f, 1.0f, 1.0f));
    EXPECT_EQ(bread->tags, (std::vector<std::string>{"baked", "warm"}));
    EXPECT_TRUE(cake->tags.empty());
    // A nested struct whose asset reference resolves to the shared value asset.
    EXPECT_TRUE(bread->price.isReferenced);
    EXPECT_EQ(bread->price.refValue, content.Find("data/numbers/bread-price.json"));
    // A referenced price takes its number from the shared asset, while the cake's price below
    // carries its own.
    EXPECT_EQ(bread->price.Value(), 2.5);
    EXPECT_FALSE(cake->price.isReferenced);
    EXPECT_EQ(cake->price.Value(), 7);
}

TEST_F(ContentDatabaseTest, OnAfterLoadRunsOnceEveryAssetIsRead) {
    // desk-earnings.json loads before the curve it names; its OnAfterLoad reads the curve's field.
    EXPECT_EQ(content.Find<UpgradeDef>("data/desk-earnings.json")->firstValueAtLoad, 40);
    EXPECT_EQ(content.Find<NumberRef>("data/numbers/bread-price.json")->runtimeValue, 2.5);
}

TEST_F(ContentDatabaseTest, TemplatesScenesAndLocalesAreKeptByPath) {
    const auto customer = content.FindTemplate("templates/customer.json");
    ASSERT_TRUE(customer);
    // Templates are assets too and answer to the general lookup. Scenes are kept apart: Find gives
    // nothing for a scene path, only FindScene does.
    EXPECT_EQ(content.Find("templates/customer.json"), customer);
    EXPECT_EQ(customer->TypeName(), "Template");
    EXPECT_EQ(content.ScenePaths(), std::vector<std::string>{"scenes/market.json"});
    EXPECT_TRUE(content.FindScene("scenes/market.json"));
    EXPECT_FALSE(content.Find("scenes/market.json"));
    EXPECT_EQ(content.Languages(), (std::vector<std::string>{"en", "fr"}));
    ASSERT_TRUE(content.FindLocalization("fr"));
    EXPECT_EQ(content.FindLocalization("fr")->Translate("Products/Bread"), "Pain");
}

TEST_F(ContentDatabaseTest, ReloadingReplacesTheAssetsAndRetiresOldTemplates) {
    // The Instantiate call below logs this error on purpose, so it is announced beforehand.
    TestLog::ExpectError("its content database is gone");
    // Both old pointers are held across the reload, which keeps the old objects alive.
    const auto oldUpgrade = content.Find<UpgradeDef>("data/desk-earnings.json");
    const auto oldTemplate = content.FindTemplate("templates/customer.json");
    EXPECT_EQ(content.Load(goodFolder), std::vector<ContentProblem>{});
    // Because the old asset is still held, its address cannot be used again, so a different
    // pointer proves that a new object was built.
    EXPECT_NE(content.Find<UpgradeDef>("data/desk-earnings.json"), oldUpgrade);
    EXPECT_EQ(oldUpgrade->maxLevel, 25); // still alive for whoever holds it

    Engine::World world;
    world.GetLog().SetEcho(false);
    // A template works only with the database contents it was loaded with. Instantiating a retired
    // one still returns an object, but an empty one, and the log tells why.
    Engine::SceneObject& placeholder = world.Instantiate(*oldTemplate);
    EXPECT_TRUE(placeholder.Components().empty());
    EXPECT_TRUE(world.GetLog().Contains(Engine::LogLevel::Error, "content database is gone"));
}

TEST(ContentAssetIdTest, NewIdsAreTheTypeNameAndAFreshGuid) {
    const std::string first = Engine::NewAssetId("ProductData");
    const std::string second = Engine::NewAssetId("ProductData");
    // 11 letters of the type name, one underscore and 36 characters of GUID make 48, so the GUID
    // starts at index 12.
    EXPECT_EQ(first.size(), 48u);
    EXPECT_EQ(first.substr(0, 12), "ProductData_");
    EXPECT_TRUE(Engine::IsGuid(first.substr(12)));
    EXPECT_NE(first, second);
}

} // namespace
