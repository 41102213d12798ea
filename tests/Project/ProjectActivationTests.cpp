#include "Vorna/Audio/AudioCommandRegistry.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Project/ProjectSerializer.h"
#include "Vorna/Script/ScriptEngine.h"

#include "Asset/AssetManager/EditorAssetTestProject.h"
#include "Project/MinimalProjectFile.h"
#include "Support/FakeAssetManager.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

namespace Vorna {

namespace {

// Which services run at the moment something happens, as one line.
std::string DescribeServices(const char* event, const Ref<AssetManagerBase>& oldManager)
{
	const Ref<AssetManagerBase> manager = Project::GetAssetManager();
	const char* managerKind = !manager ? "none" : manager == oldManager ? "old" : Project::GetEditorAssetManager() ? "editor" : "other";
	return fmt::format("{}: manager {}, scripts {}, audio commands {}", event, managerKind,
		ScriptEngine::GetMutable().IsInitialized() ? "on" : "off", AudioCommandRegistry::GetActive() ? "on" : "off");
}

// An asset manager that notes the running services when it is shut down.
class RecordingAssetManager : public TestSupport::FakeAssetManager
{
public:
	explicit RecordingAssetManager(std::vector<std::string>& record) : m_Record(record) {}
	void Shutdown() override { m_Record.push_back(DescribeServices("asset manager shut down", this)); }

private:
	std::vector<std::string>& m_Record;
};

// A physics back end that notes the running services when it starts and stops.
class RecordingPhysicsBackend : public PhysicsAPI
{
public:
	RecordingPhysicsBackend(std::vector<std::string>& record, Ref<AssetManagerBase> oldManager) : m_Record(record), m_OldManager(std::move(oldManager)) {}
	void Init() override { m_Record.push_back(DescribeServices("physics started", m_OldManager)); }
	void Shutdown() override { m_Record.push_back(DescribeServices("physics stopped", m_OldManager)); }

private:
	std::vector<std::string>& m_Record;
	Ref<AssetManagerBase> m_OldManager;
};

} // namespace

// A project "Robot" on disk with a few assets, opened on a headless application.
class ProjectActivationTest : public TestSupport::EditorAssetProjectTest
{
protected:
	void SetUp() override
	{
		EditorAssetProjectTest::SetUp();
		WriteAsset("Scenes/Main.vscene", "Scene: Main");
		WriteAsset("Scripts/Gripper.cs", "class Gripper {}");
		WriteAsset("Materials/Floor.vmaterial", "Material: Floor");
		m_ProjectFile = m_ProjectDirectory / "Robot.vproj";
		std::ofstream(m_ProjectFile) << TestSupport::MinimalProjectFile;
	}

	void TearDown() override
	{
		Project::SetActive(nullptr);
		PhysicsSystem::SetBackendFactory({});
		EditorAssetProjectTest::TearDown();
	}

	std::filesystem::path m_ProjectFile;
	std::vector<std::string> m_Record; // outlives the physics back end, which stops in TearDown
};

TEST_F(ProjectActivationTest, OpensAProjectFileWithAFreshAssetManagerEachTime)
{
	std::string error;
	ASSERT_TRUE(ProjectSerializer::IsValidProjectFile(m_ProjectFile, &error)) << error;
	Ref<Project> project = Ref<Project>::Create();
	ASSERT_TRUE(ProjectSerializer(project).Deserialize(m_ProjectFile));
	Project::SetActive(project);

	ASSERT_EQ(Project::GetActive(), project);
	const Ref<EditorAssetManager> first = Project::GetEditorAssetManager();
	ASSERT_TRUE(first);
	ASSERT_EQ(Ref<AssetManagerBase>(first), Project::GetAssetManager());
	std::vector<AssetHandle> handles;
	for (const char* file : { "Scenes/Main.vscene", "Scripts/Gripper.cs", "Materials/Floor.vmaterial" })
	{
		handles.push_back(first->GetAssetHandleFromFilePath(file));
		EXPECT_NE(handles.back(), 0u) << file << " is not registered";
	}
	EXPECT_TRUE(ScriptEngine::GetMutable().IsInitialized());
	EXPECT_EQ(AudioCommandRegistry::GetActive(), project->GetAudioCommandRegistry());

	Project::SetActive(project);
	const Ref<EditorAssetManager> second = Project::GetEditorAssetManager();
	ASSERT_TRUE(second);
	EXPECT_NE(second, first);
	EXPECT_EQ(second->GetAssetHandleFromFilePath("Scripts/Gripper.cs"), handles[1]) << "handles survive through the registry file";

	Project::SetActive(nullptr);
	EXPECT_FALSE(Project::GetActive());
	EXPECT_FALSE(Project::GetAssetManager());
	EXPECT_FALSE(ScriptEngine::GetMutable().IsInitialized());
	EXPECT_FALSE(AudioCommandRegistry::GetActive());
}

TEST_F(ProjectActivationTest, StopsTheOldManagerFirstAndStartsTheNewOneBeforePhysics)
{
	std::vector<std::string>& record = m_Record;
	Ref<Project> previous = Ref<Project>::Create();
	const Ref<AssetManagerBase> oldManager = Ref<RecordingAssetManager>::Create(record);
	PhysicsSystem::SetBackendFactory([&record, oldManager] { return std::make_unique<RecordingPhysicsBackend>(record, oldManager); });
	// The previous project, running with every service.
	Project::SetActiveState(previous, oldManager);
	PhysicsSystem::Init();
	AudioCommandRegistry::Init(previous->GetAudioCommandRegistry());
	ScriptEngine::GetMutable().Initialize(previous);
	record.clear();

	Ref<Project> project = Ref<Project>::Create();
	ASSERT_TRUE(ProjectSerializer(project).Deserialize(m_ProjectFile));
	Project::SetActive(project);

	EXPECT_EQ(record, (std::vector<std::string>{
		"asset manager shut down: manager old, scripts on, audio commands on",
		"physics stopped: manager none, scripts off, audio commands on",
		"physics started: manager editor, scripts off, audio commands off",
	}));
	EXPECT_TRUE(ScriptEngine::GetMutable().IsInitialized());
	EXPECT_EQ(AudioCommandRegistry::GetActive(), project->GetAudioCommandRegistry());
	EXPECT_TRUE(PhysicsSystem::GetPhysicsAPI());
}

} // namespace Vorna
