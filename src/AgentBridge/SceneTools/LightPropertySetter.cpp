#include "AgentBridge/SceneTools/LightPropertySetter.h"

#include "AgentBridge/SceneTools/PushUndoIfChanged.h"
#include "AgentBridge/SceneTools/SceneToolText.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/Scene.h"

namespace Vorna {

namespace {

using namespace SceneToolText;

std::string SetPointLight(PointLightComponent& light, const std::string& property, const std::string& value)
{
	if (property == "Radiance" || property == "Color")
		return LightPropertySetter::SetRadianceProperty(value, light.Radiance);
	if (property == "Intensity")
		return LightPropertySetter::SetIntensityProperty(value, light.Intensity);
	if (property == "Radius")
		return SetFloatField("Radius", value, light.Radius);
	if (property == "MinRadius")
		return SetFloatField("MinRadius", value, light.MinRadius);
	if (property == "LightSize")
		return LightPropertySetter::SetLightSizeProperty(value, light.LightSize);
	if (property == "Falloff")
		return SetFloatField("Falloff", value, light.Falloff);
	if (property == "CastsShadows")
		return SetBoolField("CastsShadows", value, light.CastShadows);
	if (property == "SoftShadows")
		return LightPropertySetter::SetSoftShadowsProperty(value, light.SoftShadows);
	return UnknownProperty(property,
		"' for PointLightComponent. Available: Radiance, Color, Intensity, Radius, MinRadius, LightSize, Falloff, CastsShadows, SoftShadows");
}

std::string SetDirectionalLight(DirectionalLightComponent& light, const std::string& property, const std::string& value)
{
	if (property == "Radiance" || property == "Color")
		return LightPropertySetter::SetRadianceProperty(value, light.Radiance);
	if (property == "Intensity")
		return LightPropertySetter::SetIntensityProperty(value, light.Intensity);
	if (property == "LightSize")
		return LightPropertySetter::SetLightSizeProperty(value, light.LightSize);
	if (property == "ShadowAmount")
		return SetFloatField("ShadowAmount", value, light.ShadowAmount);
	if (property == "CastShadows")
		return SetBoolField("CastShadows", value, light.CastShadows);
	if (property == "SoftShadows")
		return LightPropertySetter::SetSoftShadowsProperty(value, light.SoftShadows);
	return UnknownProperty(property,
		"' for DirectionalLightComponent. Available: Radiance, Color, Intensity, LightSize, ShadowAmount, CastShadows, SoftShadows");
}

std::string SetSpotLight(SpotLightComponent& light, const std::string& property, const std::string& value)
{
	if (property == "Radiance" || property == "Color")
		return LightPropertySetter::SetRadianceProperty(value, light.Radiance);
	if (property == "Intensity")
		return LightPropertySetter::SetIntensityProperty(value, light.Intensity);
	if (property == "Range")
		return SetFloatField("Range", value, light.Range);
	if (property == "Angle")
		return SetFloatField("Angle", value, light.Angle);
	if (property == "AngleAttenuation")
		return SetFloatField("AngleAttenuation", value, light.AngleAttenuation);
	if (property == "Falloff")
		return SetFloatField("Falloff", value, light.Falloff);
	if (property == "CastsShadows")
		return SetBoolField("CastsShadows", value, light.CastsShadows);
	if (property == "SoftShadows")
		return LightPropertySetter::SetSoftShadowsProperty(value, light.SoftShadows);
	return UnknownProperty(property,
		"' for SpotLightComponent. Available: Radiance, Color, Intensity, Range, Angle, AngleAttenuation, Falloff, CastsShadows, SoftShadows");
}

std::string SetSkyLight(SkyLightComponent& light, const std::string& property, const std::string& value)
{
	if (property == "Intensity")
		return LightPropertySetter::SetIntensityProperty(value, light.Intensity);
	if (property == "Lod")
		return SetFloatField("Lod", value, light.Lod);
	if (property == "Rotation")
		return SetFloatField("Rotation", value, light.Rotation);
	if (property == "DynamicSky")
		return SetBoolField("DynamicSky", value, light.DynamicSky);
	if (property == "TurbidityAzimuthInclination")
		return SetVec3Field("TurbidityAzimuthInclination", value, light.TurbidityAzimuthInclination, "'turbidity azimuth inclination'");
	return UnknownProperty(property, "' for SkyLightComponent. Available: Intensity, Lod, Rotation, DynamicSky, TurbidityAzimuthInclination");
}

std::string SetAreaLight(AreaLightComponent& light, const std::string& property, const std::string& value)
{
	if (property == "Radiance" || property == "Color")
		return LightPropertySetter::SetRadianceProperty(value, light.Radiance);
	if (property == "Intensity")
		return LightPropertySetter::SetIntensityProperty(value, light.Intensity);
	if (property == "Width")
		return SetFloatField("Width", value, light.Width);
	if (property == "Height")
		return SetFloatField("Height", value, light.Height);
	if (property == "TwoSided")
		return SetBoolField("TwoSided", value, light.TwoSided);
	return UnknownProperty(property, "' for AreaLightComponent. Available: Radiance, Color, Intensity, Width, Height, TwoSided");
}

} // namespace

std::string LightPropertySetter::SetProperty(Ref<Scene> scene, const std::string& entity, const std::string& componentType, const std::string& property, const std::string& value)
{
	if (!scene)
		return NoActiveScene;
	auto [target, error] = ResolveEntity(scene, entity);
	if (!error.empty())
		return error;

	if (IsComponentName(componentType, "PointLight"))
		return SetComponentProperty(target, "PointLightComponent", &SetPointLight, property, value);
	if (IsComponentName(componentType, "DirectionalLight"))
		return SetComponentProperty(target, "DirectionalLightComponent", &SetDirectionalLight, property, value);
	if (IsComponentName(componentType, "SpotLight"))
		return SetComponentProperty(target, "SpotLightComponent", &SetSpotLight, property, value);
	if (IsComponentName(componentType, "SkyLight"))
		return SetComponentProperty(target, "SkyLightComponent", &SetSkyLight, property, value);
	return "ERROR: Unknown light component '" + componentType + "'. Supported: PointLight, DirectionalLight, SpotLight, SkyLight";
}

std::string LightPropertySetter::SetAreaLightProperty(Ref<Scene> scene, const std::string& entity, const std::string& property, const std::string& value)
{
	if (!scene)
		return NoActiveScene;
	auto [target, error] = ResolveEntity(scene, entity);
	if (!error.empty())
		return error;
	return SetComponentProperty(target, "AreaLightComponent", &SetAreaLight, property, value);
}

std::string LightPropertySetter::SetRadianceProperty(const std::string& value, glm::vec3& radiance)
{
	return SetVec3Field("Radiance", value, radiance, "'r g b' (e.g., '1.0 0.0 0.0')");
}

std::string LightPropertySetter::SetIntensityProperty(const std::string& value, float& intensity)
{
	return SetFloatField("Intensity", value, intensity);
}

std::string LightPropertySetter::SetLightSizeProperty(const std::string& value, float& lightSize)
{
	return SetFloatField("LightSize", value, lightSize);
}

std::string LightPropertySetter::SetSoftShadowsProperty(const std::string& value, bool& softShadows)
{
	return SetBoolField("SoftShadows", value, softShadows);
}

} // namespace Vorna
