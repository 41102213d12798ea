#pragma once

#include "Vorna/Core/Ref.h"

#include <functional>
#include <string>

namespace PindoEditorAgent {
class IEditorAgentHost;
}

namespace Vorna {

class ContentVaultSystem;
class Scene;

// The one object through which every agent tool acts on the editor: MCP calls (through the tool
// registry) and the in-editor chat use the same instance, owned by the chat panel. It holds what
// the tools need of the editor: the scene they act on, the host and the content vault.
//
// Threads: the setters run where the editor attaches and changes scenes (the main thread once the
// editor runs); operations may be called from any thread and do their work on the main thread,
// which alone reads the members. No lock.
class VornaAgentInterface
{
public:
	VornaAgentInterface();
	// Releases the content vault, then the scene; the host is not owned.
	~VornaAgentInterface();
	VornaAgentInterface(const VornaAgentInterface&) = delete;
	VornaAgentInterface& operator=(const VornaAgentInterface&) = delete;

	// Stores the editor host (not owned; null clears it) and logs its address.
	void SetHost(PindoEditorAgent::IEditorAgentHost* host);
	// Replaces the scene the operations act on; null when the editor has none.
	void SetActiveScene(const Ref<Scene>& scene);
	// Replaces the content vault the robot operations use.
	void SetContentVault(const Ref<ContentVaultSystem>& vault);

	PindoEditorAgent::IEditorAgentHost* GetHost() const { return m_Host; }
	const Ref<Scene>& GetActiveScene() const { return m_ActiveScene; }
	const Ref<ContentVaultSystem>& GetContentVault() const { return m_ContentVault; }

	// A work item of an operation: it gets the scene the interface holds when it runs (null when
	// none) and returns the operation's text.
	using SceneWork = std::function<std::string(const Ref<Scene>& scene)>;
	// The common shape of an operation: runs `work` on the main thread (at once when called there,
	// else queued, waiting up to the dispatcher's time-out) and returns its text, or the
	// dispatcher's time-out or exception text. The work item must hold copies of its arguments:
	// it may run after its caller stopped waiting. Any thread.
	std::string RunOperation(SceneWork work);

private:
	Ref<Scene> m_ActiveScene;
	PindoEditorAgent::IEditorAgentHost* m_Host = nullptr;
	Ref<ContentVaultSystem> m_ContentVault;
};

} // namespace Vorna
