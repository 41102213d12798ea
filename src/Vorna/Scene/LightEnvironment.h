#pragma once

#include "Vorna/Renderer/SceneRendererRecords.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vorna {

// A directional light as the scene hands it to the renderer (36 bytes, never uploaded as an
// array: only the first one reaches the GPU, through "SceneData" and the shadow cascades).
struct DirectionalLight
{
	glm::vec3 Direction{ 0.0f }; // unit direction the light travels, world
	glm::vec3 Radiance{ 0.0f };  // linear RGB
	float Intensity = 0.0f;
	float ShadowAmount = 1.0f;
	bool CastShadows = true;
	uint8_t Padding[3] = {};
};
static_assert(sizeof(DirectionalLight) == 36);

// The lights of one rendered view, rebuilt by the scene before each BeginScene. The point, spot
// and area records are the renderer's GPU records, copied byte for byte into its light buffers.
struct LightEnvironment
{
	static constexpr size_t MaxDirectionalLights = 4;

	std::array<DirectionalLight, MaxDirectionalLights> DirectionalLights{};
	std::vector<PointLight> PointLights;
	std::vector<SpotLight> SpotLights;
	std::vector<AreaLight> AreaLights;
};

} // namespace Vorna
