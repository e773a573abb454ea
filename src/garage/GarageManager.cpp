#include "garage/GarageManager.h"

#include <algorithm>
#include <string>

#include "menus/manMenueManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Graphic.h"

namespace rb {
namespace {

void SetShown(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

void SetLabel(const Ref<Text>& t, std::string_view text) {
    if (t) t->text = text;
}

// Entry i of a scene list, or nullptr when the list has no entry i (or it is empty).
template <class T>
T* At(const std::vector<Ref<T>>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)].get()
                                                               : nullptr;
}

} // namespace

int GarageManager::LastIndex() const {
    return static_cast<int>(Players.size()) - 1;
}

void GarageManager::Show(const std::vector<Ref<GameObject>>& list, int v, bool on) {
    if (GameObject* o = At(list, v)) o->SetActive(on);
}

void GarageManager::ShowVehicle(int v, bool on) {
    Show(Players, v, on);
    Show(PlayerSpecs, v, on);
}

int32_t GarageManager::UnlockValue(int v) {
    return Buyable(v) ? PrefStore::GetInt(keys::UnlockCar(v)) : 0;
}

void GarageManager::Start() {
    if (PrefStore::HasKey(keys::SelectedCar)) {
        const int32_t stored = PrefStore::GetInt(keys::SelectedCar);
        if (stored >= 0 && stored <= LastIndex()) {
            slectedCar = stored;
        } else {
            // Only Select_car and this default write the key, so a value past the list comes
            // from an edited store or a scene with fewer vehicles; the choice is left stored as
            // it is, the garage just opens on the first vehicle.
            Debug::LogError("stored \"" + std::string(keys::SelectedCar) + "\" = " + std::to_string(stored) +
                            " is outside the garage's Players (" + std::to_string(Players.size()) +
                            " entries); showing vehicle 0");
            slectedCar = 0;
        }
    } else {
        slectedCar = 0;
        PrefStore::SetInt(keys::SelectedCar, 0);
    }
    // The other models and panels start hidden in the scene; the overlay keeps what the scene gave it.
    ShowVehicle(slectedCar, true);
    check_carlock();
    for (int v = 0; v < kVehicles; ++v)
        WearPaint(v, At(CarMaterials, v));
}

void GarageManager::WearPaint(int v, MeshRenderer* body) {
    if (!body || v < 0 || v >= kVehicles) return;
    if (const auto& paint = paints[static_cast<std::size_t>(v)]) body->material.color = *paint;
}

void GarageManager::ResetClassValues() {
    paints.fill(std::nullopt);
    lent = -1;
}

std::optional<int> GarageManager::TakeLent() {
    const int v = lent;
    lent = -1;
    if (v < 0 || v >= kVehicles) return std::nullopt;
    return v;
}

Routine GarageManager::HideNotice(uint32_t shown) {
    co_await Wait(kNoticeSeconds);
    if (shown == noticesShown_) SetShown(notEnoughCoins, false);
}

void GarageManager::check_carlock() {
    const int v = slectedCar;
    // A notice about the vehicle left behind, or about one just bought, is stale.
    SetShown(notEnoughCoins, false);
    if (v == 0) {
        SetShown(Select_btn, true);
        SetShown(Buy_btn, false);
        SetLabel(price, "");
    } else if (Buyable(v) && UnlockValue(v) == 1) {
        SetShown(Select_btn, true);
        SetShown(Buy_btn, false);
        Show(playerscarbutton, v, false);
        SetLabel(price, "");
    } else if (Buyable(v)) {
        SetShown(Select_btn, false);
        SetShown(Buy_btn, true);
        SetLabel(price, kPrices[static_cast<std::size_t>(v)].label);
    }
}

void GarageManager::NextCar() {
    if (slectedCar < LastIndex()) {
        ShowVehicle(slectedCar, false);
        Show(playerscarbutton, slectedCar, false);
        ++slectedCar;
        ShowVehicle(slectedCar, true);
        if (UnlockValue(slectedCar) == 0) Show(playerscarbutton, slectedCar, true);
    } else {
        Show(playerscarbutton, slectedCar, false);
        ShowVehicle(slectedCar, false);
        slectedCar = 0;
        // Vehicle 0 is always owned, yet its overlay comes up whenever browsing reaches it.
        ShowVehicle(0, true);
        Show(playerscarbutton, 0, true);
    }
    check_carlock();
}

void GarageManager::PreviousCar() {
    ShowVehicle(slectedCar, false);
    Show(playerscarbutton, slectedCar, false);
    if (slectedCar == 0) {
        // A garage without vehicles stays at 0, so Select_car never stores -1.
        slectedCar = std::max(LastIndex(), 0);
        ShowVehicle(slectedCar, true);
        Show(playerscarbutton, slectedCar, true);
    } else {
        --slectedCar;
        ShowVehicle(slectedCar, true);
        if (UnlockValue(slectedCar) == 0) Show(playerscarbutton, slectedCar, true);
    }
    check_carlock();
}

void GarageManager::Click_buy() {
    const int v = slectedCar;
    if (Buyable(v)) {
        const int32_t balance = PrefStore::GetInt(keys::coins);
        const int32_t charge = kPrices[static_cast<std::size_t>(v)].charge;
        // Ownership is not tested: the Buy button of an owned vehicle is hidden. The balance is
        // at least the (positive) charge, so the difference cannot leave the 32-bit range.
        if (balance >= charge) {
            const int32_t left = balance - charge;
            PrefStore::SetInt(keys::coins, left);
            PrefStore::SetInt(keys::UnlockCar(v), 1);
            SetLabel(coins, std::to_string(left));
            check_carlock();
        } else if (notEnoughCoins) {
            notEnoughCoins->SetActive(true);
            StartRoutine(HideNotice(++noticesShown_));
        }
    }
    if (manager) manager->UpdateCoins();
}

void GarageManager::SelectColor(int ColorNumber) {
    Debug::Log(std::to_string(ColorNumber));
    const Image* swatch = At(AllColors, ColorNumber);
    if (!swatch) {
        Debug::LogError("SelectColor(" + std::to_string(ColorNumber) + "): AllColors has no swatch " +
                        std::to_string(ColorNumber) + " (" + std::to_string(AllColors.size()) + " entries)");
        return;
    }
    // Not stored: kept for the run only (see `paints`).
    if (MeshRenderer* body = At(CarMaterials, slectedCar)) body->material.color = swatch->color;
    if (slectedCar >= 0 && slectedCar < kVehicles)
        paints[static_cast<std::size_t>(slectedCar)] = swatch->color;
}

void GarageManager::Select_car() {
    PrefStore::SetInt(keys::SelectedCar, slectedCar);
    lent = -1;
}

} // namespace rb
