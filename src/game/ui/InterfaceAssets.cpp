/*
 * Works in two independent steps, font and then icon atlas, both handed to the world's UiSystem. A
 * failed font does not stop the atlas from loading, and the outcome of both is folded into one
 * error text at the end.
 */
#include "game/ui/InterfaceAssets.h"

#include "engine/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/IconAtlas.h"
#include "engine/ui/UiSystem.h"

namespace Larkspur::UI {

bool LoadInterfaceAssets(Engine::World& world, const std::filesystem::path& contentFolder,
                         std::string& error) {
    if (!world.FindObjectOfType<Engine::UI::Canvas>(true)) {
        return true;
    }
    auto& ui = world.GetSystem<Engine::UI::UiSystem>();
    // Meshes are built only for a device that draws them; a headless game lays out and hit-tests.
    const Engine::RenderSystem* renderer = world.FindSystem<Engine::RenderSystem>();
    const bool draws = renderer != nullptr && renderer->Device() != nullptr;
    ui.SetBuildsDrawData(draws);
    std::string fontError;
    auto font = Engine::UI::Font::Load({contentFolder / DefaultFontFile, contentFolder / FallbackFontFile},
                                       fontError);
    // Tested apart from fontError, so a font that was loaded is used even if an error was reported
    // with it.
    if (font) {
        ui.SetDefaultFont(std::move(font));
    }
    std::string atlasError;
    const bool atlas = Engine::UI::LoadIconAtlas(contentFolder / IconAtlasFile, ui, atlasError, draws);
    // When both steps fail, the font's error is the one passed on.
    if (!fontError.empty()) {
        error = fontError;
    } else if (!atlas) {
        error = atlasError;
    }
    // The result is read from error itself, so callers pass it in empty.
    return error.empty();
}

} // namespace Larkspur::UI
