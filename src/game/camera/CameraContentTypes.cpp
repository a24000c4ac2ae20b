/*
 * Registers the two input components and the three camera components with the content type
 * registry. Each string is the name given to the registry and is separate from the C++ name, so a
 * class can change namespace while its registered name stays the same.
 */
#include "game/camera/CameraContentTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/camera/OrthoCameraHorizontalFitter.h"
#include "game/camera/RailCameraController.h"
#include "game/camera/SectionBasedCameraLimit.h"
#include "game/input/InputProcessor.h"
#include "game/input/TouchInput.h"

namespace Larkspur::CameraControl {

void RegisterCameraContentTypes(Engine::Content::TypeRegistry& registry) {
    registry.AddComponent<Orlo::Modules::InputProcessing::TouchInput>("TouchInput");
    registry.AddComponent<InputProcessing::InputProcessor>("InputProcessor");
    registry.AddComponent<RailCameraController>("RailCameraController");
    registry.AddComponent<SectionBasedCameraLimit>("SectionBasedCameraLimit");
    registry.AddComponent<OrthoCameraHorizontalFitter>("OrthoCameraHorizontalFitter");
}

} // namespace Larkspur::CameraControl
