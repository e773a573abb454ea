#include "platform/ui/UiEvents.h"

#include <string>

namespace rb::ui {

void Raise(const std::vector<Binding>& list) {
    // By index: a handler may (rarely) rewrite the list it was called from.
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i].Invoke();
}

void Raise(const std::vector<Binding>& list, float value) {
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i].Invoke(value);
}

void Raise(const std::vector<Binding>& list, std::string_view text) {
    const Arg value = Arg::String(std::string(text));
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i].Invoke(value);
}

} // namespace rb::ui
