#include "AgentBridge/SceneTools/LightPropertySetter.h"

#include "AgentBridge/Tools/PropertySetterRoute.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"

#include "Scene/SceneTestSupport.h"
#include "Support/CommaLocale.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace Vorna {

namespace {

using Field = std::variant<float, bool, glm::vec3>;
using FieldReader = Field (*)(Entity&);

// "Rig" holds all four lights an agent may set, each field away from its default so that a write
// of the wrong field, or a partial write, shows; "Lamp" holds a point light only.
class LightPropertySetterTest : public TestSupport::SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		BuildScene();
	}

	void BuildScene()
	{
		m_Scene = Ref<Scene>::Create("Lights");
		Rig = GetScene().CreateEntity("Rig");
		Rig.AddComponent<PointLightComponent>() = { .Radiance = { 0.2f, 0.3f, 0.4f }, .Intensity = 3.0f, .Radius = 7.0f, .CastShadows = true };
		Rig.AddComponent<DirectionalLightComponent>() = { .Radiance = { 0.5f, 0.5f, 0.5f }, .Intensity = 2.0f, .CastShadows = false };
		Rig.AddComponent<SpotLightComponent>() = { .Intensity = 4.0f, .Angle = 30.0f };
		Rig.AddComponent<SkyLightComponent>() = { .Rotation = 0.25f, .DynamicSky = false, .TurbidityAzimuthInclination = { 3.0f, 1.0f, 0.5f } };
		Lamp = GetScene().CreateEntity("Lamp");
		Lamp.AddComponent<PointLightComponent>();
	}

	std::string Set(const std::string& component, const std::string& property, const std::string& value, const std::string& entity = "Rig")
	{
		return LightPropertySetter::SetProperty(m_Scene, entity, component, property, value);
	}

	static uint64_t UndoCount() { return EditorStack::Get().GetCursor(); }

	Entity Rig;
	Entity Lamp;
};

Field PointRadiance(Entity& e) { return e.GetComponent<PointLightComponent>().Radiance; }
Field PointIntensity(Entity& e) { return e.GetComponent<PointLightComponent>().Intensity; }
Field PointRadius(Entity& e) { return e.GetComponent<PointLightComponent>().Radius; }
Field PointCastsShadows(Entity& e) { return e.GetComponent<PointLightComponent>().CastShadows; }
Field PointSoftShadows(Entity& e) { return e.GetComponent<PointLightComponent>().SoftShadows; }
Field DirectionalRadiance(Entity& e) { return e.GetComponent<DirectionalLightComponent>().Radiance; }
Field DirectionalCastShadows(Entity& e) { return e.GetComponent<DirectionalLightComponent>().CastShadows; }
Field DirectionalShadowAmount(Entity& e) { return e.GetComponent<DirectionalLightComponent>().ShadowAmount; }
Field SpotAngle(Entity& e) { return e.GetComponent<SpotLightComponent>().Angle; }
Field SpotCastsShadows(Entity& e) { return e.GetComponent<SpotLightComponent>().CastsShadows; }
Field SpotIntensity(Entity& e) { return e.GetComponent<SpotLightComponent>().Intensity; }
Field SkyRotation(Entity& e) { return e.GetComponent<SkyLightComponent>().Rotation; }
Field SkyDynamic(Entity& e) { return e.GetComponent<SkyLightComponent>().DynamicSky; }
Field SkyTurbidity(Entity& e) { return e.GetComponent<SkyLightComponent>().TurbidityAzimuthInclination; }

// Every row runs on a fresh rig: the reply, the field afterwards (unchanged after an error) and one
// undo record for a success, none for an error.
TEST_F(LightPropertySetterTest, PropertyTable)
{
	struct Case
	{
		const char* Component;
		const char* Property;
		const char* Value;
		const char* Reply;
		FieldReader Read;
		Field After;
	};
	const Case cases[] = {
		// Colour: "Color" is Radiance; no clamping; four numbers keep three; commas and two numbers fail.
		{ "PointLight", "Color", "1 0.5 0", "SUCCESS: Set Radiance to (1.000000, 0.500000, 0.000000)", PointRadiance, glm::vec3(1.0f, 0.5f, 0.0f) },
		{ "PointLightComponent", "Radiance", "5 5 5 9", "SUCCESS: Set Radiance to (5.000000, 5.000000, 5.000000)", PointRadiance, glm::vec3(5.0f) },
		{ "PointLight", "Color", "1,0,0", "ERROR: Invalid vec3 format for Radiance. Expected: 'r g b' (e.g., '1.0 0.0 0.0')", PointRadiance, glm::vec3(0.2f, 0.3f, 0.4f) },
		{ "PointLight", "Color", "1 0", "ERROR: Invalid vec3 format for Radiance. Expected: 'r g b' (e.g., '1.0 0.0 0.0')", PointRadiance, glm::vec3(0.2f, 0.3f, 0.4f) },
		{ "PointLight", "Color", "1 0 nan", "ERROR: Invalid vec3 format for Radiance. Expected: 'r g b' (e.g., '1.0 0.0 0.0')", PointRadiance, glm::vec3(0.2f, 0.3f, 0.4f) },
		{ "DirectionalLight", "Color", "0 0 1", "SUCCESS: Set Radiance to (0.000000, 0.000000, 1.000000)", DirectionalRadiance, glm::vec3(0.0f, 0.0f, 1.0f) },
		// Floats: stored as parsed, negative ones too; a trailing unit is dropped; nan and inf refused.
		{ "PointLight", "Intensity", "-2", "SUCCESS: Set Intensity to -2.000000", PointIntensity, -2.0f },
		{ "PointLight", "Radius", "12.5m", "SUCCESS: Set Radius to 12.500000", PointRadius, 12.5f },
		{ "PointLight", "Intensity", "inf", "ERROR: Invalid float format for Intensity", PointIntensity, 3.0f },
		{ "PointLight", "Intensity", "bright", "ERROR: Invalid float format for Intensity", PointIntensity, 3.0f },
		{ "SpotLight", "Angle", "45", "SUCCESS: Set Angle to 45.000000", SpotAngle, 45.0f },
		{ "SpotLight", "Intensity", "nan", "ERROR: Invalid float format for Intensity", SpotIntensity, 4.0f },
		{ "DirectionalLight", "ShadowAmount", "x", "ERROR: Invalid float format for ShadowAmount", DirectionalShadowAmount, 1.0f },
		// Flags: the bool words; the two shadow spellings, each light only its own.
		{ "PointLight", "SoftShadows", "yes", "SUCCESS: Set SoftShadows to true", PointSoftShadows, true },
		{ "PointLight", "SoftShadows", " On ", "SUCCESS: Set SoftShadows to true", PointSoftShadows, true },
		{ "PointLight", "CastsShadows", "0", "SUCCESS: Set CastsShadows to false", PointCastsShadows, false },
		{ "SpotLight", "CastsShadows", "1", "SUCCESS: Set CastsShadows to true", SpotCastsShadows, true },
		{ "DirectionalLight", "CastShadows", "t", "SUCCESS: Set CastShadows to true", DirectionalCastShadows, true },
		{ "PointLight", "SoftShadows", "maybe", "ERROR: Invalid bool format for SoftShadows. Expected: 'true' or 'false'", PointSoftShadows, false },
		{ "PointLight", "CastShadows", "false",
			"ERROR: Unknown property 'CastShadows' for PointLightComponent. Available: Radiance, Color, Intensity, Radius, MinRadius, LightSize, "
			"Falloff, CastsShadows, SoftShadows",
			PointCastsShadows, true },
		{ "SpotLight", "CastShadows", "true",
			"ERROR: Unknown property 'CastShadows' for SpotLightComponent. Available: Radiance, Color, Intensity, Range, Angle, AngleAttenuation, "
			"Falloff, CastsShadows, SoftShadows",
			SpotCastsShadows, false },
		{ "DirectionalLight", "CastsShadows", "true",
			"ERROR: Unknown property 'CastsShadows' for DirectionalLightComponent. Available: Radiance, Color, Intensity, LightSize, ShadowAmount, "
			"CastShadows, SoftShadows",
			DirectionalCastShadows, false },
		// Sky: one float for Rotation (the rest ignored), a vec3 for the sky model.
		{ "SkyLight", "Rotation", "1 2 3", "SUCCESS: Set Rotation to 1.000000", SkyRotation, 1.0f },
		{ "SkyLight", "DynamicSky", "ON", "SUCCESS: Set DynamicSky to true", SkyDynamic, true },
		{ "SkyLightComponent", "TurbidityAzimuthInclination", "4 0.5 0.25", "SUCCESS: Set TurbidityAzimuthInclination to (4.000000, 0.500000, 0.250000)",
			SkyTurbidity, glm::vec3(4.0f, 0.5f, 0.25f) },
		{ "SkyLight", "TurbidityAzimuthInclination", "4", "ERROR: Invalid vec3 format for TurbidityAzimuthInclination. Expected: 'turbidity azimuth inclination'",
			SkyTurbidity, glm::vec3(3.0f, 1.0f, 0.5f) },
		{ "SkyLight", "Radiance", "1 1 1",
			"ERROR: Unknown property 'Radiance' for SkyLightComponent. Available: Intensity, Lod, Rotation, DynamicSky, TurbidityAzimuthInclination",
			SkyRotation, 0.25f },
		// Names are exact.
		{ "PointLight", "intensity", "1",
			"ERROR: Unknown property 'intensity' for PointLightComponent. Available: Radiance, Color, Intensity, Radius, MinRadius, LightSize, "
			"Falloff, CastsShadows, SoftShadows",
			PointIntensity, 3.0f },
	};
	for (const Case& c : cases)
	{
		BuildScene();
		const uint64_t before = UndoCount();
		EXPECT_EQ(Set(c.Component, c.Property, c.Value), c.Reply) << c.Component << "." << c.Property << " = " << c.Value;
		EXPECT_EQ(c.Read(Rig), c.After) << c.Component << "." << c.Property << " = " << c.Value;
		EXPECT_EQ(UndoCount() - before, std::string_view(c.Reply).starts_with("SUCCESS") ? 1u : 0u) << c.Component << "." << c.Property;
	}
}

TEST_F(LightPropertySetterTest, RefusalsBeforeTheProperty)
{
	const uint64_t before = UndoCount();
	EXPECT_EQ(LightPropertySetter::SetProperty(nullptr, "Rig", "PointLight", "Intensity", "1"), "ERROR: No active scene");
	EXPECT_THAT(Set("PointLight", "Intensity", "1", "Ghost"), testing::StartsWith("ERROR: Entity 'Ghost' not found."));
	EXPECT_EQ(Set("SpotLight", "Intensity", "1", "Lamp"), "ERROR: Entity does not have SpotLightComponent");
	// Area lights are not offered to agents: the setter's list leaves them out, and so does the tool's.
	EXPECT_EQ(Set("AreaLight", "Intensity", "1"), "ERROR: Unknown light component 'AreaLight'. Supported: PointLight, DirectionalLight, SpotLight, SkyLight");
	EXPECT_EQ(Set("PointLightComp", "Intensity", "1"), "ERROR: Unknown light component 'PointLightComp'. Supported: PointLight, DirectionalLight, SpotLight, SkyLight");
	EXPECT_FALSE(RoutePropertySetter("AreaLight").has_value());
	EXPECT_EQ(UndoCount(), before);
	EXPECT_EQ(Lamp.GetComponent<PointLightComponent>().Intensity, 1.0f);
}

TEST_F(LightPropertySetterTest, AreaLightHandlerWorksWhenCalledDirectly)
{
	Entity panel = GetScene().CreateEntity("Panel");
	panel.AddComponent<AreaLightComponent>();
	const uint64_t before = UndoCount();
	EXPECT_EQ(LightPropertySetter::SetAreaLightProperty(m_Scene, "Panel", "Color", "0 1 0"), "SUCCESS: Set Radiance to (0.000000, 1.000000, 0.000000)");
	EXPECT_EQ(LightPropertySetter::SetAreaLightProperty(m_Scene, "Panel", "Width", "2.5"), "SUCCESS: Set Width to 2.500000");
	EXPECT_EQ(LightPropertySetter::SetAreaLightProperty(m_Scene, "Panel", "TwoSided", "on"), "SUCCESS: Set TwoSided to true");
	EXPECT_EQ(LightPropertySetter::SetAreaLightProperty(m_Scene, "Panel", "Height", "tall"), "ERROR: Invalid float format for Height");
	EXPECT_EQ(LightPropertySetter::SetAreaLightProperty(m_Scene, "Panel", "Shape", "1"),
		"ERROR: Unknown property 'Shape' for AreaLightComponent. Available: Radiance, Color, Intensity, Width, Height, TwoSided");
	EXPECT_EQ(LightPropertySetter::SetAreaLightProperty(m_Scene, "Lamp", "Width", "1"), "ERROR: Entity does not have AreaLightComponent");
	EXPECT_EQ(UndoCount() - before, 3u);

	const AreaLightComponent& light = panel.GetComponent<AreaLightComponent>();
	EXPECT_EQ(light.Radiance, glm::vec3(0.0f, 1.0f, 0.0f));
	EXPECT_EQ(light.Width, 2.5f);
	EXPECT_EQ(light.Height, 1.0f);
	EXPECT_TRUE(light.TwoSided);
}

TEST_F(LightPropertySetterTest, RepliesReadTheSameUnderACommaLocale)
{
	const TestSupport::ScopedCommaLocale commaLocale;
	EXPECT_EQ(Set("PointLight", "Color", "0.25 1.5 2"), "SUCCESS: Set Radiance to (0.250000, 1.500000, 2.000000)");
	EXPECT_EQ(Set("PointLight", "Intensity", "1.5"), "SUCCESS: Set Intensity to 1.500000");
}

// Undo swaps the whole component back: equal values still make a step, errors make none.
TEST_F(LightPropertySetterTest, EachSuccessIsOneUndoStep)
{
	PointLightComponent& light = Rig.GetComponent<PointLightComponent>();
	ASSERT_THAT(Set("PointLight", "Color", "1 0 0"), testing::StartsWith("SUCCESS"));
	ASSERT_THAT(Set("PointLight", "Color", "0 1 0"), testing::StartsWith("SUCCESS"));
	ASSERT_THAT(Set("PointLight", "Color", "oops"), testing::StartsWith("ERROR"));
	EditorStack::Get().Pop();
	EXPECT_EQ(light.Radiance, glm::vec3(1.0f, 0.0f, 0.0f));
	EditorStack::Get().Pop();
	EXPECT_EQ(light.Radiance, glm::vec3(0.2f, 0.3f, 0.4f));
	EditorStack::Get().Advance();
	EXPECT_EQ(light.Radiance, glm::vec3(1.0f, 0.0f, 0.0f));

	const uint64_t before = UndoCount();
	EXPECT_EQ(Set("PointLight", "Intensity", "3"), "SUCCESS: Set Intensity to 3.000000");
	EXPECT_EQ(UndoCount() - before, 1u);
	EditorStack::Get().Pop();
	EXPECT_EQ(light.Intensity, 3.0f);
}

} // namespace

} // namespace Vorna
