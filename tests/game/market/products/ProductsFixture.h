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

struct ProductSpec {
    std::string id;
    std::string section;
    bool unlockedAutomatically = true;
    double multiplier = 1;
};

struct SectionSpec {
    std::string id;
    double priceMultiplier = 1;
    bool unlocked = true;
};

class ProductsTest : public ::testing::Test {
protected:
    // Builds the game's services, then the product service, then the sections (each section takes
    // its provider from the service at its creation, as the real one does).
    void Build(const std::vector<ProductSpec>& productSpecs, const std::vector<SectionSpec>& sectionSpecs) {
        game->BuildGame();
        sectionData.clear();
        sections.clear();
        for (const SectionSpec& spec : sectionSpecs) {
            sectionData[spec.id] =
                Market::Testing::MakeSectionData(spec.id, spec.priceMultiplier, 1, spec.unlocked);
        }
        auto settings = std::make_shared<ProductDataSettings>();
        for (const ProductSpec& spec : productSpecs) {
            auto data = std::make_shared<ProductData>();
            data->id = spec.id;
            data->unlockedAutomatically = spec.unlockedAutomatically;
            data->baseValueMultiplier = spec.multiplier;
            auto section = sectionData.find(spec.section);
            if (section == sectionData.end()) {
                section =
                    sectionData.emplace(spec.section, Market::Testing::MakeSectionData(spec.section)).first;
            }
            data->marketSection = section->second;
            settings->products.push_back(data);
        }
        Engine::SceneObject& object = game->World().CreateObject("ProductService");
        object.SetActive(false);
        service = &object.AddComponent<ProductService>();
        service->settings = settings;
        object.SetActive(true);
        for (const SectionSpec& spec : sectionSpecs) {
            auto& section = Market::Testing::AddSection(game->World(), spec.id);
            section.Setup(sectionData[spec.id]);
            sections[spec.id] = &section;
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
