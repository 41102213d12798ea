#include "Vorna/Data/GrpcCaptureState.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace Vorna {

void GrpcCaptureState::SubmitRequests(std::vector<GrpcCameraRequest> requests)
{
	std::scoped_lock lock(m_Mutex);
	m_Requests = std::move(requests);
	m_Frames.clear();
	m_FramesReady = false;
}

std::vector<GrpcCameraRequest> GrpcCaptureState::ConsumeRequests()
{
	std::scoped_lock lock(m_Mutex);
	return std::exchange(m_Requests, {});
}

void GrpcCaptureState::SignalCapturesReady(std::vector<GrpcCapturedFrame> frames)
{
	{
		std::scoped_lock lock(m_Mutex);
		m_Frames = std::move(frames);
		m_FramesReady = true;
	}
	m_Ready.notify_one();
}

bool GrpcCaptureState::WaitForCaptures(float seconds)
{
	// A day at most: a client's time-out of any size (infinity included) stays a finite wait.
	constexpr double MaxSeconds = 86'400.0;
	const double clamped = seconds > 0.0f ? std::min(double(seconds), MaxSeconds) : 0.0;
	const auto timeout = std::chrono::milliseconds(int64_t(clamped * 1000.0));
	std::unique_lock lock(m_Mutex);
	return m_Ready.wait_for(lock, timeout, [this] { return m_FramesReady; });
}

std::vector<GrpcCapturedFrame> GrpcCaptureState::TakeCapturedFrames()
{
	std::scoped_lock lock(m_Mutex);
	m_FramesReady = false;
	return std::exchange(m_Frames, {});
}

} // namespace Vorna
