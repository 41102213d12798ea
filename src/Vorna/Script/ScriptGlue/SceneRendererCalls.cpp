#include "Vorna/Script/ScriptGlue/SceneRendererCalls.h"

#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/SceneSettings.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include <string_view>

// The calls act on the renderer the script engine holds: the main viewport's, which shows the
// running scene. Without one they answer a new renderer's values and change nothing.
namespace Vorna::InternalCalls {

namespace {

using InternalCallsHelpers::ReportCallError;

Ref<SceneRenderer> Renderer(std::string_view call)
{
	Ref<SceneRenderer> renderer = ScriptEngine::GetInstance().GetSceneRenderer();
	if (!renderer)
		ReportCallError(call, 0, "no scene renderer is set; the call answers its default and changes nothing");
	return renderer;
}

template<typename Value>
Value ReadDepthOfField(std::string_view call, Value SceneRendererDOFSettings::*field)
{
	const Ref<SceneRenderer> renderer = Renderer(call);
	return renderer ? renderer->GetDOFSettings().*field : SceneRendererDOFSettings {}.*field;
}

template<typename Value>
void WriteDepthOfField(std::string_view call, Value SceneRendererDOFSettings::*field, Value value)
{
	if (const Ref<SceneRenderer> renderer = Renderer(call))
		renderer->GetDOFSettings().*field = value;
}

float ReadGTAO(std::string_view call, float GTAOData::*field)
{
	const Ref<SceneRenderer> renderer = Renderer(call);
	return renderer ? renderer->GetGTAOData().*field : GTAOData {}.*field;
}

void WriteGTAO(std::string_view call, float GTAOData::*field, float value)
{
	if (const Ref<SceneRenderer> renderer = Renderer(call))
		renderer->GetGTAOData().*field = value;
}

// Bloom belongs to the scene: every render copies the scene's bloom settings over the renderer's,
// so a script's value is kept in the current scene (the play copy during play, never saved) and
// given to the renderer at once. `field` picks the same member from either record.
template<typename Field>
auto ReadBloom(std::string_view call, Field field)
{
	const Ref<SceneRenderer> renderer = Renderer(call);
	SceneRendererBloomSettings defaults;
	if (!renderer)
		return field(defaults);
	if (const Ref<Scene> scene = ScriptEngine::GetInstance().GetSceneContext())
		return field(scene->GetSettings().Bloom);
	return field(renderer->GetBloomSettings());
}

template<typename Field, typename Value>
void WriteBloom(std::string_view call, Field field, Value value)
{
	const Ref<SceneRenderer> renderer = Renderer(call);
	if (!renderer)
		return;
	if (const Ref<Scene> scene = ScriptEngine::GetInstance().GetSceneContext())
		field(scene->GetSettings().Bloom) = value;
	field(renderer->GetBloomSettings()) = value;
}

constexpr auto BloomEnabled = [](auto& bloom) -> auto& { return bloom.Enabled; };
constexpr auto BloomThreshold = [](auto& bloom) -> auto& { return bloom.Threshold; };
constexpr auto BloomKnee = [](auto& bloom) -> auto& { return bloom.Knee; };
constexpr auto BloomUpsampleScale = [](auto& bloom) -> auto& { return bloom.UpsampleScale; };
constexpr auto BloomIntensity = [](auto& bloom) -> auto& { return bloom.Intensity; };
constexpr auto BloomDirtIntensity = [](auto& bloom) -> auto& { return bloom.DirtIntensity; };

} // namespace

float SceneRenderer_GetOpacity()
{
	const Ref<SceneRenderer> renderer = Renderer("SceneRenderer_GetOpacity");
	return renderer ? renderer->GetOpacity() : 1.0f;
}

void SceneRenderer_SetOpacity(float value)
{
	if (const Ref<SceneRenderer> renderer = Renderer("SceneRenderer_SetOpacity"))
		renderer->GetOpacity() = value;
}

bool SceneRenderer_DepthOfField_IsEnabled()
{
	return ReadDepthOfField("SceneRenderer_DepthOfField_IsEnabled", &SceneRendererDOFSettings::Enabled);
}

void SceneRenderer_DepthOfField_SetEnabled(uint32_t value)
{
	WriteDepthOfField("SceneRenderer_DepthOfField_SetEnabled", &SceneRendererDOFSettings::Enabled, value != 0);
}

float SceneRenderer_DepthOfField_GetFocusDistance()
{
	return ReadDepthOfField("SceneRenderer_DepthOfField_GetFocusDistance", &SceneRendererDOFSettings::FocusDistance);
}

void SceneRenderer_DepthOfField_SetFocusDistance(float value)
{
	WriteDepthOfField("SceneRenderer_DepthOfField_SetFocusDistance", &SceneRendererDOFSettings::FocusDistance, value);
}

float SceneRenderer_DepthOfField_GetBlurSize()
{
	return ReadDepthOfField("SceneRenderer_DepthOfField_GetBlurSize", &SceneRendererDOFSettings::BlurSize);
}

void SceneRenderer_DepthOfField_SetBlurSize(float value)
{
	WriteDepthOfField("SceneRenderer_DepthOfField_SetBlurSize", &SceneRendererDOFSettings::BlurSize, value);
}

void SceneRenderer_GTAO_SetEffectRadius(float value)
{
	WriteGTAO("SceneRenderer_GTAO_SetEffectRadius", &GTAOData::EffectRadius, value);
}

float SceneRenderer_GTAO_GetEffectRadius()
{
	return ReadGTAO("SceneRenderer_GTAO_GetEffectRadius", &GTAOData::EffectRadius);
}

void SceneRenderer_GTAO_SetEffectFalloffRange(float value)
{
	WriteGTAO("SceneRenderer_GTAO_SetEffectFalloffRange", &GTAOData::EffectFalloffRange, value);
}

float SceneRenderer_GTAO_GetEffectFalloffRange()
{
	return ReadGTAO("SceneRenderer_GTAO_GetEffectFalloffRange", &GTAOData::EffectFalloffRange);
}

void SceneRenderer_GTAO_SetRadiusMultiplier(float value)
{
	WriteGTAO("SceneRenderer_GTAO_SetRadiusMultiplier", &GTAOData::RadiusMultiplier, value);
}

float SceneRenderer_GTAO_GetRadiusMultiplier()
{
	return ReadGTAO("SceneRenderer_GTAO_GetRadiusMultiplier", &GTAOData::RadiusMultiplier);
}

void SceneRenderer_GTAO_SetDenoiseBlurBeta(float value)
{
	WriteGTAO("SceneRenderer_GTAO_SetDenoiseBlurBeta", &GTAOData::DenoiseBlurBeta, value);
}

float SceneRenderer_GTAO_GetDenoiseBlurBeta()
{
	return ReadGTAO("SceneRenderer_GTAO_GetDenoiseBlurBeta", &GTAOData::DenoiseBlurBeta);
}

void SceneRenderer_GTAO_SetHalfRes(uint32_t value)
{
	// The ambient-occlusion targets change size with the flag, so they are made anew, as the
	// renderer panel does.
	if (const Ref<SceneRenderer> renderer = Renderer("SceneRenderer_GTAO_SetHalfRes"))
	{
		renderer->GetAOHalfRes() = value != 0;
		renderer->GetGTAOData().HalfRes = value != 0 ? 1u : 0u;
		renderer->MarkTargetsForRecreation();
	}
}

bool SceneRenderer_GTAO_GetHalfRes()
{
	const Ref<SceneRenderer> renderer = Renderer("SceneRenderer_GTAO_GetHalfRes");
	return renderer && renderer->GetAOHalfRes();
}

void SceneRenderer_GTAO_SetSampleDistributionPower(float value)
{
	WriteGTAO("SceneRenderer_GTAO_SetSampleDistributionPower", &GTAOData::SampleDistributionPower, value);
}

float SceneRenderer_GTAO_GetSampleDistributionPower()
{
	return ReadGTAO("SceneRenderer_GTAO_GetSampleDistributionPower", &GTAOData::SampleDistributionPower);
}

void SceneRenderer_GTAO_SetThinOccluderCompensation(float value)
{
	WriteGTAO("SceneRenderer_GTAO_SetThinOccluderCompensation", &GTAOData::ThinOccluderCompensation, value);
}

float SceneRenderer_GTAO_GetThinOccluderCompensation()
{
	return ReadGTAO("SceneRenderer_GTAO_GetThinOccluderCompensation", &GTAOData::ThinOccluderCompensation);
}

void SceneRenderer_GTAO_SetDepthMIPSamplingOffset(float value)
{
	WriteGTAO("SceneRenderer_GTAO_SetDepthMIPSamplingOffset", &GTAOData::DepthMIPSamplingOffset, value);
}

float SceneRenderer_GTAO_GetDepthMIPSamplingOffset()
{
	return ReadGTAO("SceneRenderer_GTAO_GetDepthMIPSamplingOffset", &GTAOData::DepthMIPSamplingOffset);
}

// The constants' shadow tolerance is overwritten from this option every frame, so the option is
// what a script must change for the value to take effect.
void SceneRenderer_GTAO_SetShadowTolerance(float value)
{
	if (const Ref<SceneRenderer> renderer = Renderer("SceneRenderer_GTAO_SetShadowTolerance"))
		renderer->GetOptions().ShadowTolerance = value;
}

float SceneRenderer_GTAO_GetShadowTolerance()
{
	const Ref<SceneRenderer> renderer = Renderer("SceneRenderer_GTAO_GetShadowTolerance");
	return renderer ? renderer->GetOptions().ShadowTolerance : SceneRendererOptions {}.ShadowTolerance;
}

void SceneRenderer_Bloom_SetEnabled(uint32_t value)
{
	WriteBloom("SceneRenderer_Bloom_SetEnabled", BloomEnabled, value != 0);
}

bool SceneRenderer_Bloom_GetEnabled()
{
	return ReadBloom("SceneRenderer_Bloom_GetEnabled", BloomEnabled);
}

void SceneRenderer_Bloom_SetThreshold(float value)
{
	WriteBloom("SceneRenderer_Bloom_SetThreshold", BloomThreshold, value);
}

float SceneRenderer_Bloom_GetThreshold()
{
	return ReadBloom("SceneRenderer_Bloom_GetThreshold", BloomThreshold);
}

void SceneRenderer_Bloom_SetKnee(float value)
{
	WriteBloom("SceneRenderer_Bloom_SetKnee", BloomKnee, value);
}

float SceneRenderer_Bloom_GetKnee()
{
	return ReadBloom("SceneRenderer_Bloom_GetKnee", BloomKnee);
}

void SceneRenderer_Bloom_SetUpsampleScale(float value)
{
	WriteBloom("SceneRenderer_Bloom_SetUpsampleScale", BloomUpsampleScale, value);
}

float SceneRenderer_Bloom_GetUpsampleScale()
{
	return ReadBloom("SceneRenderer_Bloom_GetUpsampleScale", BloomUpsampleScale);
}

void SceneRenderer_Bloom_SetIntensity(float value)
{
	WriteBloom("SceneRenderer_Bloom_SetIntensity", BloomIntensity, value);
}

float SceneRenderer_Bloom_GetIntensity()
{
	return ReadBloom("SceneRenderer_Bloom_GetIntensity", BloomIntensity);
}

void SceneRenderer_Bloom_SetDirtIntensity(float value)
{
	WriteBloom("SceneRenderer_Bloom_SetDirtIntensity", BloomDirtIntensity, value);
}

float SceneRenderer_Bloom_GetDirtIntensity()
{
	return ReadBloom("SceneRenderer_Bloom_GetDirtIntensity", BloomDirtIntensity);
}

} // namespace Vorna::InternalCalls
