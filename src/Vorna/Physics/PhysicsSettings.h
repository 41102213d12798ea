#pragma once

#include <glm/vec3.hpp>

#include <cstdint>

namespace Vorna {

// The engine-wide physics settings a project carries in its project file.
struct PhysicsSettings
{
	float FixedTimestep = 1.0f / 60.0f; // seconds; stored with the project, no world reads it
	glm::vec3 Gravity = { 0.0f, -9.81f, 0.0f }; // m/s², engine frame (Y up)
	uint32_t SolverPositionIterations = 2;
	uint32_t SolverVelocityIterations = 10;
	uint32_t MaxBodies = 5700; // stored with the project; worlds use their own fixed limit
	bool CaptureOnPlay = false; // a new world begins a physics capture
	int32_t CaptureMethod = 0;

	bool operator==(const PhysicsSettings&) const = default;
};

} // namespace Vorna
