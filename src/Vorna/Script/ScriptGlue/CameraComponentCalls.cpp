#include "Vorna/Script/ScriptGlue/CameraComponentCalls.h"

#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include <glm/glm.hpp>

#include <string_view>

namespace Vorna::InternalCalls {

namespace {

using InternalCallsHelpers::ResolveComponent;

// A field of view of 0 or less gives a degenerate projection; the camera keeps at least this many degrees.
constexpr float MinimumVerticalFOV = 0.001f;

// The camera a call names, or null (reported) when the call must do nothing.
SceneCamera* ResolveCamera(std::string_view call, uint64_t entityID)
{
	CameraComponent* component = ResolveComponent<CameraComponent>(call, entityID);
	return component ? &component->Camera : nullptr;
}

template<typename Read>
float ReadCamera(std::string_view call, uint64_t entityID, Read read)
{
	const SceneCamera* camera = ResolveCamera(call, entityID);
	return camera ? read(*camera) : 0.0f;
}

template<typename Write>
void WriteCamera(std::string_view call, uint64_t entityID, Write write)
{
	if (SceneCamera* camera = ResolveCamera(call, entityID))
		write(*camera);
}

template<glm::length_t Size>
bool IsFinite(const glm::vec<Size, float>& value)
{
	return !glm::any(glm::isnan(value)) && !glm::any(glm::isinf(value));
}

} // namespace

void CameraComponent_SetPerspective(uint64_t entityID, float verticalFov, float nearClip, float farClip)
{
	WriteCamera("CameraComponent_SetPerspective", entityID, [&](SceneCamera& camera) { camera.SetPerspective(verticalFov, nearClip, farClip); });
}

void CameraComponent_SetOrthographic(uint64_t entityID, float size, float nearClip, float farClip)
{
	WriteCamera("CameraComponent_SetOrthographic", entityID, [&](SceneCamera& camera) { camera.SetOrthographic(size, nearClip, farClip); });
}

float CameraComponent_GetVerticalFOV(uint64_t entityID)
{
	return ReadCamera("CameraComponent_GetVerticalFOV", entityID, [](const SceneCamera& camera) { return camera.GetPerspectiveVerticalFOV(); });
}

void CameraComponent_SetVerticalFOV(uint64_t entityID, float value)
{
	// Written so that NaN, which compares false, takes the minimum too.
	const float degrees = value >= MinimumVerticalFOV ? value : MinimumVerticalFOV;
	WriteCamera("CameraComponent_SetVerticalFOV", entityID, [&](SceneCamera& camera) { camera.SetPerspectiveVerticalFOV(degrees); });
}

float CameraComponent_GetPerspectiveNearClip(uint64_t entityID)
{
	return ReadCamera("CameraComponent_GetPerspectiveNearClip", entityID, [](const SceneCamera& camera) { return camera.GetPerspectiveNearClip(); });
}

void CameraComponent_SetPerspectiveNearClip(uint64_t entityID, float value)
{
	WriteCamera("CameraComponent_SetPerspectiveNearClip", entityID, [&](SceneCamera& camera) { camera.SetPerspectiveNearClip(value); });
}

float CameraComponent_GetPerspectiveFarClip(uint64_t entityID)
{
	return ReadCamera("CameraComponent_GetPerspectiveFarClip", entityID, [](const SceneCamera& camera) { return camera.GetPerspectiveFarClip(); });
}

void CameraComponent_SetPerspectiveFarClip(uint64_t entityID, float value)
{
	WriteCamera("CameraComponent_SetPerspectiveFarClip", entityID, [&](SceneCamera& camera) { camera.SetPerspectiveFarClip(value); });
}

float CameraComponent_GetOrthographicSize(uint64_t entityID)
{
	return ReadCamera("CameraComponent_GetOrthographicSize", entityID, [](const SceneCamera& camera) { return camera.GetOrthographicSize(); });
}

void CameraComponent_SetOrthographicSize(uint64_t entityID, float value)
{
	WriteCamera("CameraComponent_SetOrthographicSize", entityID, [&](SceneCamera& camera) { camera.SetOrthographicSize(value); });
}

float CameraComponent_GetOrthographicNearClip(uint64_t entityID)
{
	return ReadCamera("CameraComponent_GetOrthographicNearClip", entityID, [](const SceneCamera& camera) { return camera.GetOrthographicNearClip(); });
}

void CameraComponent_SetOrthographicNearClip(uint64_t entityID, float value)
{
	WriteCamera("CameraComponent_SetOrthographicNearClip", entityID, [&](SceneCamera& camera) { camera.SetOrthographicNearClip(value); });
}

float CameraComponent_GetOrthographicFarClip(uint64_t entityID)
{
	return ReadCamera("CameraComponent_GetOrthographicFarClip", entityID, [](const SceneCamera& camera) { return camera.GetOrthographicFarClip(); });
}

void CameraComponent_SetOrthographicFarClip(uint64_t entityID, float value)
{
	WriteCamera("CameraComponent_SetOrthographicFarClip", entityID, [&](SceneCamera& camera) { camera.SetOrthographicFarClip(value); });
}

int32_t CameraComponent_GetProjectionType(uint64_t entityID)
{
	const CameraComponent* component = ResolveComponent<CameraComponent>("CameraComponent_GetProjectionType", entityID);
	return component ? int32_t(component->ProjectionType) : 0;
}

void CameraComponent_SetProjectionType(uint64_t entityID, int32_t type)
{
	// Unchecked: a type outside the known two is stored and leaves the camera's matrices as they were.
	if (CameraComponent* component = ResolveComponent<CameraComponent>("CameraComponent_SetProjectionType", entityID))
	{
		component->ProjectionType = SceneCamera::ProjectionType(type);
		component->Camera.SetProjectionType(SceneCamera::ProjectionType(type));
	}
}

bool CameraComponent_GetPrimary(uint64_t entityID)
{
	const CameraComponent* component = ResolveComponent<CameraComponent>("CameraComponent_GetPrimary", entityID);
	return component && component->Primary;
}

void CameraComponent_SetPrimary(uint64_t entityID, uint32_t value)
{
	if (CameraComponent* component = ResolveComponent<CameraComponent>("CameraComponent_SetPrimary", entityID))
		component->Primary = value != 0;
}

void CameraComponent_ToScreenSpace(uint64_t entityID, const glm::vec3* worldPosition, glm::vec2* outResult)
{
	*outResult = glm::vec2(0.0f);
	const Ref<Scene> scene = ScriptEngine::GetInstance().GetSceneContext();
	const CameraComponent* component = ResolveComponent<CameraComponent>("CameraComponent_ToScreenSpace", entityID);
	if (!component || !scene)
		return;

	// Measured from the viewport's corner, y not flipped: NDC -1..1 maps to 0..size.
	const float width = float(uint32_t(scene->GetViewportWidth()));
	const float height = float(uint32_t(scene->GetViewportHeight()));
	const Entity entity = InternalCallsHelpers::GetEntity(entityID);
	const glm::mat4 view = glm::inverse(scene->GetWorldSpaceTransformMatrix(entity));
	const glm::vec4 clip = component->Camera.GetProjectionMatrix() * view * glm::vec4(*worldPosition, 1.0f);
	// A point in the camera's own plane has no projection; the call answers the zero vector then.
	if (clip.w == 0.0f)
		return;
	const glm::vec2 ndc = glm::vec2(clip) / clip.w;
	const glm::vec2 screen((ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height);
	if (IsFinite(screen))
		*outResult = screen;
}

void CameraComponent_GetRayDirection(uint64_t entityID, const glm::vec2* screenPosition, glm::vec3* outResult)
{
	*outResult = glm::vec3(0.0f);
	const Ref<Scene> scene = ScriptEngine::GetInstance().GetSceneContext();
	const CameraComponent* component = ResolveComponent<CameraComponent>("CameraComponent_GetRayDirection", entityID);
	if (!component || !scene)
		return;

	// A camera never rendered has an empty viewport, through which no ray passes: the zero vector.
	const SceneCamera::ViewportBounds& bounds = component->Camera.GetViewportBounds();
	const float width = float(bounds.Right - bounds.Left);
	const float height = float(bounds.Bottom - bounds.Top);
	if (width == 0.0f || height == 0.0f)
		return;
	const float u = (screenPosition->x - float(bounds.Left)) / width;
	const float v = (screenPosition->y - float(bounds.Top)) / height;
	const glm::vec2 ndc(2.0f * u - 1.0f, 2.0f * (1.0f - v) - 1.0f); // the top edge is NDC y = +1

	// Depth 1 is the near plane of the depth-reversed projection; the point stays undivided, as
	// only its direction counts.
	const glm::vec4 eye = glm::inverse(component->Camera.GetProjectionMatrix()) * glm::vec4(ndc, 1.0f, 1.0f);
	const Entity entity = InternalCallsHelpers::GetEntity(entityID);
	const glm::vec3 direction = glm::vec3(scene->GetWorldSpaceTransformMatrix(entity) * glm::vec4(glm::vec3(eye), 0.0f));
	const float length = glm::length(direction);
	if (length > 0.0f && IsFinite(direction / length))
		*outResult = direction / length;
}

} // namespace Vorna::InternalCalls
