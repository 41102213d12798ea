#include "PindoEditor/GateWatchdogLayer.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Data/ExternalActionGate.h"

namespace Vorna {

GateWatchdogLayer::GateWatchdogLayer(std::function<void()> stopRunningScene) : Layer("GateWatchdog"), m_StopRunningScene(std::move(stopRunningScene))
{
}

void GateWatchdogLayer::OnAttach()
{
	ExternalActionGate::SetWatchdogTimeoutCallback([posted = m_StopPosted] { posted->store(true); });
}

void GateWatchdogLayer::OnDetach()
{
	ExternalActionGate::SetWatchdogTimeoutCallback({});
}

void GateWatchdogLayer::OnUpdate(Timestep)
{
	if (!m_StopPosted->exchange(false))
		return;
	VN_CORE_WARN("[EditorLayer] Watchdog triggered scene stop — client disconnected.");
	if (m_StopRunningScene)
		m_StopRunningScene();
}

} // namespace Vorna
