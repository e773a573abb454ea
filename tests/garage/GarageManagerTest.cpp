// The garage: opening on the stored vehicle, browsing with its overlays, buying with coins,
// painting, choosing; scenes that hold less than the six vehicles; the names scene files use.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "garage/GarageManager.h"
#include "menus/manMenueManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneLoader.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Graphic.h"
#include "state/Keys.h"
#include "state/RunValues.h"
#include "support/World.h"

namespace rb::test {
namespace {

// How much of a garage the fixture scene holds; the default is the game's full garage.
struct GarageShape {
    int vehicles = kVehicles;
    int specs = kVehicles;
    int overlays = kVehicles;
    int bodies = kVehicles;
    int swatches = 4;
    bool widgets = true; // Select and Buy buttons, price and coin labels, the main menu
};

const Color kSwatchColors[] = {Color::red(), Color::green(), Color::blue(), Color::black()};

// A menu scene with the garage panel built in code. Models and stats panels start
// hidden, as in the game; so do the overlays. Select starts hidden and Buy shown, and the price
// label reads "?", so that whatever the garage sets at its start shows.
//
//   GarageScene g;
//   PrefStore::SetInt("coins", 9000);
//   g.Start();   // the first frame: the garage's and the menu's Start
//   g.garage->NextCar();
class GarageScene {
public:
    explicit GarageScene(GarageShape s = {}) : shape(s), w([this](Scene& scene) { Build(scene); }) {}

    void Start() { w.Frame(); }

    // '1' for each entry that is active, '0' for each that is not: "010000".
    static std::string Pattern(const std::vector<GameObject*>& list) {
        std::string out;
        for (const GameObject* o : list)
            out += o->activeSelf() ? '1' : '0';
        return out;
    }
    // The pattern of a list in which only entry v is up.
    std::string Only(int v, int count = kVehicles) const {
        std::string out(static_cast<std::size_t>(count), '0');
        if (v >= 0 && v < count) out[static_cast<std::size_t>(v)] = '1';
        return out;
    }
    static int ErrorsNaming(const std::string& text) {
        int n = 0;
        for (const LogLine& l : Debug::Lines())
            n += l.level == LogLevel::Error && l.text.find(text) != std::string::npos;
        return n;
    }

    GarageShape shape;
    std::vector<GameObject*> models, specs, overlays;
    std::vector<MeshRenderer*> bodies;
    std::vector<Image*> swatches;
    GameObject *select = nullptr, *buy = nullptr, *notice = nullptr;
    Text *price = nullptr, *coins = nullptr, *menuCoins = nullptr;
    manMenueManager* menu = nullptr;
    GarageManager* garage = nullptr;
    World w; // after the members its build fills

private:
    void Build(Scene& s) {
        ResetRunValues();
        auto make = [&s](const std::string& name, GameObject* parent, bool active) {
            GameObject* o = s.CreateObject(name, parent ? &parent->transform() : nullptr);
            o->SetActive(active);
            return o;
        };
        GameObject* panel = make("CarselectionPanel", nullptr, true);
        garage = make("Garage", panel, true)->AddComponent<GarageManager>();
        for (int i = 0; i < shape.vehicles; ++i) {
            models.push_back(make("Car" + std::to_string(i), panel, false));
            garage->Players.push_back(models.back());
        }
        for (int i = 0; i < shape.specs; ++i) {
            specs.push_back(make("Spec" + std::to_string(i), panel, false));
            garage->PlayerSpecs.push_back(specs.back());
        }
        for (int i = 0; i < shape.overlays; ++i) {
            overlays.push_back(make("Lock" + std::to_string(i), panel, false));
            garage->playerscarbutton.push_back(overlays.back());
        }
        for (int i = 0; i < shape.bodies; ++i) {
            GameObject* model = i < shape.vehicles ? models[static_cast<std::size_t>(i)] : panel;
            bodies.push_back(make("Body", model, true)->AddComponent<MeshRenderer>());
            garage->CarMaterials.push_back(bodies.back());
        }
        for (int i = 0; i < shape.swatches; ++i) {
            swatches.push_back(make("Swatch" + std::to_string(i), panel, true)->AddComponent<Image>());
            swatches.back()->color = kSwatchColors[i % 4];
            garage->AllColors.push_back(swatches.back());
        }
        if (!shape.widgets) return;
        select = make("Select", panel, false);
        buy = make("Buy", panel, true);
        price = make("Price", panel, true)->AddComponent<Text>();
        price->text = "?";
        coins = make("GarageCoins", panel, true)->AddComponent<Text>();
        notice = make("NotEnoughCoins", panel, false);
        garage->notEnoughCoins = notice;
        menu = make("Menu", nullptr, true)->AddComponent<manMenueManager>();
        menuCoins = make("MenuCoins", nullptr, true)->AddComponent<Text>();
        menu->coins = menuCoins;
        garage->Select_btn = select;
        garage->Buy_btn = buy;
        garage->price = price;
        garage->coins = coins;
        garage->manager = menu;
    }
};

// Steps the shown vehicle from 0 to v.
void BrowseTo(GarageScene& g, int v) {
    for (int i = 0; i < v; ++i)
        g.garage->NextCar();
    ASSERT_EQ(g.garage->slectedCar, v);
}

TEST(GarageManagerTest, OpensOnTheStoredVehicle) {
    const struct {
        std::optional<int> stored; // "SelectedCar" before the start; nullopt: absent
        std::vector<int> owned;    // vehicles bought before
        int shown;
        int storedAfter;
        bool error;
        bool selectable; // Select shown and Buy hidden, or the reverse
        const char* price;
    } cases[] = {
        // A fresh store: the first vehicle, and the default written.
        {std::nullopt, {}, 0, 0, false, true, ""},
        {0, {1}, 0, 0, false, true, ""},
        {4, {4}, 4, 4, false, true, ""},
        // Only an edited store holds an unowned choice; the garage offers it for sale.
        {3, {}, 3, 3, false, false, "3500"},
        // Past the list, or negative: the first vehicle, the stored value left as it is.
        {6, {}, 0, 6, true, true, ""},
        {-1, {}, 0, -1, true, true, ""},
        {2147483647, {}, 0, 2147483647, true, true, ""},
    };
    for (const auto& c : cases) {
        const std::string row = "stored " + (c.stored ? std::to_string(*c.stored) : std::string("absent"));
        GarageScene g;
        if (c.stored) PrefStore::SetInt(keys::SelectedCar, *c.stored);
        for (int v : c.owned)
            PrefStore::SetInt(keys::UnlockCar(v), 1);
        g.Start();
        EXPECT_EQ(g.garage->slectedCar, c.shown) << row;
        EXPECT_EQ(PrefStore::GetInt(keys::SelectedCar), c.storedAfter) << row;
        EXPECT_TRUE(PrefStore::HasKey(keys::SelectedCar)) << row;
        EXPECT_EQ(GarageScene::Pattern(g.models), g.Only(c.shown)) << row;
        EXPECT_EQ(GarageScene::Pattern(g.specs), g.Only(c.shown)) << row;
        EXPECT_EQ(GarageScene::Pattern(g.overlays), "000000")
            << row << ": the overlays stay as the scene has them";
        EXPECT_EQ(g.select->activeSelf(), c.selectable) << row;
        EXPECT_EQ(g.buy->activeSelf(), !c.selectable) << row;
        EXPECT_EQ(g.price->text, c.price) << row;
        const std::string named = "\"SelectedCar\" = " + (c.stored ? std::to_string(*c.stored) : "");
        EXPECT_EQ(GarageScene::ErrorsNaming(named), c.error ? 1 : 0) << row;
    }
}

TEST(GarageManagerTest, BuyNeedsTheBalanceAndTakesTheCharge) {
    const struct {
        int vehicle;
        int32_t balance;
        const char* label; // the price label before the buy
        bool bought;
    } cases[] = {
        {1, 2499, "2500", false}, // one coin short
        {1, 2500, "2500", true},  // exactly enough: the balance becomes 0
        {2, 4999, "5000", false},
        {4, 9000, "4500", true}, // 4500 left
        // The label reads what a buy needs and takes, on every vehicle.
        {3, 3500, "3500", true},
        {3, 3499, "3500", false},
        {5, 5500, "5500", true},
        // The first vehicle cannot be bought: nothing changes.
        {0, 9000, "", false},
        // A negative balance (an edited store) never passes the check.
        {1, -2147483647 - 1, "2500", false},
    };
    for (const auto& c : cases) {
        const std::string row = "vehicle " + std::to_string(c.vehicle) + ", " + std::to_string(c.balance);
        GarageScene g;
        PrefStore::SetInt(keys::coins, c.balance);
        g.Start();
        BrowseTo(g, c.vehicle);
        EXPECT_EQ(g.price->text, c.label) << row;
        std::map<std::string, int32_t> expected = PrefStore::All();
        const int32_t left = c.bought ? c.balance - GarageManager::kPrices[c.vehicle].charge : c.balance;
        if (c.bought) {
            expected[std::string(keys::coins)] = left;
            expected[keys::UnlockCar(c.vehicle)] = 1;
        }
        g.menuCoins->text = "stale"; // the menu wrote the balance at its start
        g.garage->Click_buy();
        EXPECT_EQ(PrefStore::All(), expected) << row;
        EXPECT_EQ(g.menuCoins->text, std::to_string(left)) << row << ": the menu's display is refreshed";
        EXPECT_EQ(g.coins->text, c.bought ? std::to_string(left) : "") << row;
        const bool owned = c.bought || c.vehicle == 0;
        EXPECT_EQ(g.select->activeSelf(), owned) << row;
        EXPECT_EQ(g.buy->activeSelf(), !owned) << row;
        EXPECT_EQ(g.price->text, owned ? "" : c.label) << row;
        EXPECT_EQ(GarageScene::Pattern(g.overlays), g.Only(owned ? -1 : c.vehicle)) << row;
        EXPECT_EQ(g.garage->slectedCar, c.vehicle) << row;
        EXPECT_EQ(g.notice->activeSelf(), !c.bought && c.vehicle != 0)
            << row << ": says why nothing happened";
    }
}

// The too-few-coins notice stays up until kNoticeSeconds after the latest such press, and goes
// at once when the player browses on or buys.
TEST(GarageManagerTest, TooFewCoinsNoticeFollowsTheLatestPress) {
    GarageScene g;
    PrefStore::SetInt(keys::coins, 100);
    g.Start();
    BrowseTo(g, 1);
    g.garage->Click_buy();
    EXPECT_TRUE(g.notice->activeSelf());
    g.w.RunFor(1.5f);
    g.garage->Click_buy(); // again, before the first notice's time is up
    g.w.RunFor(1.0f);
    EXPECT_TRUE(g.notice->activeSelf()) << "2.5 s after the first press, 1 s after the second";
    g.w.RunFor(1.1f);
    EXPECT_FALSE(g.notice->activeSelf()) << "2.1 s after the last press";

    g.garage->Click_buy();
    g.garage->NextCar();
    EXPECT_FALSE(g.notice->activeSelf()) << "browsing on";
    PrefStore::SetInt(keys::coins, 5000);
    g.garage->Click_buy(); // vehicle 2, exactly enough
    EXPECT_FALSE(g.notice->activeSelf()) << "a buy that goes through";
}

TEST(GarageManagerTest, BrowsingWrapsAndTheOverlayFollowsOwnership) {
    GarageScene g;
    PrefStore::SetInt(keys::UnlockCar(2), 1);
    PrefStore::SetInt(keys::UnlockCar(4), 1);
    g.Start();
    enum Op { Next, Previous };
    const struct {
        Op op;
        int shown;
        const char* overlays;
        const char* price; // "" for an owned vehicle, whose Select button shows
    } steps[] = {
        {Next, 1, "010000", "2500"},
        {Next, 2, "000000", ""},
        {Next, 3, "000100", "3500"},
        {Next, 4, "000000", ""},
        {Next, 5, "000001", "5500"},
        // Past the last: vehicle 0, whose overlay comes up although it is always owned.
        {Next, 0, "100000", ""},
        // Before the first: the last, its overlay up since it is not owned.
        {Previous, 5, "000001", "5500"},
        {Previous, 4, "000000", ""},
        {Previous, 3, "000100", "3500"},
        {Previous, 2, "000000", ""},
        {Previous, 1, "010000", "2500"},
        // The key read for vehicle 0, "unlockCar1", is never written: its overlay comes up.
        {Previous, 0, "100000", ""},
        {Next, 1, "010000", "2500"},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const auto& s = steps[i];
        s.op == Next ? g.garage->NextCar() : g.garage->PreviousCar();
        const std::string row = "step " + std::to_string(i);
        ASSERT_EQ(g.garage->slectedCar, s.shown) << row;
        EXPECT_EQ(GarageScene::Pattern(g.models), g.Only(s.shown)) << row;
        EXPECT_EQ(GarageScene::Pattern(g.specs), g.Only(s.shown)) << row;
        EXPECT_EQ(GarageScene::Pattern(g.overlays), s.overlays) << row;
        const bool owned = *s.price == '\0';
        EXPECT_EQ(g.select->activeSelf(), owned) << row;
        EXPECT_EQ(g.buy->activeSelf(), !owned) << row;
        EXPECT_EQ(g.price->text, s.price) << row;
    }
    EXPECT_EQ(PrefStore::GetInt(keys::SelectedCar), 0) << "browsing stores nothing";
}

TEST(GarageManagerTest, SelectColorPaintsOnlyTheShownVehicle) {
    GarageScene g;
    g.Start();
    BrowseTo(g, 3);
    const std::size_t mark = Debug::Lines().size();
    g.garage->SelectColor(2);
    for (int i = 0; i < kVehicles; ++i)
        EXPECT_EQ(g.bodies[static_cast<std::size_t>(i)]->material.color,
                  i == 3 ? Color::blue() : Color::white())
            << "vehicle " << i;
    ASSERT_GT(Debug::Lines().size(), mark);
    EXPECT_EQ(Debug::Lines()[mark].text, "2");
    EXPECT_EQ(Debug::Lines()[mark].level, LogLevel::Info);

    // Swatch numbers the row does not hold: an error line, and the paint stays.
    for (int bad : {4, 99, -1}) {
        g.garage->SelectColor(bad);
        EXPECT_EQ(GarageScene::ErrorsNaming("SelectColor(" + std::to_string(bad) + ")"), 1) << bad;
        EXPECT_EQ(g.bodies[3]->material.color, Color::blue()) << bad;
    }
    EXPECT_FALSE(PrefStore::HasKey("color")) << "the paint is not stored";
}

// The paint is kept for the run, not stored: a garage that opens later in the run shows each
// vehicle in the paint it was given, and a new run starts with the scene's colours.
TEST(GarageManagerTest, ThePaintLastsTheRunAndIsNeverStored) {
    {
        GarageScene g;
        g.Start();
        BrowseTo(g, 3);
        const auto before = PrefStore::All();
        g.garage->SelectColor(2);
        for (int i = 0; i < 5; ++i) // past 5, round to 2
            g.garage->NextCar();
        ASSERT_EQ(g.garage->slectedCar, 2);
        g.garage->SelectColor(0);
        EXPECT_EQ(GarageManager::paints[3], Color::blue());
        EXPECT_EQ(GarageManager::paints[2], Color::red());
        EXPECT_FALSE(GarageManager::paints[0].has_value());
        EXPECT_EQ(PrefStore::All(), before) << "painting stores nothing";
    }
    GarageScene later; // its scene build starts a new run: put this run's paint back
    GarageManager::paints[3] = Color::blue();
    later.Start();
    for (int i = 0; i < kVehicles; ++i)
        EXPECT_EQ(later.bodies[static_cast<std::size_t>(i)]->material.color,
                  i == 3 ? Color::blue() : Color::white())
            << "vehicle " << i;
    ResetRunValues();
    EXPECT_FALSE(GarageManager::paints[3].has_value()) << "an application start";
}

TEST(GarageManagerTest, SelectCarStoresTheShownVehicle) {
    GarageScene g;
    g.Start();
    BrowseTo(g, 2);
    g.garage->Select_car();
    EXPECT_EQ(PrefStore::GetInt(keys::SelectedCar), 2);
    g.garage->PreviousCar();
    g.garage->PreviousCar();
    g.garage->PreviousCar(); // wraps to 5
    g.garage->Select_car();
    EXPECT_EQ(PrefStore::GetInt(keys::SelectedCar), 5);
}

TEST(GarageManagerTest, AThinSceneIsSkippedNeverIndexedPast) {
    // Three vehicles, fewer panels and bodies than vehicles, no overlays, swatches or widgets.
    GarageShape thin;
    thin.vehicles = 3;
    thin.specs = 2;
    thin.overlays = 0;
    thin.bodies = 1;
    thin.swatches = 0;
    thin.widgets = false;
    {
        GarageScene g(thin);
        PrefStore::SetInt(keys::SelectedCar, 4); // valid in the game, past this scene's list
        PrefStore::SetInt(keys::coins, 9000);
        g.Start();
        EXPECT_EQ(g.garage->slectedCar, 0);
        EXPECT_EQ(GarageScene::ErrorsNaming("\"SelectedCar\" = 4"), 1);
        g.garage->PreviousCar(); // wraps to this scene's last vehicle
        EXPECT_EQ(g.garage->slectedCar, 2);
        EXPECT_EQ(GarageScene::Pattern(g.models), "001");
        EXPECT_EQ(GarageScene::Pattern(g.specs), "00");
        g.garage->Click_buy(); // no labels and no menu to refresh: the buy itself still happens
        EXPECT_EQ(PrefStore::GetInt(keys::coins), 4000);
        EXPECT_EQ(PrefStore::GetInt(keys::UnlockCar(2)), 1);
        g.garage->SelectColor(0);
        EXPECT_EQ(GarageScene::ErrorsNaming("SelectColor(0)"), 1);
        g.garage->NextCar(); // past the last of three
        EXPECT_EQ(g.garage->slectedCar, 0);
        EXPECT_EQ(GarageScene::Pattern(g.models), "100");
        EXPECT_EQ(GarageScene::Pattern(g.specs), "10");
        g.garage->check_carlock();
        g.garage->Select_car();
        EXPECT_EQ(PrefStore::GetInt(keys::SelectedCar), 0);
    }
    {
        // No vehicles at all: nothing to show, and the choice never leaves 0.
        GarageShape empty = thin;
        empty.vehicles = empty.specs = empty.bodies = 0;
        GarageScene g(empty);
        g.Start();
        g.garage->PreviousCar();
        EXPECT_EQ(g.garage->slectedCar, 0);
        g.garage->NextCar();
        g.garage->Select_car();
        EXPECT_EQ(PrefStore::GetInt(keys::SelectedCar), 0);
    }
}

TEST(GarageManagerTest, ReadsFromASceneFileByItsNames) {
    World w; // registers every type
    const TypeInfo* type = TypeRegistry::Get().Find("GarageManager");
    ASSERT_NE(type, nullptr);
    std::vector<std::string> fields;
    for (const FieldInfo& f : type->fields)
        fields.push_back(f.name);
    EXPECT_EQ(fields, (std::vector<std::string>{"Players", "PlayerSpecs", "slectedCar", "CarMaterials",
                                                "AllColors", "playerscarbutton", "Select_btn", "Buy_btn",
                                                "price", "coins", "manager", "notEnoughCoins"}))
        << "declaration order, the notice last";
    for (const char* op : {"NextCar", "PreviousCar", "check_carlock", "Click_buy", "Select_car"})
        EXPECT_EQ(type->FindOp(op) ? type->FindOp(op)->arg : ArgKind::String, ArgKind::None) << op;
    ASSERT_NE(type->FindOp("SelectColor"), nullptr);
    EXPECT_EQ(type->FindOp("SelectColor")->arg, ArgKind::Int);

    ASSERT_EQ(SceneLoader::LoadText(R"({"objects": [
        {"name": "Menu", "components": [{"type": "manMenueManager"}]},
        {"name": "Car0", "active": false, "components": [{"type": "MeshRenderer"}]},
        {"name": "Car1", "active": false, "components": [{"type": "MeshRenderer"}]},
        {"name": "Red", "components": [{"type": "Image", "fields": {"color": [1, 0, 0]}}]},
        {"name": "Price", "components": [{"type": "Text"}]},
        {"name": "Garage", "components": [{"type": "GarageManager", "fields": {
            "Players": ["/Car0", "/Car1"], "CarMaterials": ["/Car0", "/Car1"], "AllColors": ["/Red"],
            "price": "/Price", "manager": "/Menu"}}]}]})",
                                    "garage.json", w.scene())
                  .message(),
              "");
    auto* garage = w.runtime().FindPath("/Garage")->GetComponent<GarageManager>();
    ASSERT_NE(garage, nullptr);
    EXPECT_EQ(garage->manager.get(), w.runtime().FindPath("/Menu")->GetComponent<manMenueManager>());
    PrefStore::SetInt(keys::SelectedCar, 1);
    w.Frame();
    EXPECT_TRUE(w.runtime().FindPath("/Car1")->activeSelf());
    EXPECT_EQ(w.runtime().FindPath("/Price")->GetComponent<Text>()->text, "2500");
    garage->SelectColor(0);
    EXPECT_EQ(w.runtime().FindPath("/Car1")->GetComponent<MeshRenderer>()->material.color, Color::red());
}

} // namespace
} // namespace rb::test
