#pragma once

#include "Vorna/Core/UUID.h"

#include <glm/vec3.hpp>

#include <cstdint>

// Light components. Radiance is a linear RGB colour and Intensity a multiplier on it; distances
// are scene units (metres).
namespace Vorna {

struct DirectionalLightComponent
{
	glm::vec3 Radiance = { 1.0f, 1.0f, 1.0f };
	float Intensity = 1.0f;
	bool CastShadows = true;
	bool SoftShadows = true;
	float LightSize = 0.5f;    // apparent size of the source, for soft shadow edges
	float ShadowAmount = 1.0f; // strength of the shadow, 0 to 1
};

struct PointLightComponent
{
	glm::vec3 Radiance = { 1.0f, 1.0f, 1.0f };
	float Intensity = 1.0f;
	float LightSize = 0.05f; // size of the source, for soft shadow edges
	float MinRadius = 1.0f;  // full strength inside this radius
	float Radius = 10.0f;    // radius of influence
	bool CastShadows = false;
	bool SoftShadows = false;
	float Falloff = 1.0f; // attenuation exponent over the radius
};

struct SpotLightComponent
{
	glm::vec3 Radiance = { 1.0f, 1.0f, 1.0f };
	float Intensity = 1.0f;
	float Range = 10.0f;
	float Angle = 60.0f;            // cone angle, degrees
	float AngleAttenuation = 5.0f;  // fall-off towards the cone's edge
	bool CastsShadows = false;
	bool SoftShadows = false;
	float Falloff = 1.0f; // attenuation exponent over the range
};

enum class AreaLightShape : uint8_t
{
	Rectangle = 0,
	Disk = 1,
	Sphere = 2,
	Tube = 3
};

struct AreaLightComponent
{
	glm::vec3 Radiance = { 1.0f, 1.0f, 1.0f };
	float Intensity = 5.0f;
	AreaLightShape Shape = AreaLightShape::Rectangle;
	float Width = 1.0f;   // rectangle extent
	float Height = 1.0f;  // rectangle extent
	float Radius = 0.1f;  // disk, sphere or tube radius
	float Length = 1.0f;  // tube length
	bool TwoSided = false;
};

// Sky and image-based light, from an environment asset or from the sky model.
struct SkyLightComponent
{
	UUID EnvironmentMap = 0; // a generated sky is a memory-only asset, saved as 0
	float Intensity = 1.0f;
	float Lod = 0.0f;      // mip level of the environment shown as background
	float Rotation = 0.0f; // about the vertical axis, in the scene renderer's units
	bool DynamicSky = true;
	glm::vec3 TurbidityAzimuthInclination = { 2.0f, 0.0f, 0.0f }; // sky model: turbidity, sun azimuth, sun inclination
};

} // namespace Vorna
