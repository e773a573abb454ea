#pragma once
namespace rb {
class TypeRegistry;
// Registers the UI components (Canvas, RectTransform, Graphic, Image, Text, Selectable, Button,
// HoldButton, Slider, Scrollbar, InputField) and their enums. Calling it again does nothing.
void RegisterUiTypes(TypeRegistry& r);
} // namespace rb
