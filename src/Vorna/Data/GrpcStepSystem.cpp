#include "Vorna/Data/GrpcStepSystem.h"

#include "Vorna/Data/GrpcCaptureState.h"
#include "Vorna/Data/PictureSource.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"

#include <algorithm>

namespace Vorna {

GrpcStepSystem::GrpcStepSystem(Scene* scene) : m_Scene(scene), m_State(std::make_shared<GrpcCaptureState>())
{
}

GrpcStepSystem::~GrpcStepSystem() = default;

void GrpcStepSystem::CaptureObservations()
{
	std::vector<GrpcCameraRequest> requests = m_State->ConsumeRequests();
	if (requests.empty())
		return;

	const uint64_t step = m_CapturePoints++;
	const std::shared_ptr<Data::PictureSource> source = Data::PictureSource::GetInstalled();
	std::vector<GrpcCapturedFrame> frames;
	frames.reserve(requests.size());
	for (GrpcCameraRequest& request : requests)
	{
		Entity camera = m_Scene->TryGetEntityWithUUID(request.EntityID);
		if (!source || !camera || !camera.HasComponent<CameraComponent>())
			continue;
		uint32_t width = request.Width;
		uint32_t height = request.Height;
		if (width == 0 || height == 0)
		{
			width = uint32_t(std::max(m_Scene->GetViewportWidth(), 0));
			height = uint32_t(std::max(m_Scene->GetViewportHeight(), 0));
		}
		width = std::min(width, MaxCaptureSide);
		height = std::min(height, MaxCaptureSide);
		if (width == 0 || height == 0)
			continue;

		GrpcCapturedFrame frame{ std::move(request.Name), width, height, std::vector<uint8_t>(uint64_t(width) * height * 4) };
		if (!source->Render(Data::PictureRequest{ m_Scene, camera, width, height, step }, frame.Data))
			continue;
		frames.push_back(std::move(frame));
	}
	m_State->SignalCapturesReady(std::move(frames));
}

void GrpcStepSystem::Reset()
{
	m_State->SignalCapturesReady({});
}

} // namespace Vorna
