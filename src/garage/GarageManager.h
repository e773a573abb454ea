#pragma once
// The vehicle list inside the main menu's garage panel. Six vehicles are shown one at a time;
// Next and Previous step through them (both wrap around), vehicles 1..5 are bought with coins,
// the shown one is painted from a row of colour swatches, and Select stores it as "SelectedCar"
// for the vehicle spawn of the level scenes.
//
// Lifetime: one per menu scene. `slectedCar` starts at the stored choice each time the scene
// loads; ownership and the choice live in the store. The paint is not stored: it lives in the
// class-wide `paints` for the run, as a shared body material would, so the bike ridden in a
// level wears the paint it was given here and the garage shows it again on return; a new run
// starts with the scene's colours.
//
// Scene data is not trusted to match the six vehicles: a list shorter than the vehicle count, a
// missing reference, a swatch number past the swatches or a hand-edited "SelectedCar" skips the
// step that needs it (with an error line where noted) instead of indexing past a list.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "state/Keys.h"

namespace rb {

class GameObject;
class Image;
class MeshRenderer;
class Text;
class TypeRegistry;
class manMenueManager;

class GarageManager : public Component {
public:
    std::vector<Ref<GameObject>> Players; // one model per vehicle; its length is the vehicle count
    std::vector<Ref<GameObject>>
        PlayerSpecs;    // the stats panel of each vehicle (top speed, acceleration, ...)
    int slectedCar = 0; // index of the vehicle now shown
    // The body of each vehicle. Each renderer owns its material, so painting one leaves the
    // others alone.
    std::vector<Ref<MeshRenderer>> CarMaterials;
    std::vector<Ref<Image>> AllColors;             // the swatches; a swatch's colour is the paint
    std::vector<Ref<GameObject>> playerscarbutton; // overlay of each vehicle, up while it is not owned
    Ref<GameObject> Select_btn;
    Ref<GameObject> Buy_btn;
    Ref<Text> price; // price label of the shown vehicle
    Ref<Text> coins; // the garage's own coin display, written after a buy
    Ref<manMenueManager> manager;
    // Shown for kNoticeSeconds after Buy is pressed with too few coins (optional): the press
    // changes nothing else, and without it the player would see nothing happen.
    Ref<GameObject> notEnoughCoins;
    static constexpr float kNoticeSeconds = 2.0f;

    // Class-wide: the paint each vehicle was last given in this run, or none.
    static inline std::array<std::optional<Color>, kVehicles> paints{};
    // Class-wide: the vehicle a watched try-once video lent for one ride, or -1. The next level
    // start rides it instead of the stored choice and gives it back (TakeLent), so the ride after
    // is on the choice again; a vehicle chosen in the garage meanwhile ends the loan. Not stored:
    // a loan not used in this run is gone.
    static inline int lent = -1;
    static std::optional<int> TakeLent();
    // Puts vehicle v's paint of this run, if it has one, on `body` (a null body or an index
    // past the vehicles: nothing).
    static void WearPaint(int v, MeshRenderer* body);
    static void ResetClassValues();

    // What each vehicle costs. `label` is what the price label reads, `charge` the coins a buy
    // needs and takes: the same figure, so a player saving up reads what he will pay.
    struct Price {
        std::string_view label;
        int32_t charge; // 0: cannot be bought
    };
    static constexpr std::array<Price, kVehicles> kPrices{{
        {"", 0},
        {"2500", 2500},
        {"5000", 5000},
        {"3500", 3500},
        {"4500", 4500},
        {"5500", 5500},
    }};

    void Start() override;

    void NextCar();
    void PreviousCar();
    void check_carlock();
    void Click_buy();
    void SelectColor(int ColorNumber);
    void Select_car();

private:
    Routine HideNotice(uint32_t shown);
    int LastIndex() const;
    // Shows or hides entry v of a list; an index the list does not hold is skipped.
    static void Show(const std::vector<Ref<GameObject>>& list, int v, bool on);
    void ShowVehicle(int v, bool on); // its model and stats panel
    // The stored unlock value of vehicle v: 1 once bought. Vehicle 0 and any index past the
    // six have no key and read 0, as an absent key does.
    static int32_t UnlockValue(int v);
    static bool Buyable(int v) { return v >= 1 && v < kVehicles; }

    uint32_t noticesShown_ = 0; // the latest press shown hides it, not an earlier one's timer
};

void RegisterGarageTypes(TypeRegistry& registry);

} // namespace rb
