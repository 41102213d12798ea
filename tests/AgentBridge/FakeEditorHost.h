#pragma once

#include "AgentBridge/IEditorAgentHost.h"
#include "Panels/Viewport.h"
#include "Vorna/Scene/Scene.h"

#include <string>
#include <vector>

namespace Vorna::TestSupport {

// An editor host that records what the bridge asks of it and answers from a few fields.
class FakeEditorHost final : public PindoEditorAgent::IEditorAgentHost
{
public:
	Ref<Scene> CurrentScene;
	int32_t Mode = 0;
	bool OpenProjectResult = true;
	bool CreateProjectResult = true;
	bool ProjectJobResult = true;
	bool SaveSceneResult = true;
	std::string NewSceneResult = "Scenes/New.vscene";
	bool OpenSceneResult = false;
	std::filesystem::path ScenePath; // what GetCurrentScenePath answers
	bool AutoDismissWelcome = false;
	AgentChatPanel* ChatPanel = nullptr; // not owned
	std::vector<std::string> Calls; // "<operation> <arguments>", in call order

	Ref<Scene> GetCurrentScene() const override { return CurrentScene; }
	Ref<Viewport> GetMainViewport() override { return nullptr; }
	int32_t HarnessSceneStateMode() const override { return Mode; }
	std::filesystem::path GetCurrentScenePath() const override { return ScenePath; }
	bool IsInEditMode() const override { return Mode == 0; }
	AgentChatPanel* GetAgentChatPanel() const override { return ChatPanel; }
	std::string NewEmptyScene(const std::string& name) override
	{
		Calls.push_back("NewEmptyScene " + name);
		return NewSceneResult;
	}
	std::string CreateAndOpenScene(const std::string& name, bool, bool) override
	{
		Calls.push_back("CreateAndOpenScene " + name);
		return {};
	}
	bool OpenSceneAtPath(const std::filesystem::path& path) override
	{
		Calls.push_back("OpenSceneAtPath " + path.string());
		return OpenSceneResult;
	}
	bool OpenProjectAtPath(const std::filesystem::path& path) override
	{
		Calls.push_back("OpenProjectAtPath " + path.string());
		return OpenProjectResult;
	}
	bool CreateNewProject(const std::string& name, const std::filesystem::path& directory) override
	{
		Calls.push_back("CreateNewProject " + name + " " + directory.string());
		return CreateProjectResult;
	}
	bool SaveCurrentScene() override
	{
		Calls.push_back("SaveCurrentScene");
		return SaveSceneResult;
	}
	bool SaveProjectAsAtPath(const std::filesystem::path& projectFile) override
	{
		Calls.push_back("SaveProjectAsAtPath " + projectFile.string());
		return ProjectJobResult;
	}
	bool ExportProjectToPath(const std::filesystem::path& archive) override
	{
		Calls.push_back("ExportProjectToPath " + archive.string());
		return ProjectJobResult;
	}
	bool ImportProjectArchive(const std::filesystem::path& archive, const std::string& name, const std::filesystem::path& folder) override
	{
		Calls.push_back("ImportProjectArchive " + archive.string() + " " + name + " " + folder.string());
		return ProjectJobResult;
	}
	void BuildAllRuntimeData() override { Calls.push_back("BuildAllRuntimeData"); }
	void ReloadCSharp() override { Calls.push_back("ReloadCSharp"); }
	void SetAutoDismissWelcome(bool dismiss) override { AutoDismissWelcome = dismiss; }
	void HarnessEnterPlayMode() override { Calls.push_back("HarnessEnterPlayMode"); }
	void HarnessExitPlayMode() override { Calls.push_back("HarnessExitPlayMode"); }
	void HarnessEnterSimulateMode() override { Calls.push_back("HarnessEnterSimulateMode"); }
	void HarnessExitSimulateMode() override { Calls.push_back("HarnessExitSimulateMode"); }
};

} // namespace Vorna::TestSupport
