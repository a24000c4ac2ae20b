/*
 * Passes a label's fields to the text layout and turns the resulting glyphs into interface quads.
 * BuildMesh records the text and settings it used, and MeshInputsChanged compares the current ones
 * with that record. A new field that affects the layout therefore has to go into Settings,
 * CurrentSettings and the TextSettings filled in BuildMesh.
 */
#include "engine/ui/Text.h"

#include "engine/content/TypeDescription.h"
#include "engine/ui/UiAtlas.h"

namespace Engine::UI {

void Text::Describe(Content::TypeDescription<Text>& d) {
    d.Base<Graphic>();
    d.Field("text", &Text::text);
    d.Field("fontSize", &Text::fontSize);
    d.Field("alignment", &Text::alignment);
    d.Field("wrap", &Text::wrap);
    d.Field("richText", &Text::richText);
    d.Field("bestFit", &Text::bestFit);
    d.Field("minSize", &Text::minSize);
    d.Field("maxSize", &Text::maxSize);
    d.Field("lineSpacing", &Text::lineSpacing);
}

Text::Settings Text::CurrentSettings() const {
    // Filled by position, so the order must match the members of Settings. The font is compared by
    // address, not by content.
    return Settings{font.get(), fontSize, alignment, wrap, richText, bestFit, minSize, maxSize, lineSpacing};
}

bool Text::MeshInputsChanged() const {
    return text != builtText_ || !(CurrentSettings() == built_);
}

void Text::BuildMesh(const MeshContext& context, const UiRect& rect, std::vector<UiQuad>& quads) {
    // Recording the inputs makes MeshInputsChanged return false until one of them changes again.
    builtText_ = text;
    built_ = CurrentSettings();
    TextSettings settings;
    settings.font = font ? font.get() : context.defaultFont;
    settings.fontSize = fontSize;
    settings.extents = rect.Size();
    settings.alignment = alignment;
    settings.wrap = wrap;
    settings.richText = richText;
    settings.bestFit = bestFit;
    settings.minSize = minSize;
    settings.maxSize = maxSize;
    settings.lineSpacing = lineSpacing;
    settings.pixelsPerUnit = context.pixelsPerUnit;
    lastLayout_ = layout_.Layout(settings, text, context.atlas, glyphs_);
    const UiTexture* texture = &context.atlas.Texture();
    // Glyph positions are relative to the rectangle's lower-left corner, so rect.min is added. The
    // quads are appended; whatever the vector already holds stays.
    for (const TextQuad& glyph : glyphs_) {
        // Texture rows run downwards: the bottom of a glyph is the end of its region.
        quads.push_back(UiQuad{rect.min + glyph.min,
                               rect.min + glyph.max,
                               {glyph.uvMin.x, glyph.uvMax.y},
                               {glyph.uvMax.x, glyph.uvMin.y},
                               glyph.color,
                               !glyph.markup,
                               texture});
    }
}

} // namespace Engine::UI
