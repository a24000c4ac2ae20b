/*
 * Ties the C++ types of the interface to the names that content uses for them. One function does
 * all of it on the registry it is given, first the enumerations with their values, then the
 * components, and keeps no state of its own.
 */
#include "engine/ui/UiContentTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCamera.h"

namespace Engine::UI {

// A new interface component or enumeration needs a line here to be registered with the rest.
// Toggle and RectMask have no header of their own name above; they arrive with the others.
void RegisterUiContentTypes(Content::TypeRegistry& registry) {
    // The strings are spelled apart from the enumerators, so renaming one in C++ leaves its
    // content name as it was, while editing a string changes the name that content has to use.
    registry.AddEnum<RenderMode>(
        "RenderMode", {{"ScreenSpace", RenderMode::ScreenSpace}, {"WorldSpace", RenderMode::WorldSpace}});
    // Each value is paired by hand, with the row before the column in the name; a swapped pair
    // would still compile.
    registry.AddEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                                {"UpperCenter", TextAnchor::UpperCenter},
                                                {"UpperRight", TextAnchor::UpperRight},
                                                {"MiddleLeft", TextAnchor::MiddleLeft},
                                                {"MiddleCenter", TextAnchor::MiddleCenter},
                                                {"MiddleRight", TextAnchor::MiddleRight},
                                                {"LowerLeft", TextAnchor::LowerLeft},
                                                {"LowerCenter", TextAnchor::LowerCenter},
                                                {"LowerRight", TextAnchor::LowerRight}});
    registry.AddEnum<ImageType>(
        "ImageType",
        {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    registry.AddEnum<FillMethod>(
        "FillMethod", {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}});
    registry.AddEnum<SliderDirection>("SliderDirection", {{"LeftToRight", SliderDirection::LeftToRight},
                                                          {"RightToLeft", SliderDirection::RightToLeft},
                                                          {"BottomToTop", SliderDirection::BottomToTop},
                                                          {"TopToBottom", SliderDirection::TopToBottom}});

    // The type has to be given explicitly, since the name argument says nothing about it.
    registry.AddComponent<Canvas>("Canvas");
    registry.AddComponent<RectTransform>("RectTransform");
    registry.AddComponent<Image>("Image");
    registry.AddComponent<Text>("Text");
    registry.AddComponent<CanvasGroup>("CanvasGroup");
    registry.AddComponent<RectMask>("RectMask");
    registry.AddComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    registry.AddComponent<VerticalLayoutGroup>("VerticalLayoutGroup");
    registry.AddComponent<Button>("Button");
    registry.AddComponent<Toggle>("Toggle");
    registry.AddComponent<Slider>("Slider");
    registry.AddComponent<ScrollRect>("ScrollRect");
    registry.AddComponent<EventSystem>("EventSystem");
    // Only the type name is given here; the field names are in UiCamera::Describe.
    registry.AddComponent<UiCamera>("UiCamera");
    registry.AddComponent<PhysicsRaycaster>("PhysicsRaycaster");
}

} // namespace Engine::UI
