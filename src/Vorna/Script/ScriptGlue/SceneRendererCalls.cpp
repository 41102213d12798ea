#include "Vorna/Script/ScriptGlue/SceneRendererCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

float SceneRenderer_GetOpacity()
{
	ReportStandIn("SceneRenderer_GetOpacity");
	return {};
}

void SceneRenderer_SetOpacity(float)
{
	ReportStandIn("SceneRenderer_SetOpacity");
}

void SceneRenderer_DepthOfField_IsEnabled()
{
	ReportStandIn("SceneRenderer_DepthOfField_IsEnabled");
}

void SceneRenderer_DepthOfField_SetEnabled()
{
	ReportStandIn("SceneRenderer_DepthOfField_SetEnabled");
}

void SceneRenderer_DepthOfField_GetFocusDistance()
{
	ReportStandIn("SceneRenderer_DepthOfField_GetFocusDistance");
}

void SceneRenderer_DepthOfField_SetFocusDistance()
{
	ReportStandIn("SceneRenderer_DepthOfField_SetFocusDistance");
}

void SceneRenderer_DepthOfField_GetBlurSize()
{
	ReportStandIn("SceneRenderer_DepthOfField_GetBlurSize");
}

void SceneRenderer_DepthOfField_SetBlurSize()
{
	ReportStandIn("SceneRenderer_DepthOfField_SetBlurSize");
}

void SceneRenderer_GTAO_SetEffectRadius()
{
	ReportStandIn("SceneRenderer_GTAO_SetEffectRadius");
}

void SceneRenderer_GTAO_GetEffectRadius()
{
	ReportStandIn("SceneRenderer_GTAO_GetEffectRadius");
}

void SceneRenderer_GTAO_SetEffectFalloffRange()
{
	ReportStandIn("SceneRenderer_GTAO_SetEffectFalloffRange");
}

void SceneRenderer_GTAO_GetEffectFalloffRange()
{
	ReportStandIn("SceneRenderer_GTAO_GetEffectFalloffRange");
}

void SceneRenderer_GTAO_SetRadiusMultiplier()
{
	ReportStandIn("SceneRenderer_GTAO_SetRadiusMultiplier");
}

void SceneRenderer_GTAO_GetRadiusMultiplier()
{
	ReportStandIn("SceneRenderer_GTAO_GetRadiusMultiplier");
}

void SceneRenderer_GTAO_SetDenoiseBlurBeta()
{
	ReportStandIn("SceneRenderer_GTAO_SetDenoiseBlurBeta");
}

void SceneRenderer_GTAO_GetDenoiseBlurBeta()
{
	ReportStandIn("SceneRenderer_GTAO_GetDenoiseBlurBeta");
}

void SceneRenderer_GTAO_SetHalfRes()
{
	ReportStandIn("SceneRenderer_GTAO_SetHalfRes");
}

void SceneRenderer_GTAO_GetHalfRes()
{
	ReportStandIn("SceneRenderer_GTAO_GetHalfRes");
}

void SceneRenderer_GTAO_SetSampleDistributionPower()
{
	ReportStandIn("SceneRenderer_GTAO_SetSampleDistributionPower");
}

void SceneRenderer_GTAO_GetSampleDistributionPower()
{
	ReportStandIn("SceneRenderer_GTAO_GetSampleDistributionPower");
}

void SceneRenderer_GTAO_SetThinOccluderCompensation()
{
	ReportStandIn("SceneRenderer_GTAO_SetThinOccluderCompensation");
}

void SceneRenderer_GTAO_GetThinOccluderCompensation()
{
	ReportStandIn("SceneRenderer_GTAO_GetThinOccluderCompensation");
}

void SceneRenderer_GTAO_SetDepthMIPSamplingOffset(const glm::vec3*)
{
	ReportStandIn("SceneRenderer_GTAO_SetDepthMIPSamplingOffset");
}

void SceneRenderer_GTAO_GetDepthMIPSamplingOffset(const glm::vec3*)
{
	ReportStandIn("SceneRenderer_GTAO_GetDepthMIPSamplingOffset");
}

void SceneRenderer_GTAO_SetShadowTolerance()
{
	ReportStandIn("SceneRenderer_GTAO_SetShadowTolerance");
}

void SceneRenderer_GTAO_GetShadowTolerance()
{
	ReportStandIn("SceneRenderer_GTAO_GetShadowTolerance");
}

void SceneRenderer_Bloom_SetEnabled()
{
	ReportStandIn("SceneRenderer_Bloom_SetEnabled");
}

void SceneRenderer_Bloom_GetEnabled()
{
	ReportStandIn("SceneRenderer_Bloom_GetEnabled");
}

void SceneRenderer_Bloom_SetThreshold()
{
	ReportStandIn("SceneRenderer_Bloom_SetThreshold");
}

void SceneRenderer_Bloom_GetThreshold()
{
	ReportStandIn("SceneRenderer_Bloom_GetThreshold");
}

void SceneRenderer_Bloom_SetKnee()
{
	ReportStandIn("SceneRenderer_Bloom_SetKnee");
}

void SceneRenderer_Bloom_GetKnee()
{
	ReportStandIn("SceneRenderer_Bloom_GetKnee");
}

void SceneRenderer_Bloom_SetUpsampleScale()
{
	ReportStandIn("SceneRenderer_Bloom_SetUpsampleScale");
}

void SceneRenderer_Bloom_GetUpsampleScale()
{
	ReportStandIn("SceneRenderer_Bloom_GetUpsampleScale");
}

void SceneRenderer_Bloom_SetIntensity()
{
	ReportStandIn("SceneRenderer_Bloom_SetIntensity");
}

void SceneRenderer_Bloom_GetIntensity()
{
	ReportStandIn("SceneRenderer_Bloom_GetIntensity");
}

void SceneRenderer_Bloom_SetDirtIntensity()
{
	ReportStandIn("SceneRenderer_Bloom_SetDirtIntensity");
}

void SceneRenderer_Bloom_GetDirtIntensity()
{
	ReportStandIn("SceneRenderer_Bloom_GetDirtIntensity");
}

} // namespace Vorna::InternalCalls
