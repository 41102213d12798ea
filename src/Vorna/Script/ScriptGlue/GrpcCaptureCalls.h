#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The GrpcCapture internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

Tessel::Array<uint8_t> GrpcCapture_CaptureCameraRGBA(uint64_t cameraEntityID, uint32_t width, uint32_t height);
void GrpcCapture_Reset();
Tessel::Array<uint8_t> GrpcCapture_CaptureViewportRGBA(uint32_t width, uint32_t height);

} // namespace Vorna::InternalCalls
