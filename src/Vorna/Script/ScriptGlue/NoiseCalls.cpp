#include "Vorna/Script/ScriptGlue/NoiseCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void* Noise_Constructor(int32_t)
{
	ReportStandIn("Noise_Constructor");
	return nullptr;
}

void Noise_Destructor(void*)
{
	ReportStandIn("Noise_Destructor");
}

float Noise_GetFrequency(void*)
{
	ReportStandIn("Noise_GetFrequency");
	return {};
}

void Noise_SetFrequency(void*, float)
{
	ReportStandIn("Noise_SetFrequency");
}

int32_t Noise_GetFractalOctaves(void*)
{
	ReportStandIn("Noise_GetFractalOctaves");
	return {};
}

void Noise_SetFractalOctaves(void*, int32_t)
{
	ReportStandIn("Noise_SetFractalOctaves");
}

float Noise_GetFractalLacunarity(void*)
{
	ReportStandIn("Noise_GetFractalLacunarity");
	return {};
}

void Noise_SetFractalLacunarity(void*, float)
{
	ReportStandIn("Noise_SetFractalLacunarity");
}

float Noise_GetFractalGain(void*)
{
	ReportStandIn("Noise_GetFractalGain");
	return {};
}

void Noise_SetFractalGain(void*, float)
{
	ReportStandIn("Noise_SetFractalGain");
}

float Noise_Get(void*, float, float)
{
	ReportStandIn("Noise_Get");
	return {};
}

void Noise_SetSeed(int32_t)
{
	ReportStandIn("Noise_SetSeed");
}

float Noise_Perlin(float, float)
{
	ReportStandIn("Noise_Perlin");
	return {};
}

} // namespace Vorna::InternalCalls
