/*
 * Turns an index JSON and the PNG it names into sprites of a UiSystem. The index is parsed and its
 * shape checked first, then the image is decoded or only measured, and last each icon's pixel
 * rectangle becomes a rectangle in texture coordinates. The sprites share one texture through a
 * shared pointer. An unreadable file or a refused icon fills error and returns false.
 */
#include "engine/ui/IconAtlas.h"

#include "engine/content/JsonText.h"
#include "engine/ui/UiSystem.h"

#include <fstream>
#include <sstream>

#define STBI_ONLY_PNG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace Engine::UI {

bool LoadIconAtlas(const std::filesystem::path& indexPath, UiSystem& ui, std::string& error,
                   bool decodePixels) {
    std::ifstream file(indexPath);
    if (!file) {
        error = indexPath.string() + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    Content::Json index;
    std::string parseError;
    // is_object is tested before value() looks up keys. A missing key yields a null Json, which
    // then fails the type test.
    if (!Content::ParseJsonText(text.str(), index, parseError) || !index.is_object() ||
        !index.value("image", Content::Json()).is_string() ||
        !index.value("icons", Content::Json()).is_array()) {
        error =
            indexPath.string() + ": not an icon index" + (parseError.empty() ? "" : " (" + parseError + ")");
        return false;
    }
    const std::filesystem::path imagePath = indexPath.parent_path() / index["image"].get<std::string>();
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = decodePixels ? stbi_load(imagePath.c_str(), &width, &height, &channels, 4) : nullptr;
    // Either branch must leave width and height set: the icon bounds and the scale below need them
    // even when no pixels are decoded.
    if (decodePixels ? pixels == nullptr : !stbi_info(imagePath.c_str(), &width, &height, &channels)) {
        error = imagePath.string() + ": cannot be read as a PNG image";
        return false;
    }
    auto texture = std::make_shared<UiTexture>(1, 1);
    if (pixels != nullptr) {
        // Asking for 4 channels makes stb_image return 4 bytes per pixel whatever the file holds.
        // They are copied before the buffer is freed.
        texture->Assign(width, height,
                        std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(width) *
                                                                       static_cast<std::size_t>(height) * 4));
        stbi_image_free(pixels);
    }
    // In a 256 x 128 image, an icon at (64, 32) of size 32 x 32 gets uvMin (0.25, 0.25) and uvMax
    // (0.375, 0.5).
    const glm::vec2 scale(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    for (const Content::Json& icon : index["icons"]) {
        const std::string name = icon.value("name", "");
        const glm::vec2 position(icon.value("x", 0), icon.value("y", 0));
        const glm::vec2 size(icon.value("width", 0), icon.value("height", 0));
        // Absent numbers read as 0, so an icon without a width or height is refused. Icons
        // registered before the refused one are not withdrawn.
        if (name.empty() || size.x <= 0 || size.y <= 0 || position.x + size.x > static_cast<float>(width) ||
            position.y + size.y > static_cast<float>(height)) {
            error = indexPath.string() + ": icon \"" + name + "\" lies outside the image";
            return false;
        }
        auto sprite = std::make_shared<Sprite>();
        sprite->name = name;
        sprite->texture = texture;
        sprite->uvMin = position * scale;
        sprite->uvMax = (position + size) * scale;
        sprite->size = size;
        ui.RegisterSprite(std::move(sprite));
    }
    return true;
}

} // namespace Engine::UI
