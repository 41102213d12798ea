// The agent operations that show the scene as images and read the agent knowledge base.

#include "AgentBridge/Agent/VornaAgentInterface.h"

#include "AgentBridge/IEditorAgentHost.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/SceneTools/DocsQueryTools.h"
#include "AgentBridge/SceneTools/ViewportCaptureTools.h"
#include "AgentBridge/Tools/ToolArgs.h"
#include "Panels/Viewport.h"
#include "Vorna/Scene/Scene.h"

#include <filesystem>

namespace Vorna {

namespace {

constexpr const char* NoHost = "ERROR: EditorLayer not initialized";

// A topic or prefix that could name a file outside the documentation folder.
bool LeavesDocsFolder(const std::string& relative)
{
	const std::filesystem::path path(relative);
	if (path.has_root_path())
		return true;
	for (const std::filesystem::path& element : path)
		if (element == "..")
			return true;
	return false;
}

} // namespace

std::string VornaAgentInterface::CaptureViewportScreenshot()
{
	return MainThreadDispatcher::Execute([this]() -> std::string {
		if (!m_Host)
			return NoHost;
		// Held for the length of the capture; headless there is none.
		const Ref<Viewport> viewport = m_Host->GetMainViewport();
		return ViewportQueryTools::CaptureScreenshot(viewport);
	});
}

std::string VornaAgentInterface::CaptureSceneFromCamera(float x, float y, float z, float lookAtX, float lookAtY, float lookAtZ)
{
	return MainThreadDispatcher::Execute([this, x, y, z, lookAtX, lookAtY, lookAtZ]() -> std::string {
		if (!m_Host)
			return NoHost;
		const Ref<Viewport> viewport = m_Host->GetMainViewport();
		return CameraCaptureTool::CaptureFromPosition(viewport, x, y, z, lookAtX, lookAtY, lookAtZ);
	});
}

std::string VornaAgentInterface::SearchDocs(const SearchDocsArgs& args)
{
	if (args.pathPrefix && LeavesDocsFolder(*args.pathPrefix))
		return "No docs matched the given filters.";
	return MainThreadDispatcher::Execute([args]() { return DocsQueryTools::SearchDocs(args); });
}

std::string VornaAgentInterface::ReadDoc(const ReadDocArgs& args)
{
	if (LeavesDocsFolder(args.topic))
		return "NOT_FOUND: Topic '" + args.topic + "' not found. Call read_doc(\"\") for the index, or search_docs to discover topics.";
	return MainThreadDispatcher::Execute([args]() { return DocsQueryTools::ReadDoc(args); });
}

} // namespace Vorna
