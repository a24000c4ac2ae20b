/*
 * Keeps the player's money, loads and saves it, and turns amounts into display text. EarnMoney
 * cleans the amount, adds it with saturation and then raises MoneyEarned, which PlayerLevel
 * counts. FormatMoney applies the current notation first and then puts that text into
 * displayFormat through FormatComposite, a small parser for .NET-style format strings with one
 * argument.
 */
#include "game/economy/PlayerResources.h"

#include "engine/content/TypeDescription.h"
#include "game/economy/Formatters.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Larkspur::Economy {

void PlayerResources::OnAwake() {
    persistenceService = Persistence::PersistenceService::GetInstance();
    savingSubscription = persistenceService->Saving.Subscribe([this] { OnSavingGame(); });
    loadedSubscription = persistenceService->Loaded.Subscribe([this] { OnGameLoaded(); });
    OnGameLoaded();
}

void PlayerResources::OnGameLoaded() {
    const auto record =
        persistenceService->GetData<SaveData>(PlayerResourcesPersistenceKey, std::make_shared<SaveData>());
    money.SetValue(record->Money);
}

void PlayerResources::OnSavingGame() {
    auto record = std::make_shared<SaveData>();
    record->Money = money.Value();
    persistenceService->SetData(PlayerResourcesPersistenceKey, record);
}

// Keeps a finite total finite: a sum that overflows to infinity is clamped to the largest double,
// and a NaN amount leaves the total as it was. Otherwise one bad amount would stay in the balance
// and be saved with it.
double SaturatingSum(double total, double amount) {
    constexpr double Largest = std::numeric_limits<double>::max();
    if (std::isnan(amount)) {
        return total;
    }
    return std::clamp(total + amount, -Largest, Largest);
}

double PlayerResources::EarnMoney(double amount) {
    constexpr double Largest = std::numeric_limits<double>::max();
    // Floors toward minus infinity, so 12.9 becomes 12 and -0.5 becomes -1; NaN counts as 0. This
    // cleaned amount is what gets added, reported and returned.
    amount = std::isnan(amount) ? 0 : std::clamp(std::floor(amount), -Largest, Largest);
    money.SetValue(SaturatingSum(money.Value(), amount));
    // Raised after the balance is set, so a listener that reads it finds the new amount included.
    // The event carries the whole amount even when the balance was clamped.
    MoneyEarned.Raise(amount);
    return amount;
}

std::string PlayerResources::FormatMoney(double value) const {
    return FormatComposite(displayFormat, Formatters::NumberFormatter().FormatValue(value));
}

std::string PlayerResources::TryGetFormattedMoney() const {
    // FormatComposite reports a malformed format with std::invalid_argument; other exceptions
    // still reach the caller.
    try {
        return FormattedMoney();
    } catch (const std::invalid_argument&) {
        return "Invalid display format";
    }
}

namespace {

void SkipBlanks(std::string_view item, std::size_t& at) {
    while (at < item.size() && item[at] == ' ') {
        ++at;
    }
}

// Returns false when there is no digit at all, so a missing number is not mistaken for 0.
bool ReadDigits(std::string_view item, std::size_t& at, std::size_t& value) {
    const std::size_t first = at;
    value = 0;
    while (at < item.size() && item[at] >= '0' && item[at] <= '9') {
        // Capping at every digit keeps long runs from overflowing. AppendItem then refuses a width
        // at the cap, and a capped index fails its test for 0.
        value = std::min<std::size_t>(value * 10 + static_cast<std::size_t>(item[at] - '0'), 1'000'000);
        ++at;
    }
    return at > first;
}

// Appends the one argument as the format item "index[,alignment][:formatString]" says (the text
// between the braces). The argument is text, which takes no format string: it is ignored.
void AppendItem(std::string_view item, std::string_view argument, std::string& out) {
    const auto bad = [&] {
        return std::invalid_argument("invalid format item {" + std::string(item) + "} in format");
    };
    std::size_t at = 0;
    std::size_t index = 0;
    SkipBlanks(item, at);
    if (!ReadDigits(item, at, index)) {
        throw bad();
    }
    // There is just one argument, so "{1}" is an error.
    if (index != 0) {
        throw std::invalid_argument("unknown placeholder {" + std::string(item) + "} in format");
    }
    SkipBlanks(item, at);
    std::size_t width = 0;
    bool leftAligned = false;
    if (at < item.size() && item[at] == ',') {
        ++at;
        SkipBlanks(item, at);
        if (at < item.size() && item[at] == '-') {
            leftAligned = true;
            ++at;
        }
        if (!ReadDigits(item, at, width) || width >= 1'000'000) {
            throw bad();
        }
        SkipBlanks(item, at);
    }
    // Only a colon or the end may follow: "{0:N2}" passes, "{0 x}" throws.
    if (at < item.size() && item[at] != ':') {
        throw bad();
    }
    // Counted in chars, and a narrow width never cuts the text. For "12.35K", "{0,8}" puts two
    // spaces in front and "{0,-8}" puts them behind.
    const std::size_t padding = width > argument.size() ? width - argument.size() : 0;
    if (!leftAligned) {
        out.append(padding, ' ');
    }
    out.append(argument);
    if (leftAligned) {
        out.append(padding, ' ');
    }
}

} // namespace

std::string FormatComposite(std::string_view format, std::string_view argument) {
    std::string out;
    out.reserve(format.size() + argument.size());
    // Doubled braces stand for literal ones and are consumed in pairs, so "{{0}}" yields "{0}"
    // while "${0}" with "5" yields "$5".
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '{') {
            if (i + 1 < format.size() && format[i + 1] == '{') {
                out.push_back('{');
                ++i;
                continue;
            }
            const std::size_t close = format.find('}', i);
            if (close == std::string_view::npos) {
                throw std::invalid_argument("unclosed placeholder in format");
            }
            const std::string_view item = format.substr(i + 1, close - i - 1);
            // The search stops at the first closing brace, so in "{0 {0}" the item would be "0
            // {0"; the inner brace shows that the first one was left open.
            if (item.find('{') != std::string_view::npos) {
                throw std::invalid_argument("unclosed placeholder in format");
            }
            AppendItem(item, argument, out);
            // Leaves i on the closing brace for the loop to step past; otherwise that brace would
            // be read again as an unbalanced one.
            i = close;
        } else if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out.push_back('}');
                ++i;
                continue;
            }
            throw std::invalid_argument("unbalanced } in format");
        } else {
            out.push_back(c);
        }
    }
    return out;
}

void PlayerResources::Describe(Engine::Content::TypeDescription<PlayerResources>& d) {
    d.Field("displayFormat", &PlayerResources::displayFormat);
}

} // namespace Larkspur::Economy
