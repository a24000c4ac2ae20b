/*
 * Owns the game's products, restores and saves which are unlocked, and picks the next one to offer
 * as a reward. Unlocking a product stamps the time, from which the cooldown is worked out whenever
 * it is asked for, and refreshes the flag that says whether anything is left to unlock. Products
 * are built before the save is applied, because loading only updates products that exist.
 */
#include "game/market/products/ProductService.h"

#include "engine/World.h"
#include "engine/content/TypeDescription.h"
#include "game/market/MarketSectionService.h"
#include "game/persistence/PersistenceService.h"
#include "game/timetracking/GameTimeService.h"

namespace Larkspur::Market::Products {

void ProductService::OnInitialize() {
    if (settings) {
        for (const auto& productData : settings->Products()) {
            if (productData) {
                products.push_back(std::make_unique<Product>(productData));
                // The views are raw pointers to individually allocated products, so they stay
                // valid when the owning vector grows.
                productViews.push_back(products.back().get());
            }
        }
    } else {
        Engine::LogError("ProductService has no product settings", this);
    }
    candidates.reserve(products.size());

    persistenceService = Persistence::PersistenceService::GetInstance();
    gameTimeService = TimeTracking::GameTimeService::GetInstance();
    // Load runs once directly below for data that is already there, and again whenever the
    // persistence service reports a load.
    loadedSubscription = persistenceService->Loaded.Subscribe([this] { Load(); });
    savingSubscription = persistenceService->Saving.Subscribe([this] { Save(); });
    Load();
}

void ProductService::Start() {
    // The flag depends on the section service, so it is first computed here and not in
    // OnInitialize.
    RefreshCanUnlockAnyProduct();
}

void ProductService::Load() {
    const auto record =
        persistenceService->GetData<SaveData>(ProductServiceSaveDataKey, std::make_shared<SaveData>());
    for (const auto& entry : record->Products) {
        if (!entry) {
            continue;
        }
        for (const auto& product : products) {
            if (product->Id() == entry->Id) {
                // Saved state can only add an unlock: a product that starts unlocked stays so even
                // if its entry says locked. Entries whose id matches no product are ignored.
                product->SetUnlocked(product->Unlocked() || entry->Unlocked);
                break;
            }
        }
    }
    lastUnlockTime = record->LastUnlockTime;
}

void ProductService::Save() {
    auto record = std::make_shared<SaveData>();
    record->Products.reserve(products.size());
    // Locked products are written too, so the record has one entry per product.
    for (const auto& product : products) {
        auto entry = std::make_shared<ProductSaveData>();
        entry->Id = product->Id();
        entry->Unlocked = product->Unlocked();
        record->Products.push_back(std::move(entry));
    }
    record->LastUnlockTime = lastUnlockTime;
    persistenceService->SetData(ProductServiceSaveDataKey, std::move(record));
}

float ProductService::RemainingUnlockCooldown() const {
    // Nothing has been unlocked yet, so there is no wait.
    if (!lastUnlockTime) {
        return 0;
    }
    const double cooldown = settings ? settings->ProductRewardCooldown() : 0.0;
    const double elapsed = gameTimeService->GameTime().SecondsSince(*lastUnlockTime);
    // Not clamped: with a cooldown of 3600 and 4000 seconds elapsed the result is -400, so zero or
    // less means the wait is over.
    return static_cast<float>(cooldown - elapsed);
}

float ProductService::UnlockCooldownReductionPerAd() const {
    return settings ? settings->ProductRewardCooldownReductionPerAd() : 0.0f;
}

IProduct* ProductService::GetRandomUnlockableProduct() {
    MarketSectionService* sections = MarketSectionService::GetInstance();
    if (!sections) {
        return nullptr;
    }
    // The price multiplier of the first unlocked section with the id, or none.
    const auto unlockedSectionMultiplier = [sections](const std::string& sectionId) -> std::optional<double> {
        // An id without an unlocked section yields no value, which keeps its products out of the
        // choice.
        for (IMarketSection* section : *sections) {
            if (section->Unlocked().Value() && section->SectionId() == sectionId) {
                return section->PriceMultiplier().Value();
            }
        }
        return std::nullopt;
    };

    // Keep only the locked products of the unlocked sections with the highest multiplier so far.
    candidates.clear();
    double best = 0;
    for (const auto& product : products) {
        if (product->Unlocked()) {
            continue;
        }
        const std::optional<double> multiplier = unlockedSectionMultiplier(product->MarketSectionId());
        if (!multiplier) {
            continue;
        }
        // The empty check lets the first candidate in whatever its multiplier, so the starting
        // value of best does not matter. A higher multiplier discards the list and an equal one
        // joins it: for 2, 5, 3, 5 the second and fourth products remain.
        if (candidates.empty() || *multiplier > best) {
            candidates.clear();
            best = *multiplier;
        } else if (*multiplier < best) {
            continue;
        }
        candidates.push_back(product.get());
    }
    if (candidates.empty()) {
        return nullptr;
    }
    // Every remaining candidate shares the best multiplier, so the draw is only between equals.
    const int index = GetWorld().GetRandom().Range(0, static_cast<int>(candidates.size()));
    return candidates[static_cast<std::size_t>(index)];
}

void ProductService::UnlockProduct(IProduct& product) {
    // Matched by id, so the change lands on the service's own shared product whichever IProduct
    // was passed.
    for (const auto& own : products) {
        if (own->Id() == product.Id()) {
            own->SetUnlocked(true);
            break;
        }
    }
    lastUnlockTime = gameTimeService->GameTime();
    // Must follow the unlock, or the product just unlocked would still count as available.
    RefreshCanUnlockAnyProduct();
}

void ProductService::ReduceUnlockCooldownByAd() {
    if (lastUnlockTime) {
        // Moving the last unlock back makes more time appear to have passed: with 3000 of 3600
        // seconds left, a reduction of 1800 leaves 1200. Without an earlier unlock there is no
        // wait to shorten.
        lastUnlockTime =
            lastUnlockTime->AddSecondsClamped(-static_cast<double>(UnlockCooldownReductionPerAd()));
    }
}

void ProductService::RefreshCanUnlockAnyProduct() {
    // Runs the full selection and keeps only whether it found something, so a refresh that finds
    // candidates also draws from the world's random generator.
    canUnlockAnyProduct.SetValue(GetRandomUnlockableProduct() != nullptr);
}

void ProductService::Describe(Engine::Content::TypeDescription<ProductService>& d) {
    // Marked required in content, though the code also handles null settings with an empty product
    // list and a cooldown of 0.
    d.Field("settings", &ProductService::settings).Required();
}

} // namespace Larkspur::Market::Products
