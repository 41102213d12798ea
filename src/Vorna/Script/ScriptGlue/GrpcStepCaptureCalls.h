#pragma once

#include "Vorna/Script/HostInterop.h"

#include <cstdint>

// The internal calls through which an outside client takes camera pictures that belong to one
// simulation step: queue cameras, submit them to the current scene, let the step run, wait for the
// frames and read them one by one. Called on the client's threads, never on the main thread: the
// capture point a wait waits for runs in the main thread's simulation step.
namespace Vorna::InternalCalls {

// Adds a camera to the list being queued. `width` or `height` 0: the scene's viewport size.
void GrpcStepCapture_QueueCamera(uint64_t entityID, Script::HostString name, uint32_t width, uint32_t height);
// Hands the queued list (at most MaxRequestsPerSubmit, the rest dropped with a log line) to the
// current scene's next capture point, replacing what it had not taken yet; without a current scene
// the list is discarded. Nothing queued: nothing changes.
void GrpcStepCapture_Submit();
// Waits up to `timeoutSeconds` (whole milliseconds) for the frames of the submitted requests and
// returns their count; 0 on time-out, without a scene, or when the scene stopped meanwhile.
int32_t GrpcStepCapture_WaitAndGetCount(float timeoutSeconds);
// The frames taken by the last wait; valid until the next wait or ClearFrames. A bad index gives
// null, 0 or empty text.
const uint8_t* GrpcStepCapture_GetFrameDataPtr(int32_t index);
uint32_t GrpcStepCapture_GetFrameDataSize(int32_t index);
uint32_t GrpcStepCapture_GetFrameWidth(int32_t index);
uint32_t GrpcStepCapture_GetFrameHeight(int32_t index);
// A new host string the caller frees.
Script::HostString GrpcStepCapture_GetFrameName(int32_t index);
// Discards the frames taken by the last wait.
void GrpcStepCapture_ClearFrames();

// The most requests one Submit hands over.
constexpr uint32_t MaxRequestsPerSubmit = 16;

} // namespace Vorna::InternalCalls
