// The runtime's list of moved transforms: what counts as a move, order and once-only listing,
// rounds, and transforms destroyed while followed. A bare runtime: no physics world restarts the
// list behind the test's back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace rb::test {
namespace {

// Each row runs twice, with turns followed and without, so eight rows give sixteen passes, each on
// its own runtime. Following starts only once the object has its parent, which leaves the row's
// change as the one thing that can list it.
TEST(TransformMovesTest, OwnChangesAreMovesAndTurnsOnlyWhenFollowed) {
    // The change functions capture nothing, so whatever they may touch reaches them through these
    // references, bound again in each pass.
    struct Pieces {
        Transform& t; // followed, under parent
        Transform& parent;
        Transform& other;
    };
    struct Row {
        const char* what;
        bool moveWithTurns;    // listed when followed with turnsToo
        bool moveWithoutTurns; // listed when followed without
        void (*change)(Pieces& p);
    };
    const Row rows[] = {
        {"nothing", false, false, [](Pieces&) {}},
        {"local position", true, true,
         [](Pieces& p) {
             p.t.SetLocalPosition({1, 2, 3});
         }},
        {"world position", true, true,
         [](Pieces& p) {
             p.t.Translate({0, 1, 0});
         }},
        {"local scale", true, true,
         [](Pieces& p) {
             p.t.SetLocalScale({2, 2, 2});
         }},
        {"local rotation", true, false,
         [](Pieces& p) {
             p.t.Rotate(Vector3{0, 30, 0});
         }},
        {"world rotation", true, false,
         [](Pieces& p) {
             p.t.SetRotation(Quaternion::Euler({10, 0, 0}));
         }},
        {"new parent", true, true, [](Pieces& p) { p.t.SetParent(&p.other, false); }},
        {"parent moved", false, false,
         [](Pieces& p) {
             // This shifts the child's world position by 5 along x while its local values stay the
             // same, and the child is not listed. Whoever needs world poses has to follow the
             // ancestors as well.
             p.parent.SetLocalPosition({5, 0, 0});
         }},
    };
    for (const Row& r : rows) {
        for (const bool turnsToo : {true, false}) {
            SCOPED_TRACE(std::string(r.what) + (turnsToo ? ", turns followed" : ", turns not followed"));
            Runtime runtime;
            TransformMoves& moves = runtime.transformMoves();
            GameObject* parent = GameObject::Create("Parent");
            GameObject* other = GameObject::Create("Other");
            GameObject* o = GameObject::Create("O", &parent->transform());
            const uint32_t n = moves.Follow(o->transform(), turnsToo);
            Pieces pieces{o->transform(), parent->transform(), other->transform()};
            r.change(pieces);
            const bool listed = turnsToo ? r.moveWithTurns : r.moveWithoutTurns;
            // Comparing the whole list also catches a duplicate or a stray number. For the local
            // rotation row it must be {n} with turns followed and empty without.
            EXPECT_EQ(moves.moved(), listed ? std::vector<uint32_t>{n} : std::vector<uint32_t>{});
        }
    }
}

TEST(TransformMovesTest, EachMovedOnceInTheOrderOfItsFirstChangeUntilCleared) {
    Runtime runtime;
    TransformMoves& moves = runtime.transformMoves();
    Transform& a = GameObject::Create("A")->transform();
    Transform& b = GameObject::Create("B")->transform();
    Transform& c = GameObject::Create("C")->transform();
    Transform& unfollowed = GameObject::Create("D")->transform();
    // Declarators are evaluated left to right, so a, b and c get 0, 1 and 2 in that order.
    const uint32_t na = moves.Follow(a), nb = moves.Follow(b), nc = moves.Follow(c);
    EXPECT_EQ(std::vector<uint32_t>({na, nb, nc}), std::vector<uint32_t>({0, 1, 2}));
    EXPECT_EQ(moves.Follow(b, false), nb) << "followed again: the same number";
    EXPECT_EQ(moves.followedCount(), 3u);
    // The list grows as [2], then [2, 0]. The second change of c adds nothing, nor does the
    // unfollowed transform; b's scale makes it [2, 0, 1], and a's later move leaves it so.
    c.SetLocalPosition({1, 0, 0});
    a.SetLocalPosition({1, 0, 0});
    c.SetLocalPosition({2, 0, 0});
    unfollowed.SetLocalPosition({1, 0, 0});
    b.SetLocalScale({3, 3, 3});
    a.Translate({0, 1, 0});
    EXPECT_EQ(moves.moved(), std::vector<uint32_t>({nc, na, nb}));
    EXPECT_EQ(moves.followed(nc), &c);
    // Clearing empties the list but keeps the follows and their numbers, so b is listed again
    // below without another Follow.
    moves.Clear();
    EXPECT_TRUE(moves.moved().empty());
    b.SetLocalPosition({0, 0, 1});
    b.SetLocalPosition({0, 0, 2});
    EXPECT_EQ(moves.moved(), std::vector<uint32_t>({nb})) << "listed again after the clear";
}

TEST(TransformMovesTest, ARestartEndsEveryFollowAndNumbersAfresh) {
    Runtime runtime;
    TransformMoves& moves = runtime.transformMoves();
    Transform& a = GameObject::Create("A")->transform();
    Transform& b = GameObject::Create("B")->transform();
    moves.Follow(a);
    a.SetLocalPosition({1, 0, 0});
    // A number has meaning only within its round: 0 stands for a before the restart and for b
    // after it. The test asks only that the two rounds differ, not that one is greater.
    const uint64_t before = moves.round();
    const uint64_t after = moves.Restart();
    EXPECT_NE(after, before);
    EXPECT_EQ(moves.round(), after);
    // The move of a was still listed at the restart, so pending moves are dropped along with the
    // follows.
    EXPECT_TRUE(moves.moved().empty());
    EXPECT_FALSE(moves.following(a));
    EXPECT_EQ(moves.followedCount(), 0u);
    a.SetLocalPosition({2, 0, 0});
    EXPECT_TRUE(moves.moved().empty()) << "no longer followed";
    EXPECT_EQ(moves.Follow(b), 0u);
    b.SetLocalPosition({2, 0, 0});
    EXPECT_EQ(moves.moved(), std::vector<uint32_t>({0}));
}

// A transform destroyed after moving leaves the list at once, beside others that stay, and so do
// the children destroyed with it; its number then maps to nothing.
TEST(TransformMovesTest, DestroyedTransformsLeaveTheMoves) {
    Runtime runtime;
    TransformMoves& moves = runtime.transformMoves();
    GameObject* a = GameObject::Create("A");
    GameObject* child = GameObject::Create("Child", &a->transform());
    GameObject* b = GameObject::Create("B");
    const uint32_t na = moves.Follow(a->transform());
    const uint32_t nchild = moves.Follow(child->transform());
    const uint32_t nb = moves.Follow(b->transform());
    // Changing the child, then b, then a makes the list [1, 2, 0], which puts the surviving entry
    // between the two that must leave.
    child->transform().SetLocalPosition({0, 1, 0});
    b->transform().SetLocalPosition({0, 1, 0});
    a->transform().SetLocalPosition({0, 1, 0});
    Destroy(a);
    runtime.Frame(0.02f); // destroys at the end of the frame
    EXPECT_EQ(moves.moved(), std::vector<uint32_t>({nb}));
    // Lookups go by number from here on, because a and child point to destroyed objects once the
    // frame has run.
    EXPECT_EQ(moves.followed(na), nullptr);
    EXPECT_EQ(moves.followed(nchild), nullptr);
    EXPECT_EQ(moves.followed(nb), &b->transform());
    moves.Clear();
    // The survivor keeps number 2 although 0 and 1 are now vacant; numbers are not closed up when
    // a transform goes, so those held elsewhere stay valid.
    b->transform().SetLocalPosition({0, 2, 0});
    EXPECT_EQ(moves.moved(), std::vector<uint32_t>({nb}));
    // Followed and listed when the runtime ends: its objects go first, then the list.
}

} // namespace
} // namespace rb::test
