#include "garage/GarageManager.h"
#include "menus/manMenueManager.h"
#include "platform/core/Reflect.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Graphic.h"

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
        .Op("NextCar", &G::NextCar)
        .Op("PreviousCar", &G::PreviousCar)
        .Op("check_carlock", &G::check_carlock)
        .Op("Click_buy", &G::Click_buy)
        .Op("SelectColor", &G::SelectColor)
        .Op("Select_car", &G::Select_car);
}

} // namespace rb
