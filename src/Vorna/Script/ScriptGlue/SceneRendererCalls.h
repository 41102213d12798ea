#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The SceneRenderer internal calls of managed scripts. Main thread unless a call says otherwise.
namespace Vorna::InternalCalls {

float SceneRenderer_GetOpacity();
void SceneRenderer_SetOpacity(float value);
bool SceneRenderer_DepthOfField_IsEnabled();
void SceneRenderer_DepthOfField_SetEnabled(uint32_t value);
float SceneRenderer_DepthOfField_GetFocusDistance();
void SceneRenderer_DepthOfField_SetFocusDistance(float value);
float SceneRenderer_DepthOfField_GetBlurSize();
void SceneRenderer_DepthOfField_SetBlurSize(float value);
void SceneRenderer_GTAO_SetEffectRadius(float value);
float SceneRenderer_GTAO_GetEffectRadius();
void SceneRenderer_GTAO_SetEffectFalloffRange(float value);
float SceneRenderer_GTAO_GetEffectFalloffRange();
void SceneRenderer_GTAO_SetRadiusMultiplier(float value);
float SceneRenderer_GTAO_GetRadiusMultiplier();
void SceneRenderer_GTAO_SetDenoiseBlurBeta(float value);
float SceneRenderer_GTAO_GetDenoiseBlurBeta();
void SceneRenderer_GTAO_SetHalfRes(uint32_t value);
bool SceneRenderer_GTAO_GetHalfRes();
void SceneRenderer_GTAO_SetSampleDistributionPower(float value);
float SceneRenderer_GTAO_GetSampleDistributionPower();
void SceneRenderer_GTAO_SetThinOccluderCompensation(float value);
float SceneRenderer_GTAO_GetThinOccluderCompensation();
void SceneRenderer_GTAO_SetDepthMIPSamplingOffset(float value);
float SceneRenderer_GTAO_GetDepthMIPSamplingOffset();
void SceneRenderer_GTAO_SetShadowTolerance(float value);
float SceneRenderer_GTAO_GetShadowTolerance();
void SceneRenderer_Bloom_SetEnabled(uint32_t value);
bool SceneRenderer_Bloom_GetEnabled();
void SceneRenderer_Bloom_SetThreshold(float value);
float SceneRenderer_Bloom_GetThreshold();
void SceneRenderer_Bloom_SetKnee(float value);
float SceneRenderer_Bloom_GetKnee();
void SceneRenderer_Bloom_SetUpsampleScale(float value);
float SceneRenderer_Bloom_GetUpsampleScale();
void SceneRenderer_Bloom_SetIntensity(float value);
float SceneRenderer_Bloom_GetIntensity();
void SceneRenderer_Bloom_SetDirtIntensity(float value);
float SceneRenderer_Bloom_GetDirtIntensity();

} // namespace Vorna::InternalCalls
