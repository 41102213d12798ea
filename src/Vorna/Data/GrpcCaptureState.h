#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Vorna {

// A camera picture an outside client asked for at the next capture point.
struct GrpcCameraRequest
{
	uint64_t EntityID = 0; // UUID of the camera entity
	std::string Name;      // the client's label, handed back with the frame
	uint32_t Width = 0;    // pixels; 0 (either side) takes the scene's viewport size
	uint32_t Height = 0;   // pixels
};

// A picture taken at a capture point.
struct GrpcCapturedFrame
{
	std::string Name;          // the request's label
	uint32_t Width = 0;        // pixels actually captured
	uint32_t Height = 0;       // pixels actually captured
	std::vector<uint8_t> Data; // Width x Height x 4 bytes of RGBA, top row first
};

// The hand-over between an outside client's thread and the simulation step: the client submits
// requests and waits; the step takes the requests, captures them and delivers the frames. Every
// member locks the state's mutex; any thread.
class GrpcCaptureState
{
public:
	// Replaces requests not yet taken by a step and discards frames not yet taken by the client.
	void SubmitRequests(std::vector<GrpcCameraRequest> requests);
	// Takes the submitted requests, leaving none.
	std::vector<GrpcCameraRequest> ConsumeRequests();
	// Delivers frames (possibly none) and wakes a waiting client.
	void SignalCapturesReady(std::vector<GrpcCapturedFrame> frames);
	// Waits until frames are delivered or `seconds` (whole milliseconds of it) have passed; true
	// when frames are there. A wait under a millisecond only looks.
	bool WaitForCaptures(float seconds);
	// Takes the delivered frames, leaving none.
	std::vector<GrpcCapturedFrame> TakeCapturedFrames();

private:
	std::mutex m_Mutex;                 // guards every member below
	std::condition_variable m_Ready;    // frames were delivered
	std::vector<GrpcCameraRequest> m_Requests;
	std::vector<GrpcCapturedFrame> m_Frames;
	bool m_FramesReady = false;
};

} // namespace Vorna
