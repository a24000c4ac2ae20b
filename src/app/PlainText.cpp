/*
 * Turns texts made for labels into plain terminal text by dropping whatever stands in angle
 * brackets. Money is formatted by the player's resources first, so their instance must exist
 * before PlainMoney is called.
 */
#include "app/PlainText.h"

#include "game/economy/PlayerResources.h"

namespace Larkspur::App {

std::string WithoutMarkup(std::string_view text) {
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            // A "<" with no ">" after it is kept as an ordinary character. Otherwise i lands on
            // the ">" and the loop steps past it: "<b>5</b>" gives "5".
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                i = close;
                continue;
            }
        }
        plain.push_back(text[i]);
    }
    return plain;
}

std::string PlainMoney(double value) {
    const auto& resources = *Economy::PlayerResources::GetInstance();
    try {
        return WithoutMarkup(resources.FormatMoney(value));
    } catch (const std::exception&) {
        return WithoutMarkup(resources.TryGetFormattedMoney());
    }
}

} // namespace Larkspur::App
