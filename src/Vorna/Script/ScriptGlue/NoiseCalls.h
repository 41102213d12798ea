#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Noise internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

void* Noise_Constructor(int32_t seed);
void Noise_Destructor(void* instance);
float Noise_GetFrequency(void* instance);
void Noise_SetFrequency(void* instance, float value);
int32_t Noise_GetFractalOctaves(void* instance);
void Noise_SetFractalOctaves(void* instance, int32_t value);
float Noise_GetFractalLacunarity(void* instance);
void Noise_SetFractalLacunarity(void* instance, float value);
float Noise_GetFractalGain(void* instance);
void Noise_SetFractalGain(void* instance, float value);
float Noise_Get(void* instance, float x, float y);
void Noise_SetSeed(int32_t seed);
float Noise_Perlin(float x, float y);

} // namespace Vorna::InternalCalls
