#pragma once
// The truck shop of the stage menu: trucks shown one at a time with previous and next buttons
// (no wrap-around), bought with the stage menu's own balance "totalScore" and chosen with select
// buttons. The buy, select and car handlers (`btnBuy1`.. `btnBuy5`, `select1`.. `select5`,
// `Car_1`.. `Car_5`) are three operations taking the truck number, registered once per number;
// prices and labels are the table kShop below.
//
// Lifetime: one per stage-menu scene.
#include <array>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"

namespace rb {

class AudioSource;
class GameObject;

class truck_selection : public Component {
public:
    std::vector<Ref<GameObject>> trucks;    // one model per index; its length is the truck count
    std::vector<Ref<GameObject>> truckinfo; // the information panel of each truck
    std::array<Ref<GameObject>, 6> bye;     // buy buttons `bye1`.. `bye6` of trucks 1..6
    Ref<GameObject> start1, start2;         // shown once trucks 1 and 2 are bought
    int i = 0;                              // the truck shown
    Ref<GameObject> btnNext, btnPre;
    Ref<Text> ScoreText;
    Ref<Text> priz, priz_1, priz_2, priz_3;
    std::array<Ref<GameObject>, 4> money; // price tags `money`, `money_1`.. `money_3` of trucks 1..4

    // What the shop knows of truck k (index k): the label shown while it is on the turntable and
    // the field it goes into, and what a buy needs and takes (0: not for sale).
    struct TruckRow {
        std::string_view label;
        int labelField; // 0 `priz`, 1 `priz_1`, 2 `priz_2`, 3 `priz_3`
        int price;
    };
    // The label says what the buy takes.
    static constexpr std::array<TruckRow, 6> kShop = {{{" ", 0, 0},
                                                       {"Price:1000", 0, 1000},
                                                       {"Price:5000", 1, 5000},
                                                       {"Price:25000", 2, 25000},
                                                       {"Price:30000", 3, 30000},
                                                       {"Price:50000", 0, 50000}}};

    void Start() override;
    void Update() override;

    void nextTruck();
    void preTruck();
    void disablebye();
    // `btnBuy<k>`, k = 1..5.
    void Buy(int k);
    // `select<k>`: stores "truckSelected" = k (no click).
    void Select(int k);
    // `Car_<k>`: click, stores "car" = k.
    void Car(int k);

private:
    void Click();
    void ShowTruck(int index, bool on);
    Ref<AudioSource> click_;
};

} // namespace rb
