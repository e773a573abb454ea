/*
 * Pins the names under which values are stored and the order in which run values are reset.
 * Numbered keys are compared with literal strings, then gathered with the fixed ones in a set that
 * exposes any clash. The reset functions write to a shared call list, which shows their order and
 * count.
 */
#include "state/Keys.h"

#include "state/RunValues.h"

#include <gtest/gtest.h>

#include <set>

namespace rb {
namespace {

TEST(KeysTest, NumberedKeysFollowTheirNamingRules) {
    // The garage's key number is the vehicle index + 1; trucks are numbered from 1.
    EXPECT_EQ(keys::UnlockCar(1), "unlockCar2");
    EXPECT_EQ(keys::UnlockCar(kVehicles - 1), "unlockCar6");
    EXPECT_EQ(keys::Truck(1), "truck1");
    EXPECT_EQ(keys::Truck(kTrucks), "truck6");
    EXPECT_EQ(keys::PlayerNamePart(1), "PlayerName1");
}

TEST(KeysTest, EveryKeyIsDistinct) {
    std::set<std::string> all(std::begin(keys::kFixed), std::end(keys::kFixed));
    EXPECT_EQ(all.size(), std::size(keys::kFixed)) << "two constants share a name";
    for (int v = 1; v < kVehicles; ++v)
        EXPECT_TRUE(all.insert(keys::UnlockCar(v)).second);
    for (int t = 1; t <= kTrucks; ++t)
        EXPECT_TRUE(all.insert(keys::Truck(t)).second);
    for (int n = 1; n <= keys::kNameParts; ++n)
        EXPECT_TRUE(all.insert(keys::PlayerNamePart(n)).second);
    // Vehicle 0 has no unlock key, so six vehicles give five; the sum is 44.
    EXPECT_EQ(all.size(), 25u + 5u + 6u + 8u);
}

std::vector<int>& Calls() {
    static std::vector<int> calls;
    return calls;
}
void ResetA() {
    Calls().push_back(1);
}
void ResetB() {
    Calls().push_back(2);
}

TEST(RunValuesTest, ResetCallsEachRegisteredFunctionOnceInOrder) {
    RegisterRunValueReset(ResetA);
    RegisterRunValueReset(ResetB);
    RegisterRunValueReset(ResetA); // a folder registered twice still resets once
    // Emptied after registering, so only the reset itself is counted.
    Calls().clear();
    ResetRunValues();
    EXPECT_EQ(Calls(), (std::vector<int>{1, 2}));
}

} // namespace
} // namespace rb
