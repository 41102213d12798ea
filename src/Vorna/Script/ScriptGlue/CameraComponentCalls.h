#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The CameraComponent internal calls of managed scripts. Main thread unless a call says otherwise.
namespace Vorna::InternalCalls {

void CameraComponent_SetPerspective(uint64_t entityID, float verticalFov, float nearClip, float farClip);
void CameraComponent_SetOrthographic(uint64_t entityID, float size, float nearClip, float farClip);
float CameraComponent_GetVerticalFOV(uint64_t entityID);
void CameraComponent_SetVerticalFOV(uint64_t entityID, float value);
float CameraComponent_GetPerspectiveNearClip(uint64_t entityID);
void CameraComponent_SetPerspectiveNearClip(uint64_t entityID, float value);
float CameraComponent_GetPerspectiveFarClip(uint64_t entityID);
void CameraComponent_SetPerspectiveFarClip(uint64_t entityID, float value);
float CameraComponent_GetOrthographicSize(uint64_t entityID);
void CameraComponent_SetOrthographicSize(uint64_t entityID, float value);
float CameraComponent_GetOrthographicNearClip(uint64_t entityID);
void CameraComponent_SetOrthographicNearClip(uint64_t entityID, float value);
float CameraComponent_GetOrthographicFarClip(uint64_t entityID);
void CameraComponent_SetOrthographicFarClip(uint64_t entityID, float value);
int32_t CameraComponent_GetProjectionType(uint64_t entityID);
void CameraComponent_SetProjectionType(uint64_t entityID, int32_t type);
bool CameraComponent_GetPrimary(uint64_t entityID);
void CameraComponent_SetPrimary(uint64_t entityID, uint32_t value);
void CameraComponent_ToScreenSpace(uint64_t entityID, const glm::vec3* worldPosition, glm::vec2* outResult);
void CameraComponent_GetRayDirection(uint64_t entityID, const glm::vec2* screenPosition, glm::vec3* outResult);

} // namespace Vorna::InternalCalls
