#include "Vorna/Script/ScriptGlue/GrpcCaptureCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

Tessel::Array<uint8_t> GrpcCapture_CaptureCameraRGBA(uint64_t, uint32_t, uint32_t)
{
	ReportStandIn("GrpcCapture_CaptureCameraRGBA");
	return {};
}

void GrpcCapture_Reset()
{
	ReportStandIn("GrpcCapture_Reset");
}

Tessel::Array<uint8_t> GrpcCapture_CaptureViewportRGBA(uint32_t, uint32_t)
{
	ReportStandIn("GrpcCapture_CaptureViewportRGBA");
	return {};
}

} // namespace Vorna::InternalCalls
