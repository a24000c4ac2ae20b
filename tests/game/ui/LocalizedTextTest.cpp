// Fixed labels that show the current language's text of a term, and follow a change of language.
#include "game/ui/elements/LocalizedText.h"

#include "engine/content/LocalizationTable.h"
#include "game/foundation/Localization.h"
#include "game/ui/UiGameFixture.h"

#include <string>

namespace Larkspur::UI {
namespace {

// Checks that a label takes its text from the table set in the Localization singleton, keyed by
// its term. Each test sets a table, makes labels and runs a frame, because the authored text stays
// until that first frame. From then on the label is subscribed to LanguageChanged and follows each
// SetTable without another frame.
class LocalizedTextTest : public Testing::UiGameFixture {
protected:
    LocalizedTextTest() {
        english.Set("ui.settings.title", "Settings");
        french.Set("ui.settings.title", "Réglages");
    }
    // Gives the label an authored text that differs from every translation, so a test can tell an
    // untouched label from a written one. The term is assigned after the component is added, which
    // is early enough because it is read in the first frame.
    Elements::LocalizedText& MakeLocalized(const std::string& term, const std::string& authored) {
        Engine::UI::Text& label = MakeLabel("Label");
        label.SetText(authored);
        auto& localized = label.GetSceneObject().AddComponent<Elements::LocalizedText>();
        localized.term = term;
        return localized;
    }

    Engine::Content::LocalizationTable english{"en"};
    Engine::Content::LocalizationTable french{"fr"};
};

TEST_F(LocalizedTextTest, ALabelShowsItsTermsTextFromTheFirstFrameAndFollowsTheLanguage) {
    Localization::GetInstance()->SetTable(&english);
    Engine::UI::Text& label =
        *MakeLocalized("ui.settings.title", "authored").GetComponent<Engine::UI::Text>();
    EXPECT_EQ(label.GetText(), "authored"); // before its first frame
    Step();
    EXPECT_EQ(label.GetText(), "Settings");

    Localization::GetInstance()->SetTable(&french);
    // No frame runs between SetTable and this check, so the new text must be written within the
    // call itself.
    EXPECT_EQ(label.GetText(), "Réglages");
    Localization::GetInstance()->SetTable(&english);
    EXPECT_EQ(label.GetText(), "Settings");
}

TEST_F(LocalizedTextTest, ALabelElsewhereIsWrittenAndAMissingTermShowsAsItself) {
    Localization::GetInstance()->SetTable(&english);
    Engine::UI::Text& other = MakeLabel("Other");
    Elements::LocalizedText& localized = MakeLocalized("ui.settings.title", "own");
    // With a target set, the translation goes there and the label on the component's own object
    // keeps its authored text.
    localized.text = &other;
    Elements::LocalizedText& missing = MakeLocalized("ui.nowhere", "authored");
    Step();
    EXPECT_EQ(other.GetText(), "Settings");
    EXPECT_EQ(localized.GetComponent<Engine::UI::Text>()->GetText(), "own");
    EXPECT_EQ(missing.GetComponent<Engine::UI::Text>()->GetText(), "ui.nowhere");
    EXPECT_TRUE(World().GetLog().Contains(Engine::LogLevel::Warning, "ui.nowhere"));
}

TEST_F(LocalizedTextTest, ADestroyedLabelNoLongerFollowsTheLanguage) {
    Localization& localization = *Localization::GetInstance();
    localization.SetTable(&english);
    // Counted relative to the start, since the scene may hold subscribers of its own.
    const std::size_t before = localization.LanguageChanged.SubscriberCount();
    Elements::LocalizedText& localized = MakeLocalized("ui.settings.title", "authored");
    Step();
    EXPECT_EQ(localization.LanguageChanged.SubscriberCount(), before + 1);
    World().DestroyImmediate(localized.GetSceneObject());
    EXPECT_EQ(localization.LanguageChanged.SubscriberCount(), before);
    localization.SetTable(&french);
}

} // namespace
} // namespace Larkspur::UI
