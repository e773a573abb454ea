/*
 * Appends each address without checking it, and counts every Quit call instead of ending anything.
 */
#include "host/sdk/HeadlessApplication.h"

namespace rb {

void HeadlessApplication::OpenURL(std::string_view url) {
    urls_.emplace_back(url);
}

void HeadlessApplication::Quit() {
    ++quits_;
}

std::string HeadlessApplication::platform() const {
    return platform_;
}

} // namespace rb
