#pragma once
// The timed loading bar shared by the splash's bar and the three bars of the stage menu and its
// stages. It does not follow real loading: while enabled it fills from 0 to 1 over `loadingTime`
// seconds of game time (so it stands still while the game is paused), writes a debug line as it
// passes its marks, and does its action on every frame while full, until the scene change it
// asked for takes effect. The bars differ only in their marks and their action (the subclasses).
//
// Lifetime: one per scene object; the action's scene load replaces it.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"

namespace rb {

class LoadingBar : public Component {
public:
    float loadingTime = 1.0f; // seconds to fill from 0 to 1
    Ref<Slider> loadingBar;   // range 0..1
    Ref<Text> percent;        // "0%" format: value x 100, rounded, then "%"
    bool ads = false;         // the first mark was passed
    bool ads_1 = false;       // the second mark was passed (bars that have one)

    void Start() override;
    void Update() override;

    // The read-out for a bar value: whole percent, halves away from zero ("0.5%" reads "1%").
    static void WritePercent(Text& label, float value);

protected:
    struct Marks {
        float first;           // `ads` is set once the value exceeds this
        float second;          // `ads_1` likewise; above 1 for a bar without a second mark
        std::string_view line; // the debug line written at each mark
    };
    explicit LoadingBar(Marks marks) : marks_(marks) {}
    virtual void WhenFull() = 0;

private:
    Marks marks_;
};

} // namespace rb
