/*
 * Reads small translation tables from JSON and checks lookups, the fallback for unknown terms and
 * the report of a text that is not a string.
 */
#include "engine/World.h"
#include "engine/content/LocalizationTable.h"

#include <gtest/gtest.h>

namespace {

using Engine::LogLevel;
using Engine::Content::ContentProblem;
using Engine::Content::Json;
using Engine::Content::LocalizationTable;

TEST(ContentLocalizationTest, TranslatesKnownTermsAndReturnsUnknownOnesLoggingOnce) {
    // The table is never handed a log, yet its warnings are counted in this world's log, so the
    // world has to exist before the lookups.
    Engine::World world;
    world.GetLog().SetEcho(false);
    LocalizationTable table("en");
    std::vector<ContentProblem> problems;
    EXPECT_TRUE(table.Read(Json::parse(R"({"Sections/Bakery": "Bakery", "Hud/LevelUp": "Level up!"})"),
                           "locale/en.json", problems));
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(table.Size(), 2u);
    EXPECT_EQ(table.Translate("Hud/LevelUp"), "Level up!");

    EXPECT_EQ(table.Translate("Sections/Deli"), "Sections/Deli");
    EXPECT_EQ(table.Translate("Sections/Deli"), "Sections/Deli");
    EXPECT_EQ(table.Translate("Sections/Fish"), "Sections/Fish");
    // Three failed lookups but only two different terms, so two warnings.
    EXPECT_EQ(world.GetLog().Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(world.GetLog().Contains(LogLevel::Warning, "'Sections/Deli'"));
}

TEST(ContentLocalizationTest, TextsMustBeStrings) {
    LocalizationTable table("en");
    std::vector<ContentProblem> problems;
    // Read returns false when any entry is bad but still keeps the good ones, as the last check
    // shows for A.
    EXPECT_FALSE(table.Read(Json::parse(R"({"A": "a", "B": 2})"), "locale/en.json", problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], (ContentProblem{"locale/en.json", "", "B", "expected a string, got a number"}));
    EXPECT_TRUE(table.Contains("A"));
}

} // namespace
