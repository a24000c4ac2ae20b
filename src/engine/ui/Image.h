// Image: draws a sprite, or without one a flat panel in its colour, optionally with rounded corners
// and a soft shadow (the panels of the interface). Types:
// - Simple: the sprite stretched over the rectangle (preserveAspect fits it inside instead);
// - Sliced: nine slices, the sprite's border kept unscaled;
// - Filled: a part of the image, fillAmount (0..1) of it from the fill origin, horizontally or
//   vertically: progress bars. A rounded panel fills by cutting its shape, so its ends stay
//   rounded.
//
// Sprites come from code (sprite) or by name (spriteName, looked up in the World's UiSystem, where
// the icon atlas registers its icons).
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <memory>
#include <string>

namespace Engine::UI {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
public:
    static void Describe(Content::TypeDescription<Image>& d);

    std::shared_ptr<Sprite> sprite;
    std::string spriteName;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    // 0: from the left (or bottom); 1: from the right (or top).
    int fillOrigin = 0;
    float fillAmount = 1;
    // Rounded corners of a panel drawn without a sprite, in canvas units.
    float cornerRadius = 0;
    // A soft shadow behind the panel: its blur width, offset and colour (no shadow at width 0).
    float shadowSize = 0;
    glm::vec2 shadowOffset{0, -6};
    Color shadowColor{0, 0, 0, 0.25f};

    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);
    // The sprite drawn: sprite, or the one named spriteName; null for a plain panel.
    const Sprite* ResolvedSprite() const;

protected:
    bool MeshInputsChanged() const override;
    void BuildMesh(const MeshContext& context, const UiRect& rect, std::vector<UiQuad>& quads) override;

private:
    struct Inputs {
        const Sprite* sprite = nullptr;
        ImageType type = ImageType::Simple;
        bool preserveAspect = false;
        FillMethod fillMethod = FillMethod::Horizontal;
        int fillOrigin = 0;
        float fillAmount = 1;
        float cornerRadius = 0;
        float shadowSize = 0;
        glm::vec2 shadowOffset{0, 0};
        Color shadowColor{0, 0, 0, 0};
        bool operator==(const Inputs&) const = default;
    };
    Inputs CurrentInputs() const;
    Inputs built_;
};

} // namespace Engine::UI
