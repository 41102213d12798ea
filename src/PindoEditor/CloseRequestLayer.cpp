#include "PindoEditor/CloseRequestLayer.h"

#include "PindoEditor/TerminationSignals.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Events/ApplicationEvent.h"
#include "Vorna/Core/Log.h"

namespace Vorna {

namespace {

constexpr const char* LogTag = "PindoEditor";

// The request is already on the main thread, so it is routed at once: the loop ends after this frame.
void RequestClose()
{
	Application::Get().DispatchEvent<WindowCloseEvent, true>();
}

} // namespace

CloseRequestLayer::CloseRequestLayer(uint64_t frameLimit) : Layer("CloseRequest"), m_FrameLimit(frameLimit)
{
}

void CloseRequestLayer::OnUpdate(Timestep)
{
	++m_FramesRun;
	if (TerminationSignals::TakeRequest())
	{
		VN_CORE_INFO_TAG(LogTag, "Termination signal received; closing");
		RequestClose();
	}
	else if (m_FramesRun == m_FrameLimit)
	{
		VN_CORE_INFO_TAG(LogTag, "Ran {} frames; closing", m_FramesRun);
		RequestClose();
	}
}

} // namespace Vorna
