// The agent scene tools whose back ends are not written yet. Each answers with an ERROR naming the
// tool that cannot work yet, so a batch counts it as failed and the client's isError is set.

#include "AgentBridge/SceneTools/PrefabCreationTools.h"
#include "AgentBridge/SceneTools/ViewportCaptureTools.h"
#include "Panels/Viewport.h"

namespace Vorna {

namespace {

std::string NotBuiltYet(const char* tool) { return std::string("ERROR: not built yet (") + tool + ")"; }

} // namespace

std::string PrefabCreationTools::CreatePrefabFromEntity(Ref<Scene>, const std::string&, const std::string&)
{
	return NotBuiltYet("create_prefab_from_entity");
}

std::string ViewportQueryTools::CaptureScreenshot(Ref<Viewport>) { return NotBuiltYet("capture_viewport_screenshot"); }

std::string CameraCaptureTool::CaptureFromPosition(Ref<Viewport>, float, float, float, float, float, float) { return NotBuiltYet("capture_scene"); }

} // namespace Vorna
