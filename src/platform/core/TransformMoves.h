#pragma once
// The transforms that moved since a mirror last looked. A system that mirrors transforms (the
// physics world's static pieces) would otherwise read every transform it mirrors at every step to
// find the few that moved; instead it follows them here, and at each of its steps reads the moves
// and clears them, as a broadphase drains the proxies moved since its last update. The runtime
// owns one (Runtime::transformMoves); a transform finds it through the live runtime.
//
// Following goes by rounds: Restart ends every earlier follow and begins a new round, whose number
// is never used again in this process. A mirror keeps the round it listed its transforms in and,
// finding round() changed (another mirror restarted), follows them again. Within a round each
// followed transform has a number, 0, 1, 2... in the order it was first followed, for the mirror
// to index its own tables with.
//
// Lifetimes: a followed transform that is destroyed leaves the moves at once and its number maps
// to nullptr from then on, so the list never holds a transform that has gone. The runtime's list
// outlives every transform of its scenes; when it goes, whatever it still follows is let go.
// Noting a move allocates nothing: room for every followed transform is made as it is followed.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rb {

class Transform;

class TransformMoves {
public:
    TransformMoves() : round_(++rounds_) {}
    ~TransformMoves();
    TransformMoves(const TransformMoves&) = delete;
    TransformMoves& operator=(const TransformMoves&) = delete;

    // Ends every follow and empties the moves; returns the new round.
    uint64_t Restart();
    uint64_t round() const { return round_; }

    // Follows t in this round and returns its number; a transform already followed keeps its
    // number and takes the new turnsToo. With turnsToo false a change of t's local rotation alone
    // is not a move (a ball spinning about its centre stays where it is); a change of its local
    // position or scale, or of its parent, always is. A transform's moves are its own changes:
    // a mirror that cares about a parent's moves follows the parent too.
    uint32_t Follow(const Transform& t, bool turnsToo = true);
    bool following(const Transform& t) const;
    // Only while following(t).
    uint32_t numberOf(const Transform& t) const;
    std::size_t followedCount() const { return followed_.size(); }
    // The followed transform of number n, or nullptr once it has been destroyed.
    const Transform* followed(uint32_t n) const { return followed_[n]; }

    // The numbers of the followed transforms changed since the last Clear (or Restart), each
    // once, in the order of their first change.
    const std::vector<uint32_t>& moved() const { return moved_; }
    void Clear();

private:
    friend class Transform;
    void Note(const Transform& t);   // t changed and is not listed yet
    void Forget(const Transform& t); // t, followed, is being destroyed

    static inline uint64_t rounds_ = 0; // the last round begun by any list
    uint64_t round_;
    std::vector<const Transform*> followed_; // by number
    std::vector<uint32_t> moved_;
};

} // namespace rb
