#pragma once
// Raising the bound lists of UI widgets (onClick, onValueChanged, ...). Every binding of a list
// runs, in list order, even when an earlier one hides the widget.
#include <string_view>
#include <vector>

#include "platform/core/Binding.h"

namespace rb::ui {

void Raise(const std::vector<Binding>& list);
// Value-changed events: bindings without a fixed argument receive `value`.
void Raise(const std::vector<Binding>& list, float value);
// Text events: bindings without a fixed argument receive `text` (operations taking a string) or
// nothing (operations without an argument). Any other argument kind is logged as an error.
void Raise(const std::vector<Binding>& list, std::string_view text);

} // namespace rb::ui
