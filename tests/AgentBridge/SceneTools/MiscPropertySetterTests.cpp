#include "AgentBridge/SceneTools/MiscPropertySetter.h"

#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/ComponentStableHash.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Renderer2DComponents.h"

#include "Scene/SceneTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace Vorna {

namespace {

using Field = std::variant<float, bool, glm::vec4, std::string, SceneCamera::ProjectionType>;
using FieldReader = Field (*)(Entity&);

// "Board" holds a perspective camera, a sprite and a text, each field away from its default;
// "Label" holds a text only.
class MiscPropertySetterTest : public TestSupport::SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		BuildScene();
	}

	void BuildScene()
	{
		m_Scene = Ref<Scene>::Create("Misc");
		Board = GetScene().CreateEntity("Board");
		CameraComponent& camera = Board.AddComponent<CameraComponent>();
		camera.Primary = false;
		camera.Camera.SetPerspective(50.0f, 0.5f, 200.0f);
		camera.Camera.SetOrthographic(8.0f, 0.25f, 300.0f);
		camera.Camera.SetProjectionType(SceneCamera::ProjectionType::Perspective);
		Board.AddComponent<SpriteRendererComponent>().Color = { 0.1f, 0.2f, 0.3f, 0.4f };
		Board.AddComponent<TextComponent>() = { .TextString = "Old", .LineSpacing = 0.5f, .ShadowColor = { 0.0f, 0.0f, 0.0f, 0.5f } };
		Label = GetScene().CreateEntity("Label");
		Label.AddComponent<TextComponent>();
	}

	std::string Set(const std::string& component, const std::string& property, const std::string& value, const std::string& entity = "Board")
	{
		return MiscPropertySetter::SetProperty(m_Scene, entity, component, property, value);
	}

	CameraComponent& Camera() { return Board.GetComponent<CameraComponent>(); }
	static uint64_t UndoCount() { return EditorStack::Get().GetCursor(); }

	Entity Board;
	Entity Label;
};

Field Primary(Entity& e) { return e.GetComponent<CameraComponent>().Primary; }
Field Projection(Entity& e) { return e.GetComponent<CameraComponent>().ProjectionType; }
Field FOV(Entity& e) { return e.GetComponent<CameraComponent>().Camera.GetPerspectiveVerticalFOV(); }
Field PerspectiveNear(Entity& e) { return e.GetComponent<CameraComponent>().Camera.GetPerspectiveNearClip(); }
Field PerspectiveFar(Entity& e) { return e.GetComponent<CameraComponent>().Camera.GetPerspectiveFarClip(); }
Field OrthographicSize(Entity& e) { return e.GetComponent<CameraComponent>().Camera.GetOrthographicSize(); }
Field SpriteColor(Entity& e) { return e.GetComponent<SpriteRendererComponent>().Color; }
Field Tag(Entity& e) { return e.GetComponent<TagComponent>().Tag; }
Field TextString(Entity& e) { return e.GetComponent<TextComponent>().TextString; }
Field TextColor(Entity& e) { return e.GetComponent<TextComponent>().Color; }
Field LineSpacing(Entity& e) { return e.GetComponent<TextComponent>().LineSpacing; }
Field DropShadow(Entity& e) { return e.GetComponent<TextComponent>().DropShadow; }
Field ShadowColor(Entity& e) { return e.GetComponent<TextComponent>().ShadowColor; }

// Every row runs on a fresh board: the reply, the field afterwards (unchanged after an error) and
// one undo record for a success, none for an error.
TEST_F(MiscPropertySetterTest, PropertyTable)
{
	const char* const spriteVec4 = "ERROR: Invalid vec4 format for Color. Expected: 'r g b a' (e.g., '1.0 0.0 0.0 1.0')";
	const glm::vec4 spriteBefore(0.1f, 0.2f, 0.3f, 0.4f);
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
		// Camera.
		{ "Camera", "Primary", "yes", "SUCCESS: Set Primary to true", Primary, true },
		{ "Camera", "Primary", "maybe", "ERROR: Invalid bool format for Primary. Expected: 'true' or 'false'", Primary, false },
		{ "Camera", "ProjectionType", "orthographic", "SUCCESS: Set ProjectionType to Orthographic", Projection, SceneCamera::ProjectionType::Orthographic },
		{ "CameraComponent", "Projection", "Orthographic", "SUCCESS: Set ProjectionType to Orthographic", Projection,
			SceneCamera::ProjectionType::Orthographic },
		{ "Camera", "ProjectionType", "ORTHOGRAPHIC", "ERROR: Invalid ProjectionType. Expected: 'Perspective' or 'Orthographic'", Projection,
			SceneCamera::ProjectionType::Perspective },
		{ "Camera", "FOV", "60", "SUCCESS: Set FOV to 60.000000 degrees", FOV, 60.0f },
		{ "Camera", "FOV", "0", "SUCCESS: Set FOV to 0.000000 degrees", FOV, 0.001f },
		{ "Camera", "VerticalFOV", "-10", "SUCCESS: Set FOV to -10.000000 degrees", FOV, 0.001f },
		{ "Camera", "FieldOfView", "abc", "ERROR: Invalid float format for FOV", FOV, 50.0f },
		{ "Camera", "FOV", "nan", "ERROR: Invalid float format for FOV", FOV, 50.0f },
		{ "Camera", "Near", "-5", "SUCCESS: Set NearClip to -5.000000", PerspectiveNear, -5.0f },
		{ "Camera", "FarClip", "500", "SUCCESS: Set FarClip to 500.000000", PerspectiveFar, 500.0f },
		{ "Camera", "Far", "far", "ERROR: Invalid float format for FarClip", PerspectiveFar, 200.0f },
		{ "Camera", "Size", "20", "SUCCESS: Set OrthographicSize to 20.000000", OrthographicSize, 20.0f },
		{ "Camera", "primary", "true",
			"ERROR: Unknown property 'primary' for CameraComponent. Available: Primary, ProjectionType, FOV, NearClip, FarClip, OrthographicSize",
			Primary, false },
		// Sprite: exactly four numbers lead the text.
		{ "SpriteRenderer", "Color", "1 0 0 1 red", "SUCCESS: Set Color to (1.000000, 0.000000, 0.000000, 1.000000)", SpriteColor,
			glm::vec4(1.0f, 0.0f, 0.0f, 1.0f) },
		{ "SpriteRenderer", "Color", "1 0 0", spriteVec4, SpriteColor, spriteBefore },
		{ "SpriteRenderer", "Color", "1,0,0,1", spriteVec4, SpriteColor, spriteBefore },
		{ "SpriteRenderer", "Color", "1 0 0 inf", spriteVec4, SpriteColor, spriteBefore },
		{ "SpriteRendererComponent", "Tint", "1 1 1 1", "ERROR: Unknown property 'Tint' for SpriteRendererComponent. Available: Color", SpriteColor,
			spriteBefore },
		// Tag: any text, the empty one included.
		{ "Tag", "Name", "", "SUCCESS: Set Tag to ''", Tag, std::string() },
		{ "TagComponent", "Tag", " Board 2 ", "SUCCESS: Set Tag to ' Board 2 '", Tag, std::string(" Board 2 ") },
		{ "Tag", "Label", "x", "ERROR: Unknown property 'Label' for TagComponent. Available: Tag", Tag, std::string("Board") },
		// Text.
		{ "Text", "Text", "Hello", "SUCCESS: Set TextString to 'Hello'", TextString, std::string("Hello") },
		{ "Text", "Color", "0 0 1 1", "SUCCESS: Set Color to (0.000000, 0.000000, 1.000000, 1.000000)", TextColor, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f) },
		{ "Text", "Color", "0 0 1", "ERROR: Invalid vec4 format for Color. Expected: 'r g b a' (e.g., '1.0 1.0 1.0 1.0')", TextColor, glm::vec4(1.0f) },
		{ "Text", "ShadowColor", "", "ERROR: Invalid vec4 format for ShadowColor. Expected: 'r g b a' (e.g., '0.0 0.0 0.0 1.0')", ShadowColor,
			glm::vec4(0.0f, 0.0f, 0.0f, 0.5f) },
		{ "Text", "LineSpacing", "-0.25", "SUCCESS: Set LineSpacing to -0.250000", LineSpacing, -0.25f },
		{ "Text", "LineSpacing", "wide", "ERROR: Invalid float format for LineSpacing", LineSpacing, 0.5f },
		{ "TextComponent", "DropShadow", "1", "SUCCESS: Set DropShadow to true", DropShadow, true },
		{ "Text", "String", "x",
			"ERROR: Unknown property 'String' for TextComponent. Available: TextString, Color, LineSpacing, Kerning, MaxWidth, ScreenSpace, "
			"DropShadow, ShadowDistance, ShadowColor",
			TextString, std::string("Old") },
	};
	for (const Case& c : cases)
	{
		BuildScene();
		const uint64_t before = UndoCount();
		EXPECT_EQ(Set(c.Component, c.Property, c.Value), c.Reply) << c.Component << "." << c.Property << " = '" << c.Value << "'";
		EXPECT_EQ(c.Read(Board), c.After) << c.Component << "." << c.Property << " = '" << c.Value << "'";
		EXPECT_EQ(UndoCount() - before, std::string_view(c.Reply).starts_with("SUCCESS") ? 1u : 0u) << c.Component << "." << c.Property;
	}
}

// The camera draws and saves its own projection type: an agent's switch must reach it, and near and
// far then land on the projection just chosen.
TEST_F(MiscPropertySetterTest, ProjectionSwitchReachesTheDrawnCameraAndItsClipPlanes)
{
	ASSERT_EQ(Set("Camera", "ProjectionType", "orthographic"), "SUCCESS: Set ProjectionType to Orthographic");
	EXPECT_EQ(Camera().Camera.GetProjectionType(), SceneCamera::ProjectionType::Orthographic);
	EXPECT_EQ(Set("Camera", "Near", "-5"), "SUCCESS: Set NearClip to -5.000000");
	EXPECT_EQ(Set("Camera", "Far", "40"), "SUCCESS: Set FarClip to 40.000000");
	EXPECT_EQ(Camera().Camera.GetOrthographicNearClip(), -5.0f);
	EXPECT_EQ(Camera().Camera.GetOrthographicFarClip(), 40.0f);
	EXPECT_EQ(Camera().Camera.GetPerspectiveNearClip(), 0.5f);
	EXPECT_EQ(Camera().Camera.GetPerspectiveFarClip(), 200.0f);

	// Undo takes back the switch on both members together.
	EditorStack::Get().Pop();
	EditorStack::Get().Pop();
	EditorStack::Get().Pop();
	EXPECT_EQ(Camera().ProjectionType, SceneCamera::ProjectionType::Perspective);
	EXPECT_EQ(Camera().Camera.GetProjectionType(), SceneCamera::ProjectionType::Perspective);
	EXPECT_EQ(Camera().Camera.GetOrthographicNearClip(), 0.25f);
}

TEST_F(MiscPropertySetterTest, NewTextAndTagAreWhatLookupsAndCachesSee)
{
	ASSERT_EQ(Set("Text", "TextString", "Hello"), "SUCCESS: Set TextString to 'Hello'");
	EXPECT_EQ(Board.GetComponent<TextComponent>().TextHash, GetComponentStableHash("Hello"));
	ASSERT_EQ(Set("Tag", "Tag", "Sign"), "SUCCESS: Set Tag to 'Sign'");
	EXPECT_EQ(GetScene().TryGetEntityWithTag("Sign"), Board);
	EXPECT_FALSE(GetScene().TryGetEntityWithTag("Board"));
}

TEST_F(MiscPropertySetterTest, RefusalsBeforeTheProperty)
{
	const uint64_t before = UndoCount();
	EXPECT_EQ(MiscPropertySetter::SetProperty(nullptr, "Board", "Tag", "Tag", "x"), "ERROR: No active scene");
	EXPECT_THAT(Set("Tag", "Tag", "x", "Ghost"), testing::StartsWith("ERROR: Entity 'Ghost' not found."));
	EXPECT_EQ(Set("Camera", "FOV", "60", "Label"), "ERROR: Entity does not have CameraComponent");
	EXPECT_EQ(Set("SpriteRenderer", "Color", "1 1 1 1", "Label"), "ERROR: Entity does not have SpriteRendererComponent");
	EXPECT_EQ(Set("Sprite", "Color", "1 1 1 1"), "ERROR: Unknown misc component 'Sprite'. Supported: Camera, SpriteRenderer, Tag, Text");
	EXPECT_EQ(UndoCount(), before);
}

// An equal value still makes a step; two steps undo one at a time.
TEST_F(MiscPropertySetterTest, EachSuccessIsOneUndoStep)
{
	const uint64_t before = UndoCount();
	ASSERT_EQ(Set("Text", "Text", "Old"), "SUCCESS: Set TextString to 'Old'");
	EXPECT_EQ(UndoCount() - before, 1u);
	ASSERT_THAT(Set("Text", "Text", "First"), testing::StartsWith("SUCCESS"));
	ASSERT_THAT(Set("Text", "Text", "Second"), testing::StartsWith("SUCCESS"));
	EditorStack::Get().Pop();
	EXPECT_EQ(Board.GetComponent<TextComponent>().TextString, "First");
	EditorStack::Get().Pop();
	EXPECT_EQ(Board.GetComponent<TextComponent>().TextString, "Old");
}

} // namespace

} // namespace Vorna
