/*
 * Checks how types describe themselves to the registry and how mistakes in those descriptions come
 * to light. Adding a type runs its static Describe function, which lists the fields; Check then
 * returns the mistakes as content problems instead of throwing. The small types at the top exist
 * to be described wrongly or to show inheritance, while other tests use the shared test types or
 * an untouched registry. The last test shows that loading a folder reports registry mistakes along
 * with those in the content.
 */
#include "ContentTestTypes.h"
#include "engine/content/ContentDatabase.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace ContentTest;
using Engine::Content::ContentProblem;
using Engine::Content::FormatProblem;
using Engine::Content::Json;
using Engine::Content::ReadContext;
using Engine::Content::TypeDescription;
using Engine::Content::TypeKind;
using Engine::Content::TypeRegistry;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Describes the same member twice on purpose, to trigger the report about a repeated field.
struct TwiceDescribed {
    int a = 0;
    static void Describe(TypeDescription<TwiceDescribed>& d) {
        d.Field("a", &TwiceDescribed::a);
        d.Field("a", &TwiceDescribed::a);
    }
};

// A base that leaves its field optional, and a derived type that needs it.
class Labelled : public Engine::Asset {
public:
    std::string label;
    // Must return the name the type is registered under, which Check compares for assets.
    std::string_view TypeName() const override { return "Labelled"; }
    static void Describe(TypeDescription<Labelled>& d) { d.Field("label", &Labelled::label); }
};

// Takes over the base's description first and then tightens it. Base has to come before Require,
// because Require only knows the fields described up to that point.
class LabelledCount final : public Labelled {
public:
    int count = 0;
    std::string_view TypeName() const override { return "LabelledCount"; }
    static void Describe(TypeDescription<LabelledCount>& d) {
        d.Base<Labelled>();
        d.Require("label");
        d.Field("count", &LabelledCount::count);
    }
};

// Calls Require before the field exists in the description, the wrong order on purpose. The field
// added afterwards does not make up for it.
struct RequiresTooEarly {
    int a = 0;
    static void Describe(TypeDescription<RequiresTooEarly>& d) {
        d.Require("a");
        d.Field("a", &RequiresTooEarly::a);
    }
};

// Turns problems into single lines, so a test can compare file, field and message in one go.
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
    // The order counts here. The id leads because inherited fields come before the type's own.
    EXPECT_THAT(names, ElementsAre("id", "maxLevel", "valuePerLevel", "costPerLevel"));
    EXPECT_TRUE(upgrade->IdField());
    EXPECT_TRUE(upgrade->FindField("valuePerLevel")->required);
    // Having an id is optional: a SoundClip has none, which is why such list entries are named by
    // their index.
    EXPECT_FALSE(registry.Find("SoundClip")->IdField());
    // An abstract type is registered so that fields can refer to it, but content cannot create
    // one.
    EXPECT_FALSE(registry.Find("CurveData")->CanCreate());
    // Looking up by C++ type and by registered name has to reach the same entry, not two equal
    // ones.
    EXPECT_EQ(registry.Find(typeid(Desk)), registry.Find("Desk"));
    EXPECT_EQ(registry.NameOf(typeid(ConstCurve)), "ConstCurve");
    EXPECT_EQ(registry.NameOf(typeid(Engine::Content::ContentTemplate)), "Template");

    std::vector<std::string> actions;
    for (const auto& action : registry.Find("SoundPlayer")->Actions()) {
        actions.push_back(action.name);
    }
    // The argument type in brackets is part of an action's name, and an action without one keeps
    // the empty brackets. Content has to write the name in this full form.
    EXPECT_THAT(actions, ElementsAre("PlaySound(asset)", "Ping()", "PingTimes(int)"));
    EXPECT_TRUE(registry.SceneObjectType().FindAction("SetActive(bool)"));
}

TEST(ContentRegistryTest, TheEnginesComponentsAreBuiltIntoEveryRegistry) {
    // Nothing is added to this registry, and being const it cannot be, so all the types found
    // below come with it.
    const TypeRegistry registry;
    EXPECT_EQ(registry.Check(), std::vector<ContentProblem>{});
    struct Case {
        const char* type;
        std::vector<std::string> fields;
    };
    const std::vector<Case> cases = {
        {"NavMeshFloor", {"center", "size"}},
        {"NavMeshObstacleBox", {"center", "size"}},
        {"NavMeshAgent", {}},
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Engine::Content::TypeInfo* type = registry.Find(c.type);
        ASSERT_TRUE(type);
        EXPECT_EQ(type->Kind(), TypeKind::Component);
        EXPECT_TRUE(type->CanCreate());
        std::vector<std::string> names;
        for (const auto& field : type->Fields()) {
            names.push_back(field.name);
        }
        // Compares the whole list in order, so adding, renaming or moving a field of these
        // components needs a change in the table above.
        EXPECT_EQ(names, c.fields);
    }
}

TEST(ContentRegistryTest, RequireMakesAnInheritedFieldRequiredForTheDerivedTypeOnly) {
    TypeRegistry registry;
    registry.AddAsset<Labelled>("Labelled");
    registry.AddAsset<LabelledCount>("LabelledCount");
    EXPECT_EQ(registry.Check(), std::vector<ContentProblem>{});
    const Engine::Content::TypeInfo& base = *registry.Find("Labelled");
    const Engine::Content::TypeInfo& derived = *registry.Find("LabelledCount");
    // Require marks the inherited field and does not add a second one: label and count make two.
    ASSERT_EQ(derived.Fields().size(), 2u);
    EXPECT_EQ(derived.Fields()[0].name, "label"); // still in the base's place
    EXPECT_TRUE(derived.Fields()[0].required);
    // The derived type has its own copy of the field entry, so the base's entry stays optional.
    EXPECT_FALSE(base.FindField("label")->required);

    std::vector<ContentProblem> problems;
    ReadContext context(registry, nullptr, problems);
    // The file name set here leads the expected line below; the empty object path is left out of
    // it.
    context.SetLocation("data/counts.json", "");
    Labelled plain;
    // The empty object is fine for the base, whose only field is optional, so this read adds no
    // problem.
    context.ReadFields(Json::parse("{}"), &plain, base);
    LabelledCount counted;
    context.ReadFields(Json::parse(R"({"count": 3})"), &counted, derived);
    EXPECT_THAT(Formatted(problems),
                ElementsAre("data/counts.json: label: missing required field of LabelledCount"));
    // A missing required field does not stop the read, and the count is still stored.
    EXPECT_EQ(counted.count, 3);
}

TEST(ContentRegistryTest, RegistrationMistakesAreReportedNotThrown) {
    TypeRegistry registry;
    // No Rounding enum, no LevelOverride struct: fields that use them cannot be read.
    registry.AddAsset<ConstCurve>("ConstCurve");
    // Two mistakes in one: the field type Rounding is unknown, and the name differs from what
    // TypeName() returns.
    registry.AddAsset<LinearCurve>("Linear"); // TypeName() says "LinearCurve"
    // Uses a name that is already taken. That gives a report for the repeated name and another
    // because TypeName() says something else.
    registry.AddAsset<SoundClip>("ConstCurve");
    registry.AddStruct<TwiceDescribed>("TwiceDescribed");
    registry.AddStruct<RequiresTooEarly>("RequiresTooEarly");
    // ElementsAre also fixes the order: the repeated name comes first, and the others follow in
    // the order the types were added.
    EXPECT_THAT(
        Formatted(registry.Check()),
        ElementsAre("ConstCurve: the type name is registered twice",
                    "ConstCurve: customLevelSettings: uses LevelOverride, which is not registered (AddStruct "
                    "or AddEnum)",
                    "Linear: valueRounding: uses Rounding, which is not registered (AddStruct or AddEnum)",
                    "Linear: the asset's TypeName() is \"LinearCurve\"; it must be the registered name",
                    "ConstCurve: the asset's TypeName() is \"SoundClip\"; it must be the registered name",
                    "TwiceDescribed: field 'a' is described twice",
                    "RequiresTooEarly: field 'a' is required but not described (before Require)"));
}

TEST(ContentRegistryTest, LoadingReportsTheRegistrysMistakesToo) {
    TypeRegistry registry;
    // LevelOverride is left out, so the registry itself has a mistake before any file is read.
    registry.AddAsset<ConstCurve>("ConstCurve");
    Engine::Content::ContentDatabase content(registry);
    const auto problems =
        content.Load(std::filesystem::path(LARKSPUR_TEST_DATA_DIR) / "content/bad/type-mismatch");
    // The registry's problem comes first, and the file is still read, so its type mismatch is
    // reported in the same run.
    EXPECT_THAT(Formatted(problems), ElementsAre(HasSubstr("customLevelSettings: uses LevelOverride"),
                                                 "data/curve.json: value: expected a number, got a string"));
}

} // namespace
