// ProductService: the single list of the game's products (one Product per authored ProductData,
// in the settings' order), which of them are unlocked, and the product reward with its cooldown.
//
// Set-up: OnInitialize builds the products, subscribes to the save store's Loaded and Saving and
// loads at once, so a section that asks for the instance while it is created (to build its
// ProductProvider) finds the products and their saved state. Loading only ever unlocks: a saved
// false never locks a product, ids that match no product are ignored (and dropped at the next
// save). CanUnlockAnyProduct is computed on the first frame and after each UnlockProduct only.
//
// The reward always offers a locked product of the unlocked section with the highest price
// multiplier; the cooldown counts game time, so it runs on across restarts.
#pragma once

#include "engine/content/TypeDescriptionFwd.h"
#include "engine/core/DateTime.h"
#include "engine/core/ReactiveProperty.h"
#include "game/foundation/MonoSingleton.h"
#include "game/market/products/Product.h"
#include "game/market/products/ProductDataSettings.h"
#include "game/market/products/ProductProvider.h"
#include "game/persistence/SaveArchive.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Larkspur::Persistence {
class PersistenceService;
}
namespace Larkspur::TimeTracking {
class GameTimeService;
}

namespace Larkspur::Market::Products {

class ProductService : public MonoSingleton<ProductService> {
public:
    static void Describe(Engine::Content::TypeDescription<ProductService>& d);

    static constexpr const char* ProductServiceSaveDataKey = "ProductServiceData";

    struct ProductSaveData : Persistence::SaveRecord<ProductSaveData> {
        static constexpr std::string_view Tag =
            "Larkspur.Market.Products.ProductService+ProductSaveData, Larkspur";
        std::string Id;
        bool Unlocked = false;
        void ReadWrite(Persistence::SaveArchive& archive) override {
            archive.Field("Id", Id);
            archive.Field("Unlocked", Unlocked);
        }
    };

    struct SaveData : Persistence::SaveRecord<SaveData> {
        static constexpr std::string_view Tag = "Larkspur.Market.Products.ProductService+SaveData, Larkspur";
        std::vector<std::shared_ptr<ProductSaveData>> Products;
        std::optional<Engine::DateTime> LastUnlockTime;
        void ReadWrite(Persistence::SaveArchive& archive) override {
            archive.Field("Products", Products);
            archive.Field("LastUnlockTime", LastUnlockTime);
        }
    };

    // Authored: every product and the cooldown settings. Set before the service initializes.
    std::shared_ptr<ProductDataSettings> settings;

    // Every product, in the settings' order.
    const std::vector<IProduct*>& Products() const { return productViews; }
    // Whether a product reward can be offered now.
    const Engine::IReadOnlyReactiveProperty<bool>& CanUnlockAnyProduct() const { return canUnlockAnyProduct; }
    // Seconds until the next reward: 0 when none was ever taken; negative once the cooldown passed.
    float RemainingUnlockCooldown() const;
    float UnlockCooldownReductionPerAd() const;
    // The product the reward would give now: a random locked product of the unlocked section with
    // the highest price multiplier, or null.
    IProduct* GetRandomUnlockableProduct();
    // Unlocks the service's product with this id and restarts the cooldown (not checked here).
    void UnlockProduct(IProduct& product);
    // Moves the last unlock time earlier by one reduction step; nothing when no reward was taken.
    void ReduceUnlockCooldownByAd();

    // The game time of the last reward, if any.
    const std::optional<Engine::DateTime>& LastUnlockTime() const { return lastUnlockTime; }

protected:
    void OnInitialize() override;
    void Start() override;

private:
    void Load();
    void Save();
    void RefreshCanUnlockAnyProduct();

    Engine::ReactiveProperty<bool> canUnlockAnyProduct{false};
    std::vector<std::unique_ptr<Product>> products;
    std::vector<IProduct*> productViews;
    std::vector<IProduct*> candidates; // reused by GetRandomUnlockableProduct
    Persistence::PersistenceService* persistenceService = nullptr;
    TimeTracking::GameTimeService* gameTimeService = nullptr;
    std::optional<Engine::DateTime> lastUnlockTime;
    Engine::Subscription loadedSubscription;
    Engine::Subscription savingSubscription;
};

} // namespace Larkspur::Market::Products
