/*
 * Lays out strings with the game's real fonts and checks the line count, the measured size and the
 * glyph quads that come back. The fixture supplies the font, an atlas and a TextLayout, and each
 * test adjusts a TextSettings before calling Layout or Measure. Layout refills the shared quads
 * vector on each call, so a check on the quads refers to the latest call only. Coordinates start
 * at the lower left, with y growing upwards.
 */
#include "engine/ui/TextLayout.h"

#include "UiFixture.h"
#include "engine/ui/UiAtlas.h"

#include <algorithm>

namespace UiTests {
namespace {

using Engine::UI::Color32;
using Engine::UI::TextAnchor;
using Engine::UI::TextLayout;
using Engine::UI::TextQuad;
using Engine::UI::TextSettings;

class TextLayoutTest : public ::testing::Test {
protected:
    // The settings hold a plain pointer to the font, which the fixture's shared pointer keeps
    // alive for the whole test. Size 40 is the base that the kerning checks also pass to the font.
    TextSettings Settings(glm::vec2 extents, TextAnchor alignment = TextAnchor::UpperLeft) {
        TextSettings settings;
        settings.font = font.get();
        settings.fontSize = 40;
        settings.extents = extents;
        settings.alignment = alignment;
        return settings;
    }
    // Needs at least one quad: on an empty vector min_element returns the end iterator, which must
    // not be dereferenced. The same holds for MaxX.
    static float MinX(const std::vector<TextQuad>& q) {
        return std::min_element(q.begin(), q.end(), [](auto& a, auto& b) { return a.min.x < b.min.x; })
            ->min.x;
    }
    static float MaxX(const std::vector<TextQuad>& q) {
        return std::max_element(q.begin(), q.end(), [](auto& a, auto& b) { return a.max.x < b.max.x; })
            ->max.x;
    }

    std::shared_ptr<Engine::UI::Font> font = LoadUiFont();
    Engine::UI::UiAtlas atlas;
    TextLayout layout;
    std::vector<TextQuad> quads;
};

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidthAndBreaksLongWords) {
    const std::string text = "Fresh produce from the market every morning";
    auto result = layout.Layout(Settings({300, 1000}), text, atlas, quads);
    EXPECT_GE(result.lineCount, 3);
    EXPECT_LE(result.size.x, 300.0f);
    // The reported size counts advances, while a glyph's box may reach slightly past its advance,
    // hence the two extra units.
    EXPECT_LE(MaxX(quads), 300.0f + 2.0f);
    // Spaces draw nothing: one quad per visible character.
    EXPECT_EQ(quads.size(), static_cast<std::size_t>(
                                std::count_if(text.begin(), text.end(), [](char c) { return c != ' '; })));

    auto single = layout.Layout(Settings({300, 1000}), "Supercalifragilisticexpialidocious", atlas, quads);
    EXPECT_GE(single.lineCount, 2) << "a word wider than the line breaks between characters";

    TextSettings noWrap = Settings({300, 1000});
    noWrap.wrap = false;
    // Without wrapping only line breaks in the text start a new line, so the long sentence stays
    // on one line and the next text gives three.
    EXPECT_EQ(layout.Layout(noWrap, text, atlas, quads).lineCount, 1);
    EXPECT_EQ(layout.Layout(noWrap, "one\ntwo\nthree", atlas, quads).lineCount, 3);
}

TEST_F(TextLayoutTest, AlignsLinesHorizontallyAndVertically) {
    struct Case {
        TextAnchor anchor;
        float left; // expected start of the text, as a fraction of the free width
        float top;  // expected top of the text, as a fraction of the free height from the top
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},  {TextAnchor::MiddleCenter, 0.5f, 0.5f},
                          {TextAnchor::LowerRight, 1, 1}, {TextAnchor::UpperRight, 1, 0},
                          {TextAnchor::LowerLeft, 0, 1},  {TextAnchor::MiddleLeft, 0, 0.5f}};
    const glm::vec2 extents(600, 400);
    for (const Case& c : cases) {
        const auto result = layout.Layout(Settings(extents, c.anchor), "Level 7", atlas, quads);
        // If the text measured 140 by 50, the free space would be 460 by 350; MiddleCenter would
        // then expect the left edge near 230 and a gap of about 175 above the text.
        const glm::vec2 free = extents - result.size;
        // Glyph boxes sit inside the advance box by a small side bearing.
        EXPECT_NEAR(MinX(quads), free.x * c.left, 6.0f) << static_cast<int>(c.anchor);
        const float top = std::max_element(quads.begin(), quads.end(), [](auto& a, auto& b) {
                              return a.max.y < b.max.y;
                          })->max.y;
        // The highest glyph edge lies somewhat away from the top of the line box, so this
        // tolerance is wider than the horizontal one.
        EXPECT_NEAR(extents.y - top, free.y * c.top, 14.0f) << static_cast<int>(c.anchor);
    }
}

TEST_F(TextLayoutTest, ColourMarkupOfTheMoneyFormatColoursItsGlyphs) {
    TextSettings settings = Settings({600, 100});
    settings.color = Color32{10, 20, 30, 255};
    layout.Layout(settings, "<color=green>$</color>12.5K", atlas, quads);
    ASSERT_EQ(quads.size(), 6u); // $ 1 2 . 5 K
    EXPECT_EQ(quads[0].color, (Color32{0, 128, 0, 255}));
    EXPECT_TRUE(quads[0].markup);
    for (std::size_t i = 1; i < quads.size(); ++i) {
        EXPECT_EQ(quads[i].color, settings.color);
        EXPECT_FALSE(quads[i].markup);
    }

    // Closing an inner colour returns to the outer one, not to the base colour. Six digits give
    // full alpha, while the eight-digit form carries its own: 80 in hex is 128.
    layout.Layout(settings, "<color=#ff8800>a<color=#00ff0080>b</color>c</color>d", atlas, quads);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].color, (Color32{255, 136, 0, 255}));
    EXPECT_EQ(quads[1].color, (Color32{0, 255, 0, 128}));
    EXPECT_EQ(quads[2].color, (Color32{255, 136, 0, 255}));
    EXPECT_EQ(quads[3].color, settings.color);

    // Unknown tags and colours are shown as written; without rich text so is all markup.
    layout.Layout(settings, "<b>x</b><color=nocolour>", atlas, quads);
    // The parts are "<b>" with 3 characters, "x" with 1, "</b>" with 4 and "<color=nocolour>" with
    // 16, each drawn as its own quad.
    EXPECT_EQ(quads.size(), 3u + 1u + 4u + 16u);
    settings.richText = false;
    layout.Layout(settings, "<color=red>$</color>", atlas, quads);
    // The opening tag has 11 characters, the dollar sign 1 and the closing tag 8.
    EXPECT_EQ(quads.size(), 20u);
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestSizeThatFits) {
    TextSettings settings = Settings({400, 60});
    settings.bestFit = true;
    settings.minSize = 10;
    settings.maxSize = 80;
    settings.wrap = false;
    const auto small = layout.Layout(settings, "$1", atlas, quads);
    EXPECT_LE(small.size.y, 60.0f);
    // Exceeds the 40 set by the fixture, which shows that best fit searches between minSize and
    // maxSize instead of starting from fontSize as a limit.
    EXPECT_GT(small.fontSize, 40.0f);
    // The same call again must choose the same size, although the atlas and the layout object have
    // been used in between.
    const auto grown = layout.Layout(settings, "$1", atlas, quads);
    EXPECT_EQ(grown.fontSize, small.fontSize);

    const auto longText = layout.Layout(settings, "$123,456,789,012 earned today", atlas, quads);
    EXPECT_LT(longText.fontSize, small.fontSize);
    EXPECT_LE(longText.size.x, 400.0f);
    // One size up would not fit.
    TextSettings larger = settings;
    larger.bestFit = false;
    larger.fontSize = longText.fontSize + 1;
    // Width is the limit that binds here: the chosen size stays within 400, and a size one larger
    // goes past it.
    EXPECT_GT(layout.Measure(larger, "$123,456,789,012 earned today").x, 400.0f);

    // Nothing fits: the minimum size.
    settings.extents = {5, 5};
    // minSize is a floor even when the text overflows, so callers can't take a best-fit result as
    // proof that the text fits.
    EXPECT_EQ(layout.Layout(settings, "Too long", atlas, quads).fontSize, 10.0f);
}

TEST_F(TextLayoutTest, ReadsUtf8AndFallsBackToTheSecondFace) {
    layout.Layout(Settings({800, 100}), "Caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x8d\x9e", atlas, quads);
    // C a f e-acute, the arrow from DejaVu, and the bread emoji that neither face has, shown as "?".
    EXPECT_EQ(quads.size(), 6u);
    // Face numbers follow the order of the paths given to Font::Load, and -1 means that no face
    // has the character.
    EXPECT_EQ(font->Find(U'\u00e9').face, 0);
    EXPECT_EQ(font->Find(U'\u2192').face, 1);
    EXPECT_EQ(font->Find(U'\U0001F35E').face, -1);
    // Broken bytes never stop the text.
    layout.Layout(Settings({800, 100}), "a\xff\xc3z", atlas, quads);
    // The lone 0xFF and the 0xC3 without its second byte each produce one quad. The "z" after 0xC3
    // must survive and not be swallowed as part of a broken sequence.
    EXPECT_EQ(quads.size(), 4u);
}

TEST_F(TextLayoutTest, KerningMovesPairsCloser) {
    const Engine::UI::Font::Glyph a = font->Find('A');
    const Engine::UI::Font::Glyph v = font->Find('V');
    const float kern = font->Kerning(a, v, 40) + font->Kerning(font->Find('T'), font->Find('o'), 40);
    TextSettings settings = Settings({800, 100});
    settings.wrap = false;
    const float pair = layout.Measure(settings, "AV").x;
    const float apart = layout.Measure(settings, "A").x + layout.Measure(settings, "V").x;
    // Both letters measured apart carry no kerning, so the pair must differ from their sum by
    // exactly the kerning at the same font size.
    EXPECT_NEAR(pair, apart + font->Kerning(a, v, 40), 0.01f);
    EXPECT_LT(kern, 0.0f) << "the UI font kerns at least one of A-V, T-o";
}

} // namespace
} // namespace UiTests
