/*
 * Tests two building blocks of authored data: generated ids and variables that hold either a
 * constant or a link to a shared value asset. A linked variable reads and writes the asset's
 * run-time value, so holders of one asset see each other's writes. Loading sets that run-time
 * value back to the authored one, which play never changes.
 */
#include "game/foundation/DataScriptableObject.h"
#include "game/foundation/ReferenceVariables.h"

#include <gtest/gtest.h>
#include <memory>
#include <regex>
#include <string>

namespace Larkspur {
namespace {

using Orlo::Modules::ReferenceVariables::DoubleReference;
using Orlo::Modules::ReferenceVariables::DoubleVariable;

class TestProductData final : public DataScriptableObject {
public:
    // The id prefix comes from this name and not from the C++ class name, so the ids start with
    // ProductData.
    std::string_view TypeName() const override { return "ProductData"; }
};

TEST(DataScriptableObjectTest, RegenerateIdGivesTheTypeNameAndAFreshLowerCaseGuid) {
    TestProductData product;
    const std::regex form("ProductData_[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");

    product.RegenerateId();
    const std::string first = product.Id();
    // "ProductData_" has 12 characters and the GUID with its hyphens 36, which makes 48.
    EXPECT_EQ(first.size(), 48u);
    EXPECT_TRUE(std::regex_match(first, form)) << first;

    product.RegenerateId();
    EXPECT_TRUE(std::regex_match(product.Id(), form)) << product.Id();
    EXPECT_NE(product.Id(), first);
    EXPECT_EQ(product.Id(), product.id);
}

// Two authored holders of the same shared value asset, as two section data assets would hold one price
// multiplier.
struct SharedValue {
    std::shared_ptr<DoubleReference> asset = std::make_shared<DoubleReference>();
    // The constants differ from each other and from the asset's 2.5, so a value read back tells
    // which source it came from.
    DoubleVariable first{7.0};
    DoubleVariable second{8.0};

    SharedValue() {
        asset->initialValue = 2.5;
        for (DoubleVariable* holder : {&first, &second}) {
            holder->isReferenced = true;
            holder->refValue = asset;
        }
        // The asset is built by hand, so the load step is called by hand too; it starts the
        // run-time value from initialValue.
        asset->OnAfterLoad();
    }
};

TEST(ReferenceVariablesTest, ConstantVariableReadsAndWritesItsOwnValue) {
    DoubleVariable constant{1.0};
    EXPECT_EQ(constant.Value(), 1.0);
    constant.SetValue(4.0);
    EXPECT_EQ(constant.Value(), 4.0);

    // An asset that is assigned but not in use does not change what the constant reads or writes.
    auto unused = std::make_shared<DoubleReference>();
    unused->initialValue = 9.0;
    unused->OnAfterLoad();
    constant.refValue = unused;
    // isReferenced is still false, so the write lands in the constant and the asset keeps its 9.
    constant.SetValue(5.0);
    EXPECT_EQ(constant.Value(), 5.0);
    EXPECT_EQ(unused->Value(), 9.0);
}

TEST(ReferenceVariablesTest, ReferencedVariableStartsFromTheInitialValueAfterLoad) {
    SharedValue shared;
    EXPECT_EQ(shared.first.Value(), 2.5);
    EXPECT_EQ(shared.second.Value(), 2.5);

    shared.first.isReferenced = false;
    EXPECT_EQ(shared.first.Value(), 7.0) << "switching back reads the constant again";
}

TEST(ReferenceVariablesTest, WriteThroughOneHolderIsSeenByEveryHolderUntilTheNextLoad) {
    SharedValue shared;
    shared.first.SetValue(3.0);

    EXPECT_EQ(shared.second.Value(), 3.0);
    EXPECT_EQ(shared.asset->Value(), 3.0);
    EXPECT_EQ(shared.asset->initialValue, 2.5) << "the authored value is not changed";
    shared.first.isReferenced = false;
    EXPECT_EQ(shared.first.Value(), 7.0) << "the constant was not written";

    // Saving leaves the run-time value at 3; only the load step after it goes back to 2.5.
    shared.asset->OnBeforeSave();
    EXPECT_EQ(shared.second.Value(), 3.0);
    shared.asset->OnAfterLoad();
    EXPECT_EQ(shared.second.Value(), 2.5);
}

TEST(ReferenceVariablesTest, ReferencedVariableWithoutItsAssetFallsBackToTheConstant) {
    DoubleVariable orphan{6.0};
    // With the flag set but no asset, reads and writes must both use the constant, or a written
    // value could not be read back.
    orphan.isReferenced = true;
    EXPECT_EQ(orphan.Value(), 6.0);
    orphan.SetValue(1.5);
    EXPECT_EQ(orphan.Value(), 1.5);
}

} // namespace
} // namespace Larkspur
