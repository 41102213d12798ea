#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Noise internal calls of managed scripts: noise objects the managed side owns through the
// handle Noise_Constructor returns (a handle that is not a live object is refused with an error
// and answers 0), and the process-wide generator of Noise_SetSeed and Noise_Perlin. Main thread.
namespace Vorna::InternalCalls {

void* Noise_Constructor(int32_t seed);
// A null handle does nothing.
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
