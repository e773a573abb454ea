#include "platform/core/TransformMoves.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Transform.h"

namespace rb {

TransformMoves::~TransformMoves() {
    Restart();
}

uint64_t TransformMoves::Restart() {
    for (const Transform* t : followed_)
        if (t) t->moveFlags_ = 0;
    followed_.clear();
    moved_.clear();
    round_ = ++rounds_;
    return round_;
}

uint32_t TransformMoves::Follow(const Transform& t, bool turnsToo) {
    if (!following(t)) {
        t.moveNumber_ = static_cast<uint32_t>(followed_.size());
        t.moveFlags_ = Transform::kFollowed;
        followed_.push_back(&t);
        // Every followed transform may move before the next Clear.
        if (moved_.capacity() < followed_.size()) moved_.reserve(followed_.capacity());
    }
    if (turnsToo)
        t.moveFlags_ |= Transform::kTurnsFollowed;
    else
        t.moveFlags_ &= static_cast<uint8_t>(~Transform::kTurnsFollowed);
    return t.moveNumber_;
}

bool TransformMoves::following(const Transform& t) const {
    // A transform's flags are set by the one live list only (a list lets go of its transforms
    // when it goes), so they alone tell.
    return (t.moveFlags_ & Transform::kFollowed) != 0;
}

uint32_t TransformMoves::numberOf(const Transform& t) const {
    assert(following(t) && followed_[t.moveNumber_] == &t);
    return t.moveNumber_;
}

void TransformMoves::Clear() {
    for (uint32_t n : moved_)
        followed_[n]->moveFlags_ &= static_cast<uint8_t>(~Transform::kListed);
    moved_.clear();
}

void TransformMoves::Note(const Transform& t) {
    assert(following(t) && followed_[t.moveNumber_] == &t);
    t.moveFlags_ |= Transform::kListed;
    moved_.push_back(t.moveNumber_);
}

void TransformMoves::Forget(const Transform& t) {
    assert(following(t) && followed_[t.moveNumber_] == &t);
    if (t.moveFlags_ & Transform::kListed) std::erase(moved_, t.moveNumber_);
    followed_[t.moveNumber_] = nullptr;
    t.moveFlags_ = 0;
}

} // namespace rb
