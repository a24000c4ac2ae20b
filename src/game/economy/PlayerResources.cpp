#include "game/economy/PlayerResources.h"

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

double SaturatingSum(double total, double amount) {
    constexpr double Largest = std::numeric_limits<double>::max();
    if (std::isnan(amount)) {
        return total;
    }
    return std::clamp(total + amount, -Largest, Largest);
}

double PlayerResources::EarnMoney(double amount) {
    constexpr double Largest = std::numeric_limits<double>::max();
    amount = std::isnan(amount) ? 0 : std::clamp(std::floor(amount), -Largest, Largest);
    money.SetValue(SaturatingSum(money.Value(), amount));
    MoneyEarned.Raise(amount);
    return amount;
}

std::string PlayerResources::FormatMoney(double value) const {
    return FormatComposite(displayFormat, Formatters::NumberFormatter().FormatValue(value));
}

std::string PlayerResources::TryGetFormattedMoney() const {
    try {
        return FormattedMoney();
    } catch (const std::invalid_argument&) {
        return "Invalid display format";
    }
}

std::string FormatComposite(std::string_view format, std::string_view argument) {
    std::string out;
    out.reserve(format.size() + argument.size());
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
            std::string_view inside = format.substr(i + 1, close - i - 1);
            // Alignment and format strings are not used by the game's formats; only {0} is.
            while (!inside.empty() && inside.front() == ' ') {
                inside.remove_prefix(1);
            }
            while (!inside.empty() && inside.back() == ' ') {
                inside.remove_suffix(1);
            }
            if (inside != "0") {
                throw std::invalid_argument("unknown placeholder {" + std::string(inside) + "} in format");
            }
            out.append(argument);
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

} // namespace Larkspur::Economy
