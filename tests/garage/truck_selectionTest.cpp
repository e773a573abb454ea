// The truck shop: browsing without wrap-around, the price labels, buying with "totalScore", and
// the select and car handlers, on a shop scene built in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garage/truck_selection.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflection.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Graphic.h"
#include "state/Keys.h"
#include "support/World.h"

namespace rb::test {
namespace {

// Builds the shop once per instance and keeps raw pointers to the objects the tests look at. A
// test writes the stored values it needs, calls Start, then drives the shop through Call and reads
// the scene or the store.
class TruckShop {
public:
    TruckShop() : w([this](Scene& s) { Build(s); }) {}

    void Build(Scene& s) {
        auto make = [&](const std::string& name, bool active = true) {
            GameObject* o = s.CreateObject(name);
            o->SetActive(active);
            return o;
        };
        GameObject* o = make("Shop");
        click = o->AddComponent<AudioSource>();
        // Off from the start, so finding it enabled later shows that a handler played the click.
        click->SetEnabled(false);
        shop = o->AddComponent<truck_selection>();
        // Arrays count from 0 but the buy objects are named from 1: bye[0] is "bye1" and belongs
        // to truck 1, while trucks[0] is the model shown first, which has no price.
        for (int k = 0; k < 6; ++k) {
            trucks.push_back(make("Truck" + std::to_string(k), false));
            infos.push_back(make("Info" + std::to_string(k), false));
            shop->trucks.push_back(trucks.back());
            shop->truckinfo.push_back(infos.back());
            shop->bye[k] = make("bye" + std::to_string(k + 1));
        }
        for (int k = 0; k < 4; ++k)
            shop->money[k] = make("money" + std::to_string(k));
        shop->start1 = make("start1", false);
        shop->start2 = make("start2", false);
        shop->btnNext = make("Next");
        shop->btnPre = make("Pre");
        // Both arrays keep the same order, so index k wires one Text to the test's pointer and to
        // the shop's field.
        Text** labels[] = {&priz, &priz_1, &priz_2, &priz_3};
        Ref<Text>* fields[] = {&shop->priz, &shop->priz_1, &shop->priz_2, &shop->priz_3};
        for (int k = 0; k < 4; ++k) {
            *labels[k] = make("priz" + std::to_string(k))->AddComponent<Text>();
            *fields[k] = *labels[k];
        }
        score = make("Score")->AddComponent<Text>();
        shop->ScoreText = score;
    }
    void Start() { w.Frame(); }
    // Finds the handler by its name through reflection, then runs a frame so its effects are in
    // place before the checks. The ASSERT leaves only this function: after an unknown name the
    // test fails but its later lines still run.
    void Call(const std::string& op) {
        const OpInfo* info = shop->type()->FindOp(op);
        ASSERT_NE(info, nullptr) << op;
        CallOp(*shop, *info, Arg::None());
        w.Frame();
    }
    // Which truck models show: "100000".
    std::string Shown() const {
        // One digit per model in list order, so two models left on together show up as two 1s.
        std::string out;
        for (GameObject* t : trucks)
            out += t->activeSelf() ? '1' : '0';
        return out;
    }

    // Filled by Build, so declared before the world that builds the scene.
    truck_selection* shop = nullptr;
    AudioSource* click = nullptr;
    std::vector<GameObject*> trucks, infos;
    Text *priz = nullptr, *priz_1 = nullptr, *priz_2 = nullptr, *priz_3 = nullptr, *score = nullptr;
    World w;
};

TEST(TruckSelectionTest, BrowsingStopsAtBothEndsAndShowsEachPriceLabel) {
    TruckShop t;
    // Stored before Start, because the score label is expected to hold it after the first frame.
    PrefStore::SetInt(keys::totalScore, 50);
    t.Start();
    EXPECT_EQ(t.Shown(), "100000");
    EXPECT_TRUE(t.infos[0]->activeSelf());
    EXPECT_EQ(t.priz->text, " ");
    EXPECT_FALSE(t.shop->btnPre->activeSelf());
    EXPECT_TRUE(t.shop->btnNext->activeSelf());
    EXPECT_EQ(t.score->text, "50");

    t.Call("preTruck");
    EXPECT_EQ(t.shop->i, 0) << "no wrap-around at the first";
    EXPECT_FALSE(t.click->enabled()) << "and no click";

    // Five steps go from index 0 to index 5. The last returns to priz, which the first step set to
    // "Price:1000", so it also proves that old text is replaced.
    const struct {
        const char* shown;
        Text* TruckShop::*field;
        const char* label;
    } steps[] = {
        {"010000", &TruckShop::priz, "Price:1000"},    {"001000", &TruckShop::priz_1, "Price:5000"},
        {"000100", &TruckShop::priz_2, "Price:25000"}, {"000010", &TruckShop::priz_3, "Price:30000"},
        {"000001", &TruckShop::priz, "Price:50000"}, // what its buy takes
    };
    for (const auto& s : steps) {
        t.Call("nextTruck");
        EXPECT_EQ(t.Shown(), s.shown);
        EXPECT_EQ((t.*s.field)->text, s.label);
    }
    EXPECT_TRUE(t.click->enabled());
    EXPECT_FALSE(t.shop->btnNext->activeSelf());
    EXPECT_TRUE(t.shop->btnPre->activeSelf());
    // Already at index 5, the last of six, so this call must change nothing.
    t.Call("nextTruck");
    EXPECT_EQ(t.shop->i, 5) << "no wrap-around at the last";
    EXPECT_EQ(t.Shown(), "000001");

    t.Call("preTruck");
    EXPECT_EQ(t.Shown(), "000010");
    EXPECT_TRUE(t.infos[4]->activeSelf());
    EXPECT_FALSE(t.infos[5]->activeSelf());
}

TEST(TruckSelectionTest, BuyingNeedsTheWholePrice) {
    // Truck numbers here count from 1. The price is the drop in balance: 6000 to 1000 for btnBuy2
    // is 5000, the same as its label.
    const struct {
        const char* op;
        int balance;
        int truck;
        bool bought;
        int after;
    } rows[] = {
        {"btnBuy1", 999, 1, false, 999}, // one short: nothing, no sound
        {"btnBuy1", 1000, 1, true, 0},   // exactly the price
        {"btnBuy2", 6000, 2, true, 1000},    {"btnBuy4", 30000, 4, true, 0},
        {"btnBuy5", 49999, 5, false, 49999}, // one short of what its label says
        {"btnBuy5", 50000, 5, true, 0},
    };
    // A new shop for each row, so the click starts disabled and the buy objects start active
    // whatever the row before did.
    for (const auto& row : rows) {
        TruckShop t;
        PrefStore::SetInt(keys::totalScore, row.balance);
        t.Start();
        t.Call(row.op);
        EXPECT_EQ(PrefStore::GetInt(keys::totalScore), row.after) << row.op << " " << row.balance;
        EXPECT_EQ(PrefStore::GetInt(keys::Truck(row.truck)), row.bought ? 1 : 0) << row.op;
        // Truck 5 is checked at bye[4].
        EXPECT_EQ(t.shop->bye[row.truck - 1]->activeSelf(), !row.bought) << row.op;
        EXPECT_EQ(t.click->enabled(), row.bought) << row.op;
        EXPECT_EQ(t.score->text, std::to_string(row.after));
    }
}

TEST(TruckSelectionTest, BoughtTrucksShowTheirStartButtonsAndDropTheirPriceTags) {
    TruckShop t;
    // Keys count from 1 too: truck 6 is bye[5]. They are set before Start so the shop finds them
    // already bought.
    for (int k : {1, 2, 3, 6})
        PrefStore::SetInt(keys::Truck(k), 1);
    t.Start();
    EXPECT_TRUE(t.shop->start1->activeSelf());
    EXPECT_TRUE(t.shop->start2->activeSelf());
    const bool buyShown[] = {false, false, false, true, true, false};
    // There are only four tags for six trucks. The first three go with trucks 1 to 3, and the
    // fourth stays although truck 6 is bought.
    const bool tagShown[] = {false, false, false, true};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(t.shop->bye[k]->activeSelf(), buyShown[k]) << "bye" << k + 1;
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(t.shop->money[k]->activeSelf(), tagShown[k]) << "money " << k;
}

TEST(TruckSelectionTest, SelectAndCarHandlersStoreTheirNumberOnly) {
    TruckShop t;
    t.Start();
    t.Call("Car_3");
    // Runs after Car_3 with a different number, so car still holding 3 shows that selecting a
    // truck leaves that key alone.
    t.Call("select4");
    EXPECT_EQ(PrefStore::GetInt(keys::car), 3);
    EXPECT_EQ(PrefStore::GetInt(keys::truckSelected), 4);
    EXPECT_EQ(t.Shown(), "100000");
    // A second selection replaces the stored 4.
    t.Call("select5");
    EXPECT_EQ(PrefStore::GetInt(keys::truckSelected), 5);
}

} // namespace
} // namespace rb::test
