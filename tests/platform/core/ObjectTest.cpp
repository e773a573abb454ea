// Objects, handles, finding, messages and the transform hierarchy.
#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "support/TestTypes.h"
#include "support/World.h"

namespace rb::test {
namespace {

// Compares component by component with an absolute tolerance, since rotations leave tiny rounding
// errors where the exact result is 0. A failure is reported at the line in here, not at the
// caller's.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(RefTest, EmptyAfterDestroyAndAfterSceneLoad) {
    World w([](Scene& s) { s.CreateObject("A")->AddComponent<Probe>(); });
    int next = w.AddScene("Next", [](Scene& s) { s.CreateObject("A"); });
    Ref<GameObject> a(GameObject::Find("A"));
    Ref<Probe> p(a->GetComponent<Probe>());
    Ref<GameObject> empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(a && p);
    // The load is requested by index and its effect checked after a frame, so the test does not
    // depend on whether LoadScene acts at once.
    SceneManager::LoadScene(next);
    w.Frame();
    EXPECT_FALSE(a) << "same name in the new scene, but another object";
    EXPECT_FALSE(p);
    EXPECT_NE(GameObject::Find("A"), nullptr);

    // A slot reused by a new object does not revive an old handle.
    GameObject* b = w.Create("B");
    Ref<GameObject> rb(b);
    Destroy(b);
    w.Frame();
    // Ten new objects give the freed slot a chance to be taken again; without them the old handle
    // would be tried against a slot that nothing had reused.
    for (int i = 0; i < 10; ++i)
        w.Create("C" + std::to_string(i));
    EXPECT_FALSE(rb);
}

// Two objects share the tag, but at each tag lookup at most one of them is active, so no
// expectation depends on the order of the search.
TEST(FindTest, ByNameAndTagActiveOnly) {
    World w;
    auto* a = w.Create("Bike");
    a->SetTag("Player");
    auto* hidden = w.Create("Hidden");
    hidden->SetTag("Player");
    auto* parent = w.Create("Parent");
    auto* child = w.Create("Kid", parent);
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::Find("Bike"), a);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(GameObject::Find("Kid"), child);
    EXPECT_EQ(GameObject::Find("Parent/Kid"), child);
    // The child's own flag is left alone here, so the null result below comes from the parent's
    // state.
    parent->SetActive(false);
    EXPECT_EQ(GameObject::Find("Kid"), nullptr) << "inactive in the hierarchy";
    EXPECT_EQ(GameObject::FindWithTag("Player"), a);
    a->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    hidden->SetActive(true);
    EXPECT_EQ(GameObject::FindWithTag("Player"), hidden);
    EXPECT_TRUE(hidden->CompareTag("Player"));
    EXPECT_FALSE(hidden->CompareTag("player")) << "tags compare exactly";
}

TEST(HierarchyTest, ChildrenByIndexAndComponentsByType) {
    World w;
    auto* root = w.Create("Root");
    auto* c0 = w.Create("C0", root);
    auto* c1 = w.Create("C1", root);
    EXPECT_EQ(root->transform().childCount(), 2);
    EXPECT_EQ(&root->transform().GetChild(0)->gameObject(), c0);
    EXPECT_EQ(&root->transform().GetChild(1)->gameObject(), c1);
    // With two children the valid indices are 0 and 1; one past the end and a negative index both
    // give null.
    EXPECT_EQ(root->transform().GetChild(2), nullptr);
    EXPECT_EQ(root->transform().GetChild(-1), nullptr);
    auto* probe = c1->AddComponent<Probe>();
    EXPECT_EQ(c1->GetComponent<Probe>(), probe);
    EXPECT_EQ(c1->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), probe);
    EXPECT_EQ(c1->GetComponent("Probe"), probe);
    c1->transform().SetParent(nullptr);
    EXPECT_EQ(root->transform().childCount(), 1);
}

TEST(MessageTest, SendMessageReachesEveryComponentWithTheOperation) {
    World w;
    auto* o = w.Create("Cam");
    auto* a = o->AddComponent<Probe>();
    auto* b = o->AddComponent<Probe>();
    o->AddComponent<Recorder>(); // has no such operation: skipped silently
    Debug::Clear();
    // The result counts the components that ran the operation: 2 of the 3 on this object.
    EXPECT_EQ(o->SendMessage("Increment"), 2);
    EXPECT_EQ(a->count, 1);
    EXPECT_EQ(b->count, 1);
    EXPECT_EQ(o->SendMessage("Add", Arg::Int(5)), 2);
    EXPECT_EQ(a->count, 6);
    EXPECT_EQ(o->SendMessage("Nothing"), 0);
    EXPECT_TRUE(Debug::Lines().empty());
}

TEST(TransformTest, WorldAndLocalThroughParents) {
    World w;
    auto* p = w.Create("P");
    auto* c = w.Create("C", p);
    p->transform().SetLocalPosition({10, 0, 0});
    p->transform().SetLocalEulerAngles({0, 90, 0});
    p->transform().SetLocalScale({2, 2, 2});
    // The parent's scale and rotation apply before its position: (0, 0, 1) is doubled to (0, 0,
    // 2), turned to (2, 0, 0) and moved by 10 to (12, 0, 0). The forward vector takes the rotation
    // alone and keeps length 1.
    c->transform().SetLocalPosition({0, 0, 1});
    // Parent turned right by 90 degrees: the child's forward offset points along +x, doubled.
    ExpectNear(c->transform().position(), {12, 0, 0});
    ExpectNear(c->transform().forward(), {1, 0, 0});
    c->transform().SetPosition({10, 5, 0});
    // Setting a world position runs the same steps backwards: (10, 5, 0) less the parent's (10, 0,
    // 0) is (0, 5, 0), which a turn about y leaves alone, and halving gives 2.5.
    ExpectNear(c->transform().localPosition(), {0, 2.5f, 0});
    ExpectNear(p->transform().InverseTransformPoint(c->transform().position()),
               c->transform().localPosition());

    // Re-parenting keeps the world pose by default.
    auto* q = w.Create("Q");
    q->transform().SetLocalPosition({0, 0, -3});
    Vector3 before = c->transform().position();
    // The local position has to change for the world one to stay: under a parent that was merely
    // moved to z = -3, world (10, 5, 0) becomes local (10, 5, 3).
    c->transform().SetParent(&q->transform());
    ExpectNear(c->transform().position(), before);
}

TEST(TransformTest, RotateAboutOwnWorldAxesAndAPoint) {
    World w;
    auto* o = w.Create("O");
    o->transform().SetLocalEulerAngles({0, 90, 0});
    o->transform().Rotate({90, 0, 0}, Space::Self); // pitch about its own right axis (world -z)
    ExpectNear(o->transform().forward(), {0, -1, 0});
    auto* g = w.Create("G");
    g->transform().SetLocalEulerAngles({0, 90, 0});
    // The space matters here: after the yaw, forward is world +x, which a roll about world z lifts
    // to +y. The same roll about the object's own z would leave forward at +x.
    g->transform().Rotate({0, 0, 90}, Space::World); // roll about world z
    ExpectNear(g->transform().forward(), {0, 1, 0});
    auto* m = w.Create("M");
    m->transform().SetPosition({1, 0, 0});
    m->transform().RotateAround({0, 0, 0}, Vector3::up(), 90);
    ExpectNear(m->transform().position(), {0, 0, -1});
    // RotateAround turns the object as well as moving it, so a heading that began at 0 is now 90.
    Vector3 e = m->transform().eulerAngles();
    EXPECT_NEAR(e.y, 90, 1e-3);
}

} // namespace
} // namespace rb::test

#include "platform/core/Binding.h"
#include "platform/core/Reflect.h"

namespace rb::test {
namespace {

// A value event passes its value converted to what the bound operation takes.
TEST(BindingTest, EventValuesConvertToTheOperationsArgument) {
    World w;
    auto* p = w.Create("T")->AddComponent<Probe>();
    const TypeInfo* probe = TypeRegistry::Get().Find("Probe");
    // Builds a binding by hand, with both the operation's name and the entry looked up from it,
    // and with no fixed argument, so Invoke has to use the event's value.
    auto bind = [&](const char* op) {
        Binding b;
        b.target = &p->gameObject();
        b.type = probe;
        b.op = probe->FindOp(op);
        b.operation = op;
        return b;
    };
    bind("SetSpeed").Invoke(0.25f);
    EXPECT_FLOAT_EQ(p->speed, 0.25f);
    bind("Add").Invoke(1e20f); // saturates instead of overflowing
    EXPECT_EQ(p->lastArg, INT32_MAX);
    bind("SetLabel").Invoke(Arg::String("typed"));
    EXPECT_EQ(p->lastText, "typed");
    Debug::Clear();
    p->lastArg = 0;
    bind("Add").Invoke(Arg::String("7"));
    EXPECT_EQ(p->lastArg, 0) << "text never goes to a number operation";
    EXPECT_EQ(Debug::Lines().size(), 1u);
    Binding fixed = bind("Add");
    fixed.arg = Arg::Int(3);
    fixed.hasArg = true;
    // Add also adds to count, which the saturated call above left at the int maximum; 3 more on
    // top of that would overflow.
    p->count = 0;
    fixed.Invoke(99.0f);
    EXPECT_EQ(p->lastArg, 3) << "a fixed argument wins over the event's value";
}

} // namespace
} // namespace rb::test
