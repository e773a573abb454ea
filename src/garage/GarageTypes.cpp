/*
 * Makes the garage and the truck shop reachable by name through the type registry: fields,
 * operations and a reset of the garage's class-wide values. The names are strings written apart
 * from the members, so renaming a member leaves its registered name unchanged. The shop keeps some
 * references in arrays and takes a truck number in its handlers, so loops build those numbered
 * names.
 */
#include <string>

#include "garage/GarageManager.h"
#include "garage/truck_selection.h"
#include "menus/manMenueManager.h"
#include "platform/core/Reflect.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Graphic.h"
#include "state/Keys.h"
#include "state/RunValues.h"

namespace rb {

void RegisterGarageTypes(TypeRegistry& r) {
    using G = GarageManager;
    reflect::Component<GarageManager>(r, "GarageManager")
        .Field("Players", &G::Players)
        .Field("PlayerSpecs", &G::PlayerSpecs)
        .Field("slectedCar", &G::slectedCar)
        .Field("CarMaterials", &G::CarMaterials)
        .Field("AllColors", &G::AllColors)
        .Field("playerscarbutton", &G::playerscarbutton)
        .Field("Select_btn", &G::Select_btn)
        .Field("Buy_btn", &G::Buy_btn)
        .Field("price", &G::price)
        .Field("coins", &G::coins)
        .Field("manager", &G::manager)
        .Field("notEnoughCoins", &G::notEnoughCoins)
        .Op("NextCar", &G::NextCar)
        .Op("PreviousCar", &G::PreviousCar)
        .Op("check_carlock", &G::check_carlock)
        .Op("Click_buy", &G::Click_buy)
        .Op("SelectColor", &G::SelectColor)
        .Op("Select_car", &G::Select_car);
    // paints and lent are static and outlive each GarageManager, so a new instance does not clear
    // them; this function does.
    RegisterRunValueReset(&G::ResetClassValues);

    using T = truck_selection;
    auto shop = reflect::Component<truck_selection>(r, "truck_selection");
    shop.Field("trucks", &T::trucks).Field("truckinfo", &T::truckinfo);
    // Names count from 1 and the array from 0: "bye1" reads and writes bye[0]. The index is
    // unchecked, so kTrucks must not exceed the array's six entries. The lambdas copy k because
    // they outlive the loop.
    for (int k = 1; k <= kTrucks; ++k)
        shop.Property<Ref<GameObject>>(
            "bye" + std::to_string(k), [k](const T& s) { return s.bye[k - 1]; },
            [k](T& s, const Ref<GameObject>& v) { s.bye[k - 1] = v; });
    shop.Field("start1", &T::start1)
        .Field("start2", &T::start2)
        .Field("i", &T::i)
        .Field("btnNext", &T::btnNext)
        .Field("btnPre", &T::btnPre)
        .Field("ScoreText", &T::ScoreText)
        .Field("priz", &T::priz)
        .Field("priz_1", &T::priz_1)
        .Field("priz_2", &T::priz_2)
        .Field("priz_3", &T::priz_3);
    // The first name has no number, so "money_1" is money[1], the tag of truck 2.
    const char* tags[] = {"money", "money_1", "money_2", "money_3"};
    for (int k = 0; k < 4; ++k)
        shop.Property<Ref<GameObject>>(
            tags[k], [k](const T& s) { return s.money[k]; },
            [k](T& s, const Ref<GameObject>& v) { s.money[k] = v; });
    shop.Op("nextTruck", &T::nextTruck).Op("preTruck", &T::preTruck).Op("disablebye", &T::disablebye);
    // Stops at 5, the last row of kShop; "btnBuy3" runs Buy(3).
    for (int k = 1; k <= 5; ++k) {
        shop.Op("btnBuy" + std::to_string(k), &T::Buy, k);
        shop.Op("select" + std::to_string(k), &T::Select, k);
        shop.Op("Car_" + std::to_string(k), &T::Car, k);
    }
}

} // namespace rb
