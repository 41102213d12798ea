#pragma once

#include "Vorna/Scene/SceneCamera.h"

namespace Vorna {

// A camera entity. The view comes from the entity's world transform, the projection from Camera.
struct CameraComponent
{
	// Kept equal to the camera's own projection type by the script calls that change it; the
	// scene file stores the camera's.
	SceneCamera::ProjectionType ProjectionType = SceneCamera::ProjectionType::Perspective;
	SceneCamera Camera;
	bool Primary = true; // candidate for the scene's main camera; the last primary one found wins
};

} // namespace Vorna
