#include "Vorna/Script/ScriptGlue/NoiseCalls.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Math/Noise.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

namespace Vorna::InternalCalls {

namespace {

InternalCallsHelpers::LiveObjectSet<Noise> s_LiveNoises;

Noise* ResolveNoise(std::string_view call, void* instance)
{
	if (instance && s_LiveNoises.Contains(instance))
		return static_cast<Noise*>(instance);
	VN_CORE_ERROR_TAG("Scripting", "{}: {} is not a live noise object", call, instance);
	return nullptr;
}

} // namespace

void* Noise_Constructor(int32_t seed)
{
	auto* noise = new Noise(seed);
	s_LiveNoises.Add(noise);
	return noise;
}

void Noise_Destructor(void* instance)
{
	if (!instance)
		return;
	Noise* noise = ResolveNoise("Noise_Destructor", instance);
	if (!noise)
		return;
	s_LiveNoises.Remove(noise);
	delete noise;
}

float Noise_GetFrequency(void* instance)
{
	const Noise* noise = ResolveNoise("Noise_GetFrequency", instance);
	return noise ? noise->GetFrequency() : 0.0f;
}

void Noise_SetFrequency(void* instance, float value)
{
	if (Noise* noise = ResolveNoise("Noise_SetFrequency", instance))
		noise->SetFrequency(value);
}

int32_t Noise_GetFractalOctaves(void* instance)
{
	const Noise* noise = ResolveNoise("Noise_GetFractalOctaves", instance);
	return noise ? noise->GetFractalOctaves() : 0;
}

void Noise_SetFractalOctaves(void* instance, int32_t value)
{
	if (Noise* noise = ResolveNoise("Noise_SetFractalOctaves", instance))
		noise->SetFractalOctaves(value);
}

float Noise_GetFractalLacunarity(void* instance)
{
	const Noise* noise = ResolveNoise("Noise_GetFractalLacunarity", instance);
	return noise ? noise->GetFractalLacunarity() : 0.0f;
}

void Noise_SetFractalLacunarity(void* instance, float value)
{
	if (Noise* noise = ResolveNoise("Noise_SetFractalLacunarity", instance))
		noise->SetFractalLacunarity(value);
}

float Noise_GetFractalGain(void* instance)
{
	const Noise* noise = ResolveNoise("Noise_GetFractalGain", instance);
	return noise ? noise->GetFractalGain() : 0.0f;
}

void Noise_SetFractalGain(void* instance, float value)
{
	if (Noise* noise = ResolveNoise("Noise_SetFractalGain", instance))
		noise->SetFractalGain(value);
}

float Noise_Get(void* instance, float x, float y)
{
	const Noise* noise = ResolveNoise("Noise_Get", instance);
	return noise ? noise->Get(x, y) : 0.0f;
}

void Noise_SetSeed(int32_t seed)
{
	Noise::SetSeed(seed);
}

float Noise_Perlin(float x, float y)
{
	return Noise::PerlinNoise(x, y);
}

} // namespace Vorna::InternalCalls
