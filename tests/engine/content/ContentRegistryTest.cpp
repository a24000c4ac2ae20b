#include "ContentTestTypes.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/TypeRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace ContentTest;
using Engine::Content::ContentProblem;
using Engine::Content::FormatProblem;
using Engine::Content::TypeDescription;
using Engine::Content::TypeKind;
using Engine::Content::TypeRegistry;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct TwiceDescribed {
    int a = 0;
    static void Describe(TypeDescription<TwiceDescribed>& d) {
        d.Field("a", &TwiceDescribed::a);
        d.Field("a", &TwiceDescribed::a);
    }
};

std::vector<std::string> Formatted(const std::vector<ContentProblem>& problems) {
    std::vector<std::string> lines;
    for (const ContentProblem& problem : problems) {
        lines.push_back(FormatProblem(problem));
    }
    return lines;
}

TEST(ContentRegistryTest, TheTestTypesAreSound) {
    TypeRegistry registry;
    RegisterTestTypes(registry);
    EXPECT_EQ(registry.Check(), std::vector<ContentProblem>{});
}

TEST(ContentRegistryTest, DescriptionsListFieldsInOrderWithBasesFirst) {
    TypeRegistry registry;
    RegisterTestTypes(registry);
    const Engine::Content::TypeInfo* upgrade = registry.Find("UpgradeDef");
    ASSERT_TRUE(upgrade);
    EXPECT_EQ(upgrade->Kind(), TypeKind::Asset);
    std::vector<std::string> names;
    for (const auto& field : upgrade->Fields()) {
        names.push_back(field.name);
    }
    EXPECT_THAT(names, ElementsAre("id", "maxLevel", "valuePerLevel", "costPerLevel"));
    EXPECT_TRUE(upgrade->IdField());
    EXPECT_TRUE(upgrade->FindField("valuePerLevel")->required);
    EXPECT_FALSE(registry.Find("SoundClip")->IdField());
    EXPECT_FALSE(registry.Find("CurveData")->CanCreate());
    EXPECT_EQ(registry.Find(typeid(Desk)), registry.Find("Desk"));
    EXPECT_EQ(registry.NameOf(typeid(ConstCurve)), "ConstCurve");
    EXPECT_EQ(registry.NameOf(typeid(Engine::Content::ContentTemplate)), "Template");

    std::vector<std::string> actions;
    for (const auto& action : registry.Find("SoundPlayer")->Actions()) {
        actions.push_back(action.name);
    }
    EXPECT_THAT(actions, ElementsAre("PlaySound(asset)", "Ping()", "PingTimes(int)"));
    EXPECT_TRUE(registry.SceneObjectType().FindAction("SetActive(bool)"));
}

TEST(ContentRegistryTest, RegistrationMistakesAreReportedNotThrown) {
    TypeRegistry registry;
    // No Rounding enum, no LevelOverride struct: fields that use them cannot be read.
    registry.AddAsset<ConstCurve>("ConstCurve");
    registry.AddAsset<LinearCurve>("Linear"); // TypeName() says "LinearCurve"
    registry.AddAsset<SoundClip>("ConstCurve");
    registry.AddStruct<TwiceDescribed>("TwiceDescribed");
    EXPECT_THAT(
        Formatted(registry.Check()),
        ElementsAre("ConstCurve: the type name is registered twice",
                    "ConstCurve: customLevelSettings: uses LevelOverride, which is not registered (AddStruct "
                    "or AddEnum)",
                    "Linear: valueRounding: uses Rounding, which is not registered (AddStruct or AddEnum)",
                    "Linear: the asset's TypeName() is \"LinearCurve\"; it must be the registered name",
                    "ConstCurve: the asset's TypeName() is \"SoundClip\"; it must be the registered name",
                    "TwiceDescribed: field 'a' is described twice"));
}

TEST(ContentRegistryTest, LoadingReportsTheRegistrysMistakesToo) {
    TypeRegistry registry;
    registry.AddAsset<ConstCurve>("ConstCurve");
    Engine::Content::ContentDatabase content(registry);
    const auto problems =
        content.Load(std::filesystem::path(LARKSPUR_TEST_DATA_DIR) / "content/bad/type-mismatch");
    EXPECT_THAT(Formatted(problems), ElementsAre(HasSubstr("customLevelSettings: uses LevelOverride"),
                                                 "data/curve.json: value: expected a number, got a string"));
}

} // namespace
