// Terminal output of texts made for the game's labels: the colour markup (<color=green>...</color>)
// is dropped.
#pragma once

#include <string>
#include <string_view>

namespace Larkspur::App {

std::string WithoutMarkup(std::string_view text);
// Money as the HUD shows it, without markup: "$12.35K".
std::string PlainMoney(double value);

} // namespace Larkspur::App
