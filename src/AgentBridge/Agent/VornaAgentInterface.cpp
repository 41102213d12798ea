#include "AgentBridge/Agent/VornaAgentInterface.h"

#include "AgentBridge/IEditorAgentHost.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "Vorna/ContentVault/ContentVaultSystem.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Scene.h"

namespace Vorna {

VornaAgentInterface::VornaAgentInterface() = default;

VornaAgentInterface::~VornaAgentInterface()
{
	m_ContentVault = nullptr;
	m_ActiveScene = nullptr;
}

void VornaAgentInterface::SetHost(PindoEditorAgent::IEditorAgentHost* host)
{
	m_Host = host;
	VN_CORE_INFO("VornaAgentInterface::SetHost - host set to {}", static_cast<const void*>(host));
}

void VornaAgentInterface::SetActiveScene(const Ref<Scene>& scene)
{
	m_ActiveScene = scene;
}

void VornaAgentInterface::SetContentVault(const Ref<ContentVaultSystem>& vault)
{
	m_ContentVault = vault;
}

std::string VornaAgentInterface::RunOperation(SceneWork work)
{
	// The scene is read when the item runs, so a scene change between the call and the run is seen.
	return MainThreadDispatcher::Execute([this, work = std::move(work)]() -> std::string {
		const Ref<Scene> scene = m_ActiveScene;
		return work(scene);
	});
}

} // namespace Vorna
