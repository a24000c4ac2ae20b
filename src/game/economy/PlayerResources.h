// PlayerResources: the player's money. Everything that pays the player goes through EarnMoney,
// which drops the fraction and announces the amount; charging is done by the caller, who checks
// that the cost is affordable and lowers Money directly.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/Event.h"
#include "engine/core/ReactiveProperty.h"
#include "game/foundation/MonoSingleton.h"
#include "game/persistence/PersistenceService.h"
#include "game/persistence/SaveArchive.h"

#include <string>

namespace Larkspur::Economy {

// total + amount, held at the largest finite amount of either sign instead of overflowing to
// infinity; a NaN amount adds nothing.
double SaturatingSum(double total, double amount);

class PlayerResources : public MonoSingleton<PlayerResources> {
public:
    static void Describe(Engine::Content::TypeDescription<PlayerResources>& d);

    static constexpr const char* PlayerResourcesPersistenceKey = "PlayerResourcesData";

    struct SaveData : Persistence::SaveRecord<SaveData> {
        static constexpr std::string_view Tag = "Larkspur.Economy.PlayerResources+SaveData, Larkspur";
        double Money = 0;
        void ReadWrite(Persistence::SaveArchive& archive) override { archive.Field("Money", Money); }
    };

    // Composite format for displayed money; {0} is the formatted number.
    std::string displayFormat = "<color=green>$</color>{0}";

    Engine::ReactiveProperty<double>& Money() { return money; }
    const Engine::ReactiveProperty<double>& Money() const { return money; }
    Engine::Event<double> MoneyEarned;

    // Floors the amount, adds it and raises MoneyEarned (also for 0); returns what was added. The
    // balance saturates at the largest finite amount; a NaN amount counts as 0.
    double EarnMoney(double amount);

    const std::string& DisplayFormat() const { return displayFormat; }
    // Throws std::invalid_argument when displayFormat is not a valid composite format.
    std::string FormatMoney(double value) const;
    std::string FormattedMoney() const { return FormatMoney(money.Value()); }
    // FormattedMoney, or "Invalid display format" when the authored format is broken.
    std::string TryGetFormattedMoney() const;

protected:
    void OnAwake() override;

private:
    void OnGameLoaded();
    void OnSavingGame();

    Persistence::PersistenceService* persistenceService = nullptr;
    Engine::ReactiveProperty<double> money{0.0};
    Engine::Subscription savingSubscription;
    Engine::Subscription loadedSubscription;
};

// Replaces each format item {0[,alignment][:formatString]} of a composite format with the text,
// padded with blanks to the alignment's width (on the left, or on the right for a negative one);
// the format string does not apply to text. "{{" and "}}" are literal braces; another index, a
// malformed item or an unbalanced brace throws std::invalid_argument.
std::string FormatComposite(std::string_view format, std::string_view argument);

} // namespace Larkspur::Economy
