/*
 * Runs the truck shop on two kinds of state: the index i of the truck on view, and the balance and
 * purchases in PrefStore. Stepping swaps the visible model and panel and then moves i, from which
 * Update derives the arrows and the price label each frame. Buying writes to the store, and
 * disablebye brings the buttons and balance text into line with it.
 */
#include "garage/truck_selection.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/store/PrefStore.h"
#include "state/Keys.h"

namespace rb {
namespace {
void Show(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

void truck_selection::Start() {
    ShowTruck(0, true);
    if (ScoreText) ScoreText->text = std::to_string(PrefStore::GetInt(keys::totalScore));
    disablebye();
    click_ = GetComponent<AudioSource>();
}

void truck_selection::ShowTruck(int index, bool on) {
    // Each list has its own bounds check, so a truck without an information panel still shows its
    // model.
    if (index >= 0 && index < static_cast<int>(trucks.size())) Show(trucks[index], on);
    if (index >= 0 && index < static_cast<int>(truckinfo.size())) Show(truckinfo[index], on);
}

void truck_selection::Click() {
    if (!click_) return;
    click_->SetEnabled(true);
    click_->Play();
}

void truck_selection::disablebye() {
    if (ScoreText) ScoreText->text = std::to_string(PrefStore::GetInt(keys::totalScore));
    for (int k = 1; k <= rb::kTrucks; ++k) {
        // Only a stored 1 counts as bought. Other trucks are skipped, so a hidden buy button is
        // never brought back here.
        if (PrefStore::GetInt(keys::Truck(k)) != 1) continue;
        Show(bye[k - 1], false);
        if (k == 1) Show(start1, true);
        if (k == 2) Show(start2, true);
        // Only trucks 1 to 4 have a price tag in the array.
        if (k <= 4) Show(money[k - 1], false);
    }
}

void truck_selection::Update() {
    const int last = static_cast<int>(trucks.size()) - 1;
    Show(btnPre, i != 0);
    Show(btnNext, i != last);
    if (i < 0 || i >= static_cast<int>(kShop.size())) return;
    const TruckRow& row = kShop[i];
    const Ref<Text>* fields[] = {&priz, &priz_1, &priz_2, &priz_3};
    // Truck 3 puts "Price:25000" into priz_2. The comparison avoids rewriting an unchanged label
    // every frame.
    if (Text* label = fields[row.labelField]->get(); label && label->text != row.label)
        label->text = row.label;
}

void truck_selection::nextTruck() {
    // The cast comes before the subtraction: an empty list gives -1 and returns, where an unsigned
    // size would wrap around.
    if (i >= static_cast<int>(trucks.size()) - 1) return;
    Click();
    ShowTruck(i, false);
    ShowTruck(i + 1, true);
    ++i;
}

void truck_selection::preTruck() {
    if (i <= 0) return;
    Click();
    ShowTruck(i, false);
    ShowTruck(i - 1, true);
    --i;
}

void truck_selection::Buy(int k) {
    // Row 0 has price 0 and would pass the balance check, so it is refused here.
    if (k < 1 || k >= static_cast<int>(kShop.size())) return;
    const int price = kShop[k].price;
    const int balance = PrefStore::GetInt(keys::totalScore);
    if (balance < price) return;
    Click();
    PrefStore::SetInt(keys::totalScore, balance - price);
    PrefStore::SetInt(keys::Truck(k), 1);
    // Must follow both writes, since it reads the balance and the purchase back from the store.
    disablebye();
}

void truck_selection::Select(int k) {
    PrefStore::SetInt(keys::truckSelected, k);
}

void truck_selection::Car(int k) {
    Click();
    PrefStore::SetInt(keys::car, k);
}

} // namespace rb
