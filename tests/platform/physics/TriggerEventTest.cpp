// A trigger volume wired to operations: only the named tag fires it, once unless told otherwise.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/ObjectSwitch.h"
#include "platform/core/Reflection.h"
#include "platform/physics/TriggerEvent.h"
#include "support/World.h"

namespace rb::test {
namespace {

// Both modes run the same sequence in a fresh world. The volume's own tag filter is never set
// here, so the test relies on its default matching "Player".
TEST(TriggerEventTest, TheTaggedBodyFiresItsBindingsOnceOrEveryTime) {
    for (bool once : {true, false}) {
        World w;
        GameObject* panel = w.Create("Panel");
        auto* toggle = panel->AddComponent<ObjectSwitch>();
        GameObject* player = w.Create("Truck");
        player->SetTag("Player");
        GameObject* crate = w.Create("Crate");
        auto* volume = w.Create("Finish")->AddComponent<TriggerEvent>();
        volume->once = once;
        Binding show;
        show.target = panel;
        show.type = toggle->type();
        show.op = show.type->FindOp("Show");
        show.operation = "Show";
        volume->onEnter.push_back(show);

        // Show makes the panel active, so hiding it first is what makes a firing visible. The
        // crate goes in first, which also shows that a rejected body does not use up the single
        // firing.
        panel->SetActive(false);
        volume->OnTriggerEnter(*crate);
        EXPECT_FALSE(panel->activeSelf()) << "an untagged body";
        volume->OnTriggerEnter(*player);
        EXPECT_TRUE(panel->activeSelf());
        panel->SetActive(false);
        volume->OnTriggerEnter(*player);
        // On the second entry, once = true leaves the panel hidden (false == !true), while once =
        // false shows it again.
        EXPECT_EQ(panel->activeSelf(), !once) << (once ? "a finish fires once" : "a pit fires every time");
    }
}

} // namespace
} // namespace rb::test
