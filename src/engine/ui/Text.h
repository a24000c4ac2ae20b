// Text: a label. Its text is UTF-8 with colour markup (see TextLayout), laid out in the element's
// rectangle with the font, size, alignment, wrapping and best fit below; a label without a font
// uses its UiSystem's default font. The layout is redone only when the text or one of these
// settings (or the rectangle) changes, so a label set every frame to the same text costs a string
// comparison.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine::UI {

class Text : public Graphic {
public:
    static void Describe(Content::TypeDescription<Text>& d);

    Text() { raycastTarget = false; }

    std::string text;
    std::shared_ptr<Font> font;
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool richText = true;
    bool bestFit = false;
    float minSize = 10;
    float maxSize = 40;
    float lineSpacing = 1;

    const std::string& GetText() const { return text; }
    void SetText(std::string_view value) {
        if (text != value) {
            text.assign(value);
        }
    }
    // The size used and the extent of the text at the last layout.
    const TextLayoutResult& LastLayout() const { return lastLayout_; }
    // The glyph quads of the last layout (for tests and tools).
    const std::vector<TextQuad>& Glyphs() const { return glyphs_; }

protected:
    bool MeshInputsChanged() const override;
    void BuildMesh(const MeshContext& context, const UiRect& rect, std::vector<UiQuad>& quads) override;

private:
    struct Settings {
        const Font* font = nullptr;
        float fontSize = 0;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        bool wrap = true;
        bool richText = true;
        bool bestFit = false;
        float minSize = 0;
        float maxSize = 0;
        float lineSpacing = 0;
        bool operator==(const Settings&) const = default;
    };
    Settings CurrentSettings() const;

    std::string builtText_;
    Settings built_;
    TextLayout layout_;
    std::vector<TextQuad> glyphs_;
    TextLayoutResult lastLayout_;
};

} // namespace Engine::UI
