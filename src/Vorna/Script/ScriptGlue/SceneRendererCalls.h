#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The SceneRenderer internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

float SceneRenderer_GetOpacity();
void SceneRenderer_SetOpacity(float value);
void SceneRenderer_DepthOfField_IsEnabled();
void SceneRenderer_DepthOfField_SetEnabled();
void SceneRenderer_DepthOfField_GetFocusDistance();
void SceneRenderer_DepthOfField_SetFocusDistance();
void SceneRenderer_DepthOfField_GetBlurSize();
void SceneRenderer_DepthOfField_SetBlurSize();
void SceneRenderer_GTAO_SetEffectRadius();
void SceneRenderer_GTAO_GetEffectRadius();
void SceneRenderer_GTAO_SetEffectFalloffRange();
void SceneRenderer_GTAO_GetEffectFalloffRange();
void SceneRenderer_GTAO_SetRadiusMultiplier();
void SceneRenderer_GTAO_GetRadiusMultiplier();
void SceneRenderer_GTAO_SetDenoiseBlurBeta();
void SceneRenderer_GTAO_GetDenoiseBlurBeta();
void SceneRenderer_GTAO_SetHalfRes();
void SceneRenderer_GTAO_GetHalfRes();
void SceneRenderer_GTAO_SetSampleDistributionPower();
void SceneRenderer_GTAO_GetSampleDistributionPower();
void SceneRenderer_GTAO_SetThinOccluderCompensation();
void SceneRenderer_GTAO_GetThinOccluderCompensation();
void SceneRenderer_GTAO_SetDepthMIPSamplingOffset(const glm::vec3* value);
void SceneRenderer_GTAO_GetDepthMIPSamplingOffset(const glm::vec3* value);
void SceneRenderer_GTAO_SetShadowTolerance();
void SceneRenderer_GTAO_GetShadowTolerance();
void SceneRenderer_Bloom_SetEnabled();
void SceneRenderer_Bloom_GetEnabled();
void SceneRenderer_Bloom_SetThreshold();
void SceneRenderer_Bloom_GetThreshold();
void SceneRenderer_Bloom_SetKnee();
void SceneRenderer_Bloom_GetKnee();
void SceneRenderer_Bloom_SetUpsampleScale();
void SceneRenderer_Bloom_GetUpsampleScale();
void SceneRenderer_Bloom_SetIntensity();
void SceneRenderer_Bloom_GetIntensity();
void SceneRenderer_Bloom_SetDirtIntensity();
void SceneRenderer_Bloom_GetDirtIntensity();

} // namespace Vorna::InternalCalls
