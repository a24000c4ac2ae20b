// Popup boosters: the boosters offered from HUD buttons. The service remembers per popup booster
// whether its free first activation is used, answers the button's questions and starts the booster.
// Its record is read once at set-up (the save must be loaded first).
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "game/economy/Statistics.h"
#include "game/economy/boosters/BoosterService.h"
#include "game/foundation/DataScriptableObject.h"

namespace Larkspur::Economy::Boosters {

// Describes the popup boosters as authored assets and declares the service that tracks their use.
// A PopupBoosterData carries the booster's effect together with the conditions for offering it,
// and a collection lists the assets the service should know. The service keeps a small saved
// record per booster id, separate from the assets, so authored data is not changed by play. Its
// OnInitialize must have run before activity, threshold or activation calls, which use the other
// services directly.
class PopupBoosterData final : public DataScriptableObject {
public:
    static void Describe(Engine::Content::TypeDescription<PopupBoosterData>& d);

    BoosterConfig boosterConfig;
    float visibleDuration = 30;
    float initialAppearDelay = 5;
    float refreshDelay = 120;
    float minTotalEarnedMoneyToShow = 200;
    bool firstActivationIsFree = true;

    std::string_view TypeName() const override { return "PopupBoosterData"; }
    const BoosterConfig& BoosterConfigValue() const { return boosterConfig; }
    float VisibleDuration() const { return visibleDuration; }
    float InitialAppearDelay() const { return initialAppearDelay; }
    float RefreshDelay() const { return refreshDelay; }
    float MinTotalEarnedMoneyToShow() const { return minTotalEarnedMoneyToShow; }
    bool FirstActivationIsFree() const { return firstActivationIsFree; }
};

// The list may hold null entries, which the service skips when it creates its records.
class PopupBoosterDataCollection final : public Engine::Asset {
public:
    static void Describe(Engine::Content::TypeDescription<PopupBoosterDataCollection>& d);

    std::vector<std::shared_ptr<PopupBoosterData>> boosters;

    std::string_view TypeName() const override { return "PopupBoosterDataCollection"; }
    const std::vector<std::shared_ptr<PopupBoosterData>>& Boosters() const { return boosters; }
};

class PopupBoostersService : public MonoSingleton<PopupBoostersService> {
public:
    static void Describe(Engine::Content::TypeDescription<PopupBoostersService>& d);

    static constexpr const char* PersistenceKey = "PopupBoostersService";

    // What is saved per popup booster. The remaining time is not here: it belongs to the Booster
    // that BoosterService holds under the same id.
    class PopupBooster final : public Persistence::SaveRecord<PopupBooster> {
    public:
        static constexpr std::string_view Tag =
            "Larkspur.Economy.Boosters.PopupBoostersService+PopupBooster, Larkspur";
        std::string Id;
        // Turns true at the first activation, and the service does not reset it afterwards.
        bool FreeBoosterActivated = false;
        void ReadWrite(Persistence::SaveArchive& archive) override {
            archive.Field("Id", Id);
            archive.Field("FreeBoosterActivated", FreeBoosterActivated);
        }
    };

    // May be null: no records are then made at set-up, and ActivateBooster creates each one when
    // it is first needed.
    std::shared_ptr<PopupBoosterDataCollection> boosterDataCollection;

    bool IsBoosterActive(const PopupBoosterData& boosterData) const;
    bool CanActivateBooster(const PopupBoosterData& boosterData) const;
    bool HasFreeActivation(const PopupBoosterData& boosterData) const;
    void ActivateBooster(const PopupBoosterData& boosterData);
    // Searches the list in order and returns null for an unknown id. The list owns the result,
    // which the caller may modify but must not delete.
    PopupBooster* GetBoosterById(const std::string& id) const;
    const std::vector<std::shared_ptr<PopupBooster>>& Boosters() const { return boosters->items; }

protected:
    void OnInitialize() override;

private:
    // This and the next two pointers are borrowed from the service singletons and stay null until
    // OnInitialize.
    BoosterService* boosterService = nullptr;
    Persistence::PersistenceService* persistenceService = nullptr;
    Statistics* statistics = nullptr;
    // Starts as an empty list rather than null, so Boosters and GetBoosterById can be called
    // before set-up.
    std::shared_ptr<Persistence::SaveList<PopupBooster>> boosters =
        std::make_shared<Persistence::SaveList<PopupBooster>>();
    Engine::Subscription savingSubscription;
};

} // namespace Larkspur::Economy::Boosters
