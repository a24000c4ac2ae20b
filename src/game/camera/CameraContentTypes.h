// The authored types of the camera and of the pointer input it follows.
#pragma once

namespace Engine::Content {
class TypeRegistry;
}

namespace Larkspur::CameraControl {

void RegisterCameraContentTypes(Engine::Content::TypeRegistry& registry);

} // namespace Larkspur::CameraControl
