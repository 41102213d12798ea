#pragma once

#include "Vorna/Core/Ref.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace Vorna {
class AgentChatPanel;
class Scene;
class Viewport;
} // namespace Vorna

namespace PindoEditorAgent {

// What the agent bridge, its tools and the test harness may ask of the editor. The editor layer
// implements it; the bridge never sees the editor's own classes. Every operation but
// SetAutoDismissWelcome runs on the main thread (the bridge hands its work to the main-thread
// dispatcher); SetAutoDismissWelcome runs while the application initialises, before the editor
// layer is pushed.
class IEditorAgentHost
{
public:
	virtual ~IEditorAgentHost() = default;

	// The scene the editor shows (the edited scene, or its running copy); null when there is none.
	virtual Vorna::Ref<Vorna::Scene> GetCurrentScene() const = 0;
	// The main viewport when agents may use it; null when none is main or the editor runs without
	// a window. Never ends the program.
	virtual Vorna::Ref<Vorna::Viewport> GetMainViewport() = 0;
	// The scene state: 0 Edit, 1 Play, 2 Pause, 3 Simulate, 4 Preparing, 5 Loading.
	virtual int32_t HarnessSceneStateMode() const = 0;
	// The edited scene's file; empty without an active project or a saved scene.
	virtual std::filesystem::path GetCurrentScenePath() const = 0;
	// True exactly in the Edit state.
	virtual bool IsInEditMode() const = 0;
	// The panel registered as "AgentPanel", not owned; null when there is none.
	virtual Vorna::AgentChatPanel* GetAgentChatPanel() const = 0;
	// CreateAndOpenScene(name, false, true): the new scene's file, empty when none was made.
	virtual std::string NewEmptyScene(const std::string& name) = 0;
	// Creates a scene named `name` in the project and opens it; returns its file, empty on failure.
	virtual std::string CreateAndOpenScene(const std::string& name, bool overwrite, bool populateDefaults) = 0;
	// Opens the scene file; false when it did not open.
	virtual bool OpenSceneAtPath(const std::filesystem::path& path) = 0;
	// Opens the project file; false when it did not open.
	virtual bool OpenProjectAtPath(const std::filesystem::path& path) = 0;
	// Creates a project named `name` in the folder `directory`/`name` and opens it; false when it
	// was refused or failed (the editor's log says why) or waits for the user's answer.
	virtual bool CreateNewProject(const std::string& name, const std::filesystem::path& directory) = 0;
	// Saves the edited scene to its file as File > Save does; false when nothing was written.
	virtual bool SaveCurrentScene() = 0;
	// Starts copying the project to the folder of the project file `projectFile` under its stem,
	// as File > Save Project As does; false when refused (the editor's log says why). The copy
	// opens once made.
	virtual bool SaveProjectAsAtPath(const std::filesystem::path& projectFile) = 0;
	// Starts packing the project into the zip archive; false when refused.
	virtual bool ExportProjectToPath(const std::filesystem::path& archive) = 0;
	// Starts unpacking the project archive into `folder`/`name`; false when refused. It opens once made.
	virtual bool ImportProjectArchive(const std::filesystem::path& archive, const std::string& name, const std::filesystem::path& folder) = 0;
	// Saves the scene and runs the project's runtime builds; their end is logged.
	virtual void BuildAllRuntimeData() = 0;
	// Reloads the C# script assemblies; refused, with a log line, while a scene plays.
	virtual void ReloadCSharp() = 0;
	// Whether the welcome screen dismisses itself when the editor layer attaches.
	virtual void SetAutoDismissWelcome(bool dismiss) = 0;
	// Enters Play as the Play button does, with the editor camera kept; refused outside Edit.
	virtual void HarnessEnterPlayMode() = 0;
	// Stops Play, Pause or a Play preparation as the Stop button does.
	virtual void HarnessExitPlayMode() = 0;
	// Enters Simulate as the Simulate button does; refused outside Edit.
	virtual void HarnessEnterSimulateMode() = 0;
	// Stops Simulate or a preparation as the Stop button does; nothing in other states.
	virtual void HarnessExitSimulateMode() = 0;
};

} // namespace PindoEditorAgent
