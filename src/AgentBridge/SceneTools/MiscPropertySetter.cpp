#include "AgentBridge/SceneTools/MiscPropertySetter.h"

#include "AgentBridge/SceneTools/PushUndoIfChanged.h"
#include "AgentBridge/SceneTools/SceneToolText.h"
#include "AgentBridge/Tools/AgentHelpers.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/ComponentStableHash.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Scene/Scene.h"

#include <algorithm>
#include <string_view>

namespace Vorna {

namespace {

using namespace SceneToolText;

// The narrowest field of view a camera keeps: a zero or negative one has no projection.
constexpr float s_MinimumFOV = 0.001f;

std::string SetProjectionType(CameraComponent& camera, const std::string& value)
{
	SceneCamera::ProjectionType type;
	if (value == "Perspective" || value == "perspective")
		type = SceneCamera::ProjectionType::Perspective;
	else if (value == "Orthographic" || value == "orthographic")
		type = SceneCamera::ProjectionType::Orthographic;
	else
		return "ERROR: Invalid ProjectionType. Expected: 'Perspective' or 'Orthographic'";
	// The camera's own type is what is drawn and saved; the two stay equal, as the script call
	// that changes a camera's projection keeps them.
	camera.ProjectionType = type;
	camera.Camera.SetProjectionType(type);
	return type == SceneCamera::ProjectionType::Perspective ? "SUCCESS: Set ProjectionType to Perspective"
															: "SUCCESS: Set ProjectionType to Orthographic";
}

std::string SetFOV(SceneCamera& camera, const std::string& value)
{
	float degrees = 0.0f;
	if (!AgentHelpers::ParseFloat(value, degrees))
		return "ERROR: Invalid float format for FOV";
	camera.SetPerspectiveVerticalFOV(std::max(degrees, s_MinimumFOV));
	// The reply quotes the value asked for, also when the floor replaced it.
	return "SUCCESS: Set FOV to " + FormatFloat(degrees) + " degrees";
}

// Near and far belong to the projection the component names at the time of the call.
std::string SetClip(CameraComponent& camera, std::string_view name, bool nearClip, const std::string& value)
{
	float distance = 0.0f;
	std::string reply = SetFloatField(name, value, distance);
	if (!reply.starts_with("SUCCESS:"))
		return reply;
	SceneCamera& sceneCamera = camera.Camera;
	const bool perspective = camera.ProjectionType == SceneCamera::ProjectionType::Perspective;
	if (nearClip && perspective)
		sceneCamera.SetPerspectiveNearClip(distance);
	else if (nearClip)
		sceneCamera.SetOrthographicNearClip(distance);
	else if (perspective)
		sceneCamera.SetPerspectiveFarClip(distance);
	else
		sceneCamera.SetOrthographicFarClip(distance);
	return reply;
}

std::string SetCamera(CameraComponent& camera, const std::string& property, const std::string& value)
{
	if (property == "Primary")
		return SetBoolField("Primary", value, camera.Primary);
	if (property == "ProjectionType" || property == "Projection")
		return SetProjectionType(camera, value);
	if (property == "FOV" || property == "FieldOfView" || property == "VerticalFOV")
		return SetFOV(camera.Camera, value);
	if (property == "NearClip" || property == "Near")
		return SetClip(camera, "NearClip", true, value);
	if (property == "FarClip" || property == "Far")
		return SetClip(camera, "FarClip", false, value);
	if (property == "OrthographicSize" || property == "Size")
	{
		float size = 0.0f;
		std::string reply = SetFloatField("OrthographicSize", value, size);
		if (reply.starts_with("SUCCESS:"))
			camera.Camera.SetOrthographicSize(size);
		return reply;
	}
	return UnknownProperty(property, "' for CameraComponent. Available: Primary, ProjectionType, FOV, NearClip, FarClip, OrthographicSize");
}

std::string SetSprite(SpriteRendererComponent& sprite, const std::string& property, const std::string& value)
{
	if (property == "Color")
		return SetVec4Field("Color", value, sprite.Color, "'r g b a' (e.g., '1.0 0.0 0.0 1.0')");
	return UnknownProperty(property, "' for SpriteRendererComponent. Available: Color");
}

// Any text is a name, the empty one included.
std::string SetTag(TagComponent& tag, const std::string& property, const std::string& value)
{
	if (property == "Tag" || property == "Name")
	{
		tag.Tag = value;
		return "SUCCESS: Set Tag to '" + value + "'";
	}
	return UnknownProperty(property, "' for TagComponent. Available: Tag");
}

std::string SetText(TextComponent& text, const std::string& property, const std::string& value)
{
	if (property == "TextString" || property == "Text")
	{
		text.TextString = value;
		// Text caches notice a new string by its hash, as they do when a script or the scene file sets it.
		text.TextHash = GetComponentStableHash(value);
		return "SUCCESS: Set TextString to '" + value + "'";
	}
	if (property == "Color")
		return SetVec4Field("Color", value, text.Color, "'r g b a' (e.g., '1.0 1.0 1.0 1.0')");
	if (property == "LineSpacing")
		return SetFloatField("LineSpacing", value, text.LineSpacing);
	if (property == "Kerning")
		return SetFloatField("Kerning", value, text.Kerning);
	if (property == "MaxWidth")
		return SetFloatField("MaxWidth", value, text.MaxWidth);
	if (property == "ScreenSpace")
		return SetBoolField("ScreenSpace", value, text.ScreenSpace);
	if (property == "DropShadow")
		return SetBoolField("DropShadow", value, text.DropShadow);
	if (property == "ShadowDistance")
		return SetFloatField("ShadowDistance", value, text.ShadowDistance);
	if (property == "ShadowColor")
		return SetVec4Field("ShadowColor", value, text.ShadowColor, "'r g b a' (e.g., '0.0 0.0 0.0 1.0')");
	return UnknownProperty(property,
		"' for TextComponent. Available: TextString, Color, LineSpacing, Kerning, MaxWidth, ScreenSpace, DropShadow, ShadowDistance, ShadowColor");
}

} // namespace

std::string MiscPropertySetter::SetProperty(Ref<Scene> scene, const std::string& entity, const std::string& componentType, const std::string& property, const std::string& value)
{
	if (!scene)
		return NoActiveScene;
	auto [target, error] = ResolveEntity(scene, entity);
	if (!error.empty())
		return error;

	if (IsComponentName(componentType, "Camera"))
		return SetComponentProperty(target, "CameraComponent", &SetCamera, property, value);
	if (IsComponentName(componentType, "SpriteRenderer"))
		return SetComponentProperty(target, "SpriteRendererComponent", &SetSprite, property, value);
	if (IsComponentName(componentType, "Tag"))
		return SetComponentProperty(target, "TagComponent", &SetTag, property, value);
	if (IsComponentName(componentType, "Text"))
		return SetComponentProperty(target, "TextComponent", &SetText, property, value);
	return "ERROR: Unknown misc component '" + componentType + "'. Supported: Camera, SpriteRenderer, Tag, Text";
}

} // namespace Vorna
