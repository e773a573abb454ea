/*
 * Tells the type registry which UI enums, components, fields and operations can be reached by
 * name. One function does it all: enums first, then components, with a base registered ahead of
 * the types that name it as their parent. Each entry ties a string to a member, so a field added
 * to one of these classes stays unknown to the registry until it is listed here.
 */
#include "platform/ui/UiTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ClickSound.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PanelTransition.h"
#include "platform/ui/PortraitLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

namespace rb {

void RegisterUiTypes(TypeRegistry& r) {
    // Canvas stands for the whole set: if it is known, a previous call has registered everything
    // below, and a repeated call does nothing. Registering a "Canvas" elsewhere first would
    // therefore leave the other UI types out.
    if (r.Find("Canvas")) return;

    // The strings are the names by which values are looked up, separate from the C++ identifiers.
    // Renaming an enumerator leaves them as they are; changing a string breaks data that uses the
    // old one.
    reflect::Enum<TextAnchor>(r, "TextAnchor",
                              {{"UpperLeft", TextAnchor::UpperLeft},
                               {"UpperCenter", TextAnchor::UpperCenter},
                               {"UpperRight", TextAnchor::UpperRight},
                               {"MiddleLeft", TextAnchor::MiddleLeft},
                               {"MiddleCenter", TextAnchor::MiddleCenter},
                               {"MiddleRight", TextAnchor::MiddleRight},
                               {"LowerLeft", TextAnchor::LowerLeft},
                               {"LowerCenter", TextAnchor::LowerCenter},
                               {"LowerRight", TextAnchor::LowerRight}});
    reflect::Enum<CanvasScaleMode>(r, "CanvasScaleMode",
                                   {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                    {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    // Used by the direction field of ValueWidget, and so by sliders and scrollbars alike. A
    // direction added to the enum needs an entry here and a case in PositionAlong.
    reflect::Enum<SlideDirection>(r, "SlideDirection",
                                  {{"LeftToRight", SlideDirection::LeftToRight},
                                   {"RightToLeft", SlideDirection::RightToLeft},
                                   {"BottomToTop", SlideDirection::BottomToTop},
                                   {"TopToBottom", SlideDirection::TopToBottom}});

    // These are the shapes an Image without a sprite can take; the ringWidth and cornerRadius
    // fields below matter only to Ring and Rectangle respectively.
    reflect::Enum<ImageShape>(
        r, "ImageShape",
        {{"Rectangle", ImageShape::Rectangle}, {"Circle", ImageShape::Circle}, {"Ring", ImageShape::Ring}});

    reflect::Component<Canvas>(r, "Canvas")
        .Field("uiScaleMode", &Canvas::uiScaleMode)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
    // Only the layout inputs are listed. Screen boxes are worked out from them in each walk of the
    // UI, so there is no computed position to store.
    reflect::Component<RectTransform>(r, "RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);

    reflect::Component<ClickSound>(r, "ClickSound").Field("source", &ClickSound::source);
    reflect::Component<PanelTransition>(r, "PanelTransition")
        .Field("duration", &PanelTransition::duration)
        .Field("slide", &PanelTransition::slide);
    reflect::Component<PortraitLayout>(r, "PortraitLayout")
        .Field("scale", &PortraitLayout::scale)
        .Field("offset", &PortraitLayout::offset);

    // Holds what images and labels have in common. Image and Text name it as their parent and list
    // only their own additions.
    reflect::Component<Graphic>(r, "Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    reflect::Component<Image, Graphic>(r, "Image")
        .Field("sprite", &Image::sprite)
        .Field("fillAmount", &Image::fillAmount)
        .Field("shape", &Image::shape)
        .Field("ringWidth", &Image::ringWidth)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("shading", &Image::shading);
    // The runner reads a label as its text.
    reflect::Component<Text, Graphic>(r, "Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("singleLine", &Text::singleLine)
        .Describe([](const Text& t) { return Json(t.text); });

    // The parent entry for buttons and value widgets: interactable and targetGraphic are declared
    // once here instead of in each of them.
    reflect::Component<Selectable>(r, "Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic);
    // onClick is a list of bindings, run in list order when the button is clicked.
    reflect::Component<Button, Selectable>(r, "Button").Field("onClick", &Button::onClick);
    // The two lists are separate events: a press runs onPress, and letting go, sliding off or
    // being disabled runs onRelease.
    reflect::Component<HoldButton, Selectable>(r, "HoldButton")
        .Field("onPress", &HoldButton::onPress)
        .Field("onRelease", &HoldButton::onRelease);
    // "value" fields are state (written without an event); the SetValue operations act as a player.
    reflect::Component<ValueWidget, Selectable>(r, "ValueWidget")
        .Field("direction", &ValueWidget::direction)
        .Property<float>("value", &ValueWidget::value, &ValueWidget::SetValueWithoutNotify)
        .Field("onValueChanged", &ValueWidget::onValueChanged)
        .Op("SetValue", &ValueWidget::SetValue);
    // The range is plain data: writing minValue or maxValue raises no event, and value() applies
    // the new limits the next time it is read.
    reflect::Component<Slider, ValueWidget>(r, "Slider")
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("fillImage", &Slider::fillImage);
    // Has no range fields, because its value is always 0 to 1; numberOfSteps only limits where in
    // between it can stop.
    reflect::Component<Scrollbar, ValueWidget>(r, "Scrollbar")
        .Field("size", &Scrollbar::size)
        .Field("numberOfSteps", &Scrollbar::numberOfSteps);
    // The text goes through accessors, as value does above, so that writing it as a field uses
    // SetTextWithoutNotify and does not count as typing. Focus is changed through the two
    // operations, not through a field.
    reflect::Component<InputField, Selectable>(r, "InputField")
        .Field("characterLimit", &InputField::characterLimit)
        .Property<std::string>(
            "text", [](const InputField& f) { return f.text(); },
            [](InputField& f, const std::string& t) { f.SetTextWithoutNotify(t); })
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Op("ActivateInputField", &InputField::ActivateInputField)
        .Op("DeactivateInputField", &InputField::DeactivateInputField);
}

} // namespace rb
