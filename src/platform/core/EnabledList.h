#pragma once
// The components of one type that are enabled on active objects right now, in the order they
// were enabled. A type keeps one as a class-wide value from its OnEnable / OnDisable (and its
// destructor, for components that never reached a live scene), so that questions such as "which
// camera is the main one" walk a few entries instead of the scene.
#include <algorithm>
#include <vector>

namespace rb {

template <class T>
class EnabledList {
public:
    void Add(T* c) {
        if (std::find(items_.begin(), items_.end(), c) == items_.end()) items_.push_back(c);
    }
    void Remove(T* c) { std::erase(items_, c); }
    const std::vector<T*>& items() const { return items_; }
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }

private:
    std::vector<T*> items_;
};

} // namespace rb
