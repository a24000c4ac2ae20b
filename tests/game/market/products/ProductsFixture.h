// A game with a product service over products built in code, and sections of the test stand-in
// that own them: the set-up that product service and provider tests share.
#pragma once

#include "game/market/cashdesks/TestMarketSection.h"
#include "game/market/products/ProductService.h"
#include "game/support/GameWorld.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Larkspur::Market::Products::Testing {

struct ProductEntry {
    std::string id;
    std::string section;
    bool unlockedAutomatically = true;
    double multiplier = 1;
};

struct SectionEntry {
    std::string id;
    double priceMultiplier = 1;
    bool unlocked = true;
};

class ProductsTest : public ::testing::Test {
protected:
    // Builds the game's services, then the product service, then the sections (each section takes
    // its provider from the service at its creation, as the real one does).
    void Build(const std::vector<ProductEntry>& productEntries,
               const std::vector<SectionEntry>& sectionEntries) {
        game->BuildGame();
        sectionData.clear();
        sections.clear();
        for (const SectionEntry& entry : sectionEntries) {
            sectionData[entry.id] =
                Market::Testing::MakeSectionData(entry.id, entry.priceMultiplier, 1, entry.unlocked);
        }
        auto settings = std::make_shared<ProductDataSettings>();
        for (const ProductEntry& entry : productEntries) {
            auto data = std::make_shared<ProductData>();
            data->id = entry.id;
            data->unlockedAutomatically = entry.unlockedAutomatically;
            data->baseValueMultiplier = entry.multiplier;
            auto section = sectionData.find(entry.section);
            if (section == sectionData.end()) {
                section =
                    sectionData.emplace(entry.section, Market::Testing::MakeSectionData(entry.section)).first;
            }
            data->marketSection = section->second;
            settings->products.push_back(data);
        }
        Engine::SceneObject& object = game->World().CreateObject("ProductService");
        object.SetActive(false);
        service = &object.AddComponent<ProductService>();
        service->settings = settings;
        object.SetActive(true);
        for (const SectionEntry& entry : sectionEntries) {
            auto& section = Market::Testing::AddSection(game->World(), entry.id);
            section.Setup(sectionData[entry.id]);
            sections[entry.id] = &section;
        }
    }

    IProduct* Find(const std::string& id) const {
        for (IProduct* product : service->Products()) {
            if (product->Id() == id) {
                return product;
            }
        }
        return nullptr;
    }

    std::unique_ptr<Larkspur::Testing::GameWorld> game = std::make_unique<Larkspur::Testing::GameWorld>();
    ProductService* service = nullptr;
    std::map<std::string, std::shared_ptr<MarketSectionData>> sectionData;
    std::map<std::string, Market::Testing::TestMarketSection*> sections;
};

} // namespace Larkspur::Market::Products::Testing
