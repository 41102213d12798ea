// Play, Pause and Simulate of the editor layer: which operation acts in which state, the
// preparation that compiles the run copy's MuJoCo models in the background, stopping, and scene
// transitions while Play runs.

#include "EditorLayer/EditorLayer.h"

#include "Panels/Viewport.h"
#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/UserPreferences.h"
#include "Vorna/Physics/Decomposition/DecompositionManager.h"
#include "Vorna/Physics/Mujoco/MujocoCompileProgress.h"
#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/SceneRendererCalls.h"
#include "Vorna/Script/ScriptHost.h"

#include "Physics/Decomposition/LBlockMesh.h"
#include "Support/FakeAssetManager.h"
#include "Support/HeadlessApplication.h"
#include "Support/LogFiles.h"
#include "Support/TemporaryFolder.h"

#include <mujoco/mujoco.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <thread>

namespace Vorna {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using namespace std::chrono_literals;

namespace {

// A free 10 cm box one metre above a plane, in MuJoCo's Z-up frame.
constexpr const char* DropBoxModel = R"(
<mujoco model="dropbox">
  <worldbody>
    <geom name="floor" type="plane" size="5 5 0.1"/>
    <body name="box" pos="0 0 1">
      <freejoint/>
      <geom type="box" size="0.1 0.1 0.1" mass="1"/>
    </body>
  </worldbody>
</mujoco>
)";

// A body whose mesh file does not exist: the model cannot compile.
constexpr const char* MissingMeshModel = R"(
<mujoco model="meshbot">
  <asset><mesh name="hull" file="missing_hull.stl"/></asset>
  <worldbody>
    <body name="part"><freejoint/><geom type="mesh" mesh="hull"/></body>
  </worldbody>
</mujoco>
)";

size_t CountOf(const std::string& text, const std::string& part)
{
	size_t count = 0;
	for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
		++count;
	return count;
}

// A decomposition manager whose bakes stay active for a set number of overlay reads, and that
// records the meshes it flattened.
class FakeDecompositionManager : public DecompositionManager
{
public:
	int ActiveReadsLeft = 0;
	int QueueCalls = 0;
	int StopCalls = 0;
	std::vector<UUID> PreFetched;

	void QueueBakeAll(const Ref<Scene>&) override { ++QueueCalls; }
	void StopBakes() override { ++StopCalls; }
	Decomposition::BakeOverlayState GetBakeOverlayState() const override
	{
		const bool active = ActiveReadsLeft > 0;
		if (active)
			--const_cast<FakeDecompositionManager*>(this)->ActiveReadsLeft;
		Decomposition::BakeOverlayState state;
		state.Active = active;
		state.MeshesRemaining = active ? 1u : 0u;
		return state;
	}
	Decomposition::PreFetchedMeshData PreFetchMeshData(UUID meshHandle) override
	{
		PreFetched.push_back(meshHandle);
		return { { { 0.0f, 0.0f, 0.0f } }, { Decomposition::Triangle{ { 0, 0, 0 } } } };
	}
};

// A compile that the test lets finish, or makes throw; otherwise the scene's own compile runs.
class ControlledCompile
{
public:
	bool RunRealCompile = false;
	std::string ThrowText; // thrown when not empty

	void Hold()
	{
		std::scoped_lock lock(m_Mutex);
		m_Released = false;
	}
	void Release()
	{
		{
			std::scoped_lock lock(m_Mutex);
			m_Released = true;
		}
		m_Condition.notify_all();
	}
	int Calls() const { return m_Calls.load(); }

	MujocoCompileFunction Function()
	{
		return [this](Scene& scene, MujocoCompileProgress& progress) {
			++m_Calls;
			std::unique_lock lock(m_Mutex);
			m_Condition.wait(lock, [this] { return m_Released; });
			if (!ThrowText.empty())
				throw std::runtime_error(ThrowText);
			if (RunRealCompile)
				scene.CompileMujocoInstances(&progress);
		};
	}

private:
	std::mutex m_Mutex; // guards m_Released
	std::condition_variable m_Condition;
	bool m_Released = true;
	std::atomic<int> m_Calls = 0;
};

// A script runtime that knows the managed gRPC type or not, and records the static calls.
class GrpcScriptHost : public ScriptHost
{
public:
	bool HasGrpcType = true;
	std::optional<bool> IsRunning = false;
	bool Throws = false;
	std::vector<std::string> Calls;

	bool IsClientScript(UUID) const override { return false; }
	bool IsServerScript(UUID) const override { return false; }
	std::vector<ScriptFieldInfo> GetFields(UUID) const override { return {}; }
	ManagedObject CreateObject(UUID, uint64_t, const EntityScriptStorage&) override { return {}; }
	void DestroyObject(const ManagedObject&) override {}
	void InvokeMethod(const ManagedObject&, std::string_view, const ScriptArgument&) override {}
	bool InvokeStaticMethod(std::string_view, std::string_view, float) override { return false; }
	bool HasType(std::string_view type) const override { return HasGrpcType && type == "Vorna.Net.Grpc.Editor.EditorGrpcApi"; }
	std::optional<bool> InvokeStaticBoolMethod(std::string_view, std::string_view method) override
	{
		Calls.emplace_back(method);
		if (Throws)
			throw std::runtime_error("managed exception");
		return IsRunning;
	}
	bool InvokeStaticVoidMethod(std::string_view, std::string_view method) override
	{
		Calls.emplace_back(method);
		return true;
	}
};

// An editor layer that counts its C# reloads.
class CountingEditorLayer : public EditorLayer
{
public:
	using EditorLayer::EditorLayer;
	void ReloadCSharp() override
	{
		++Reloads;
		EditorLayer::ReloadCSharp();
	}
	int Reloads = 0;
};

} // namespace

// A headless application with an attached editor layer whose compile and collider bakes the test
// controls.
class EditorLayerPlayTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		m_Application = std::make_unique<Application>(TestSupport::HeadlessApplicationSpecification());
		DecompositionManager::SetInstance(&m_Bakes);
		m_Layer = new CountingEditorLayer(Ref<UserPreferences>::Create(), { .Headless = true, .CompileMujoco = m_Compile.Function() });
		m_Application->PushLayer(m_Layer);
	}

	void TearDown() override
	{
		m_Compile.ThrowText.clear();
		m_Compile.Release(); // the layer waits for a compile that still runs
		m_Application.reset();
		DecompositionManager::SetInstance(nullptr);
		Project::SetActive(nullptr);
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	// Runs frames until `done` holds or five seconds have passed; whether it holds.
	// Background bakes and compiles of a sanitized build on a loaded machine can take many seconds;
	// the wait ends as soon as `done` holds.
	bool UpdateUntil(const std::function<bool()>& done)
	{
		const auto deadline = std::chrono::steady_clock::now() + 60s;
		while (!done() && std::chrono::steady_clock::now() < deadline)
		{
			m_Layer->OnUpdate(1.0f / 60.0f);
			std::this_thread::sleep_for(1ms);
		}
		return done();
	}
	bool UpdateUntilState(SceneState state)
	{
		return UpdateUntil([&] { return m_Layer->GetSceneState() == state; });
	}
	void UpdateFrames(int frames)
	{
		for (int i = 0; i < frames; ++i)
			m_Layer->OnUpdate(1.0f / 60.0f);
	}

	// An active project whose asset manager serves the MuJoCo scenes registered with AddMujocoAsset.
	void UseFakeAssets()
	{
		Ref<Project> project = Ref<Project>::Create();
		project->GetConfig().ProjectDirectory = m_Root;
		Project::SetActiveState(project, m_Assets);
	}
	Ref<MujocoSceneAsset> AddMujocoAsset(const std::string& name, const char* xml)
	{
		const std::filesystem::path path = m_Root / (name + ".xml");
		std::ofstream(path) << xml;
		auto asset = Ref<MujocoSceneAsset>::Create(path);
		asset->Handle = UUID();
		m_Assets->Known[asset->Handle] = asset;
		return asset;
	}
	Entity AddMujocoRoot(const Ref<MujocoSceneAsset>& asset)
	{
		Entity root = m_Layer->GetEditorScene()->CreateEntity(asset->GetName());
		root.AddComponent<MujocoSceneComponent>(asset->Handle);
		return root;
	}

	static std::string CoreLog() { return TestSupport::ReadLogFile("VORNA.log"); }
	static std::string AppLog() { return TestSupport::ReadLogFile("APP.log"); }

	// The scenes the layer holds are those its state allows.
	void ExpectHeldScenes(const std::string& context) const
	{
		const EditorLayer& layer = *m_Layer;
		switch (layer.GetSceneState())
		{
			case SceneState::Edit:
				EXPECT_EQ(layer.GetCurrentScene(), layer.GetEditorScene()) << context;
				EXPECT_FALSE(layer.GetRuntimeScene()) << context;
				EXPECT_FALSE(layer.GetSimulationScene()) << context;
				EXPECT_FALSE(layer.GetPreparingScene()) << context;
				EXPECT_FALSE(layer.GetCompileProgress()) << context;
				break;
			case SceneState::Preparing:
				EXPECT_EQ(layer.GetCurrentScene(), layer.GetEditorScene()) << context;
				EXPECT_FALSE(layer.GetRuntimeScene()) << context;
				EXPECT_TRUE(layer.GetPreparingScene()) << context;
				EXPECT_TRUE(layer.GetCompileProgress()) << context;
				if (layer.GetPreparingTarget() == SceneState::Simulate)
				{
					EXPECT_EQ(layer.GetSimulationScene(), layer.GetPreparingScene()) << context;
				}
				else
				{
					EXPECT_FALSE(layer.GetSimulationScene()) << context;
				}
				break;
			case SceneState::Play:
			case SceneState::Pause:
				EXPECT_TRUE(layer.GetRuntimeScene()) << context;
				EXPECT_EQ(layer.GetCurrentScene(), layer.GetRuntimeScene()) << context;
				EXPECT_FALSE(layer.GetSimulationScene()) << context;
				EXPECT_FALSE(layer.GetPreparingScene()) << context;
				break;
			case SceneState::Simulate:
				EXPECT_TRUE(layer.GetSimulationScene()) << context;
				EXPECT_EQ(layer.GetCurrentScene(), layer.GetSimulationScene()) << context;
				EXPECT_FALSE(layer.GetRuntimeScene()) << context;
				EXPECT_FALSE(layer.GetPreparingScene()) << context;
				break;
			case SceneState::Loading: ADD_FAILURE() << context << ": not reached here"; break;
		}
	}

	std::unique_ptr<Application> m_Application;
	CountingEditorLayer* m_Layer = nullptr; // owned by the application
	FakeDecompositionManager m_Bakes;
	ControlledCompile m_Compile;
	Ref<TestSupport::FakeAssetManager> m_Assets = Ref<TestSupport::FakeAssetManager>::Create();
};

// Every operation in every state the layer can reach here: the resulting state, the scenes held,
// and the log line of an operation that does not apply.
TEST_F(EditorLayerPlayTest, EachOperationActsOnlyInItsStates)
{
	enum class Start { Edit, Play, Pause, Simulate, PreparingPlay, PreparingSimulate };
	struct Operation
	{
		const char* Name; // as the "ignored" line names it; null for operations that never log it
		std::function<void(EditorLayer&)> Run;
	};
	const Operation operations[] = {
		{ "OnScenePlay", [](EditorLayer& l) { l.OnScenePlay(); } },
		{ "OnSceneStartSimulation", [](EditorLayer& l) { l.OnSceneStartSimulation(); } },
		{ "OnSceneStop", [](EditorLayer& l) { l.OnSceneStop(); } },
		{ "OnSceneStopSimulation", [](EditorLayer& l) { l.OnSceneStopSimulation(); } },
		{ "HarnessEnterPlayMode", [](EditorLayer& l) { l.HarnessEnterPlayMode(); } },
		{ nullptr, [](EditorLayer& l) { l.HarnessExitPlayMode(); } },
		{ nullptr, [](EditorLayer& l) { l.StopSceneAndSimulation(); } }, // the watchdog's stop
	};
	using S = SceneState;
	constexpr S P = S::Preparing;
	struct Row
	{
		Start From;
		const char* Name;
		S State;           // the state it starts from
		S Results[7];      // one per operation, in the order above
	};
	const Row rows[] = {
		{ Start::Edit, "Edit", S::Edit, { P, P, S::Edit, S::Edit, P, S::Edit, S::Edit } },
		{ Start::Play, "Play", S::Play, { S::Play, S::Play, S::Edit, S::Play, S::Play, S::Edit, S::Edit } },
		{ Start::Pause, "Pause", S::Pause, { S::Pause, S::Pause, S::Edit, S::Pause, S::Pause, S::Edit, S::Edit } },
		{ Start::Simulate, "Simulate", S::Simulate, { S::Simulate, S::Simulate, S::Simulate, S::Edit, S::Simulate, S::Simulate, S::Edit } },
		{ Start::PreparingPlay, "Preparing for Play", P, { P, P, S::Edit, S::Edit, P, S::Edit, S::Edit } },
		{ Start::PreparingSimulate, "Preparing for Simulate", P, { P, P, S::Edit, S::Edit, P, S::Edit, S::Edit } },
	};

	auto enter = [&](Start from) {
		m_Layer->StopSceneAndSimulation();
		switch (from)
		{
			case Start::Edit: break;
			case Start::Play:
			case Start::Pause:
				m_Layer->OnScenePlay();
				ASSERT_TRUE(UpdateUntilState(S::Play));
				if (from == Start::Pause)
					m_Layer->SetScenePaused(true);
				break;
			case Start::Simulate:
				m_Layer->OnSceneStartSimulation();
				ASSERT_TRUE(UpdateUntilState(S::Simulate));
				break;
			case Start::PreparingPlay:
			case Start::PreparingSimulate:
				m_Bakes.ActiveReadsLeft = 1000; // no compile starts while the bakes run
				if (from == Start::PreparingPlay)
					m_Layer->OnScenePlay();
				else
					m_Layer->OnSceneStartSimulation();
				break;
		}
	};

	for (const Row& row : rows)
	{
		for (size_t i = 0; i < std::size(operations); ++i)
		{
			const Operation& operation = operations[i];
			const std::string context = std::string(row.Name) + " / " + (operation.Name ? operation.Name : i == 5 ? "HarnessExitPlayMode" : "watchdog stop");
			enter(row.From);
			ASSERT_EQ(m_Layer->GetSceneState(), row.State) << context;
			const Ref<Scene> heldBefore = m_Layer->GetCurrentScene();
			const Ref<Scene> preparingBefore = m_Layer->GetPreparingScene();
			const std::string ignored = std::string("[EditorLayer] ") + (operation.Name ? operation.Name : "") + " ignored in state " +
				std::string(SceneStateName(row.State));
			const size_t ignoredBefore = CountOf(CoreLog(), ignored);

			operation.Run(*m_Layer);

			const S result = row.Results[i];
			EXPECT_EQ(m_Layer->GetSceneState(), result) << context;
			ExpectHeldScenes(context);
			const bool unchanged = result == row.State && (result != P || row.From != Start::Edit);
			if (unchanged)
			{
				// Nothing replaced: no second run copy over the one that runs or is prepared.
				EXPECT_EQ(m_Layer->GetCurrentScene(), heldBefore) << context;
				EXPECT_EQ(m_Layer->GetPreparingScene(), preparingBefore) << context;
			}
			if (operation.Name && unchanged)
			{
				EXPECT_EQ(CountOf(CoreLog(), ignored), ignoredBefore + 1) << context;
			}
			m_Bakes.ActiveReadsLeft = 0;
		}
	}
	m_Layer->StopSceneAndSimulation();
}

TEST_F(EditorLayerPlayTest, SceneWithoutMujocoPassesThroughPreparingIntoPlay)
{
	m_Layer->HarnessEnterPlayMode();
	EXPECT_EQ(m_Layer->HarnessSceneStateMode(), 4);
	EXPECT_EQ(m_Layer->GetPreparingTarget(), SceneState::Play);
	EXPECT_EQ(m_Bakes.QueueCalls, 1);

	ASSERT_TRUE(UpdateUntilState(SceneState::Play));
	EXPECT_TRUE(m_Layer->GetCurrentScene()->IsPlaying());
	EXPECT_TRUE(m_Layer->IsEditorCameraInRuntime());
	EXPECT_EQ(m_Compile.Calls(), 1);
	ExpectHeldScenes("Play");

	const std::string app = AppLog();
	const size_t entering = app.find("[Preparing] OnScenePlay: entering Preparing state, target=Play");
	const size_t launching = app.find("[Preparing] All bakes complete. Launching async MuJoCo compile...");
	const size_t complete = app.find("[Preparing] MuJoCo compile complete. Transitioning to Play state.");
	EXPECT_LT(entering, launching);
	EXPECT_LT(launching, complete);
	EXPECT_NE(complete, std::string::npos) << app;
	const std::string core = CoreLog();
	EXPECT_LT(core.find("[Preparing] Background thread: CompileMujocoInstances starting"), core.find("[Preparing] Background thread: CompileMujocoInstances finished"));
	EXPECT_NE(core.find("CompileMujocoInstances finished"), std::string::npos) << core;
}

// Stopping play restores the opacity of the renderer scripts change, and only that; the main
// viewport's renderer (none without a graphics device) is what scripts reach afterwards.
TEST_F(EditorLayerPlayTest, StopRestoresOnlyTheOpacityOfTheScriptsRenderer)
{
	m_Layer->HarnessEnterPlayMode();
	ASSERT_TRUE(UpdateUntilState(SceneState::Play));
	const Ref<SceneRenderer> renderer = Ref<SceneRenderer>::Create();
	ScriptEngine::GetMutable().SetSceneRenderer(renderer);
	InternalCalls::SceneRenderer_SetOpacity(0.5f);
	InternalCalls::SceneRenderer_DepthOfField_SetBlurSize(7.0f);

	m_Layer->OnSceneStop();
	EXPECT_EQ(renderer->GetOpacity(), 1.0f);
	EXPECT_EQ(renderer->GetDOFSettings().BlurSize, 7.0f);
	const std::vector<Ref<Viewport>>& viewports = m_Layer->GetViewports();
	const auto main = std::ranges::find_if(viewports, [](const Ref<Viewport>& viewport) { return viewport->IsMainViewport(); });
	ASSERT_NE(main, viewports.end());
	EXPECT_EQ(ScriptEngine::GetInstance().GetSceneRenderer(), (*main)->GetRenderer());
}

TEST_F(EditorLayerPlayTest, NoCompileLaunchesWhileBakesRun)
{
	m_Bakes.ActiveReadsLeft = 2;
	m_Layer->OnSceneStartSimulation();
	UpdateFrames(2);
	EXPECT_EQ(m_Layer->GetSceneState(), SceneState::Preparing);
	EXPECT_EQ(CountOf(AppLog(), "Launching async MuJoCo compile"), 0u);

	ASSERT_TRUE(UpdateUntilState(SceneState::Simulate));
	EXPECT_EQ(m_Compile.Calls(), 1);
	EXPECT_EQ(CountOf(AppLog(), "Launching async MuJoCo compile"), 1u);
	ExpectHeldScenes("Simulate");
}

TEST_F(EditorLayerPlayTest, StopDuringTheCompileReturnsAtOnceAndTheLateResultIsNeverUsed)
{
	m_Compile.Hold();
	m_Layer->OnScenePlay();
	ASSERT_TRUE(UpdateUntil([&] { return m_Compile.Calls() == 1; }));

	m_Layer->OnSceneStop(); // does not wait for the compile
	EXPECT_EQ(m_Layer->GetSceneState(), SceneState::Edit);
	EXPECT_EQ(m_Bakes.StopCalls, 1);
	EXPECT_EQ(m_Layer->Reloads, 0) << "nothing ran, so nothing to reload";
	ExpectHeldScenes("stopped while compiling");

	m_Compile.Release();
	std::this_thread::sleep_for(20ms);
	UpdateFrames(5);
	EXPECT_EQ(m_Layer->GetSceneState(), SceneState::Edit);
	ExpectHeldScenes("after the late result");
}

TEST_F(EditorLayerPlayTest, PlayWhileAnEarlierCompileRunsDefersTheLaunchUntilItEnds)
{
	m_Compile.Hold();
	m_Layer->OnScenePlay();
	ASSERT_TRUE(UpdateUntil([&] { return m_Compile.Calls() == 1; }));
	m_Layer->OnSceneStop();

	m_Layer->OnScenePlay();
	UpdateFrames(3);
	EXPECT_EQ(m_Layer->GetSceneState(), SceneState::Preparing);
	EXPECT_EQ(CountOf(AppLog(), "[Preparing] Previous compile future still running, deferring launch"), 3u);
	EXPECT_EQ(m_Compile.Calls(), 1);
	const Ref<Scene> secondCopy = m_Layer->GetPreparingScene();

	m_Compile.Release();
	ASSERT_TRUE(UpdateUntilState(SceneState::Play));
	EXPECT_EQ(m_Compile.Calls(), 2);
	EXPECT_EQ(m_Layer->GetRuntimeScene(), secondCopy);
}

// A compile that fails never starts the copy: the editor goes back to Edit and says why.
TEST_F(EditorLayerPlayTest, AFailedCompileReturnsToEditAndDropsTheCopy)
{
	struct Case
	{
		const char* Name;
		std::function<void()> Arrange;
		const char* Reason;
	};
	const Case cases[] = {
		{ "compile throws", [&] { m_Compile.ThrowText = "out of model memory"; }, "out of model memory" },
		{ "model names a missing mesh", [&] { AddMujocoRoot(AddMujocoAsset("meshbot", MissingMeshModel)); }, "'meshbot' has no compiled MuJoCo model" },
	};
	UseFakeAssets();
	m_Compile.RunRealCompile = true;
	for (const Case& c : cases)
	{
		c.Arrange();
		m_Layer->HarnessEnterPlayMode();
		ASSERT_TRUE(UpdateUntil([&] { return m_Layer->GetSceneState() != SceneState::Preparing; })) << c.Name;
		EXPECT_EQ(m_Layer->GetSceneState(), SceneState::Edit) << c.Name;
		ExpectHeldScenes(c.Name);
		EXPECT_THAT(AppLog(), HasSubstr(std::string("Play could not start: MuJoCo compile failed: ") + c.Reason)) << c.Name;
		EXPECT_THAT(CoreLog(), HasSubstr("Background thread: CompileMujocoInstances FAILED: ")) << c.Name;
		m_Compile.ThrowText.clear();
	}
}

// Play compiles and runs the box: it falls under gravity in the copy while the edited box stays.
TEST_F(EditorLayerPlayTest, BoxFallsInPlayAndTheEditedBoxStaysWhereItWas)
{
	UseFakeAssets();
	m_Compile.RunRealCompile = true;
	AddMujocoRoot(AddMujocoAsset("dropbox", DropBoxModel));
	const std::string rootName = "dropbox";

	m_Layer->OnScenePlay();
	ASSERT_TRUE(UpdateUntilState(SceneState::Play)) << AppLog();
	const Ref<Scene> running = m_Layer->GetRuntimeScene();
	Entity box = running->TryGetEntityWithTag("box");
	ASSERT_TRUE(box);
	const float startHeight = running->GetWorldSpaceTransform(box).Translation.y;
	UpdateFrames(60);
	const float endHeight = running->GetWorldSpaceTransform(box).Translation.y;
	// Free fall for one second from 1 m lands the box on the plane: its centre ends near 0.1 m.
	EXPECT_LT(endHeight, startHeight - 0.5f);
	EXPECT_NEAR(endHeight, 0.1f, 0.02f);

	m_Layer->OnSceneStop();
	EXPECT_EQ(m_Layer->GetSceneState(), SceneState::Edit);
	const Ref<Scene> edited = m_Layer->GetEditorScene();
	EXPECT_TRUE(edited->TryGetEntityWithTag(rootName));
	EXPECT_FALSE(edited->TryGetEntityWithTag("box")) << "the edited scene never got the copy's bodies";
}

TEST_F(EditorLayerPlayTest, PrefetchFetchesEachMeshOnceAndSkipsUnknownHandles)
{
	UseFakeAssets();
	const UUID sharedMesh = 9001;
	m_Assets->Known[sharedMesh] = Ref<Asset>::Create();
	const UUID unknownMesh = 9002;
	const Ref<Scene> edited = m_Layer->GetEditorScene();
	for (const UUID mesh : { sharedMesh, sharedMesh, unknownMesh })
		edited->CreateEntity("collider").AddComponent<MujocoMeshColliderComponent>().StaticMesh = mesh;

	m_Compile.Hold();
	m_Layer->OnScenePlay();
	ASSERT_TRUE(UpdateUntil([&] { return m_Compile.Calls() == 1; }));
	EXPECT_THAT(m_Bakes.PreFetched, ElementsAre(sharedMesh));
	const MujocoCompileProgress& progress = *m_Layer->GetCompileProgress();
	EXPECT_EQ(progress.PreFetchedMeshes.size(), 1u);
	EXPECT_TRUE(progress.PreFetchedMeshes.contains(sharedMesh));
	EXPECT_THAT(progress.HullAssets, IsEmpty());
	m_Compile.Release();
	ASSERT_TRUE(UpdateUntilState(SceneState::Play));
}

// Play with a mesh collider that has no hulls: the bake runs in the background while Preparing,
// the edited collider ends up naming the ConvexHull asset, the run's model holds one geom per
// hull, and a second Play bakes nothing.
TEST_F(EditorLayerPlayTest, PlayBakesAMeshColliderInTheBackgroundOnce)
{
	DecompositionManager::SetInstance(nullptr);
	UseFakeAssets();
	m_Compile.RunRealCompile = true;
	const Decomposition::FlatMeshData block = TestSupport::MakeLBlock(2);
	std::vector<Vertex> vertices(block.Vertices.size());
	for (size_t i = 0; i < vertices.size(); ++i)
		vertices[i].Position = block.Vertices[i];
	std::vector<Index> indices;
	for (const Decomposition::Triangle& t : block.Triangles)
		indices.push_back({ t[0], t[1], t[2] });
	auto source = Ref<MeshSource>::Create(std::move(vertices), std::move(indices), glm::mat4(1.0f));
	source->Handle = 6100;
	m_Assets->Known[source->Handle] = source;
	auto mesh = Ref<StaticMesh>::Create(source->Handle, false);
	mesh->Handle = 6101;
	m_Assets->Known[mesh->Handle] = mesh;

	AddMujocoRoot(AddMujocoAsset("dropbox", DropBoxModel));
	const Ref<Scene> edited = m_Layer->GetEditorScene();
	Entity robot = edited->CreateEntity("Robot");
	Entity arm = edited->CreateEntity("Arm");
	arm.SetParent(robot);
	Entity gripper = edited->CreateEntity("Gripper");
	gripper.SetParent(arm);
	gripper.GetComponent<TransformComponent>().Translation = { 3, 2, 0 };
	gripper.AddComponent<MujocoMeshColliderComponent>().StaticMesh = mesh->Handle;
	gripper.AddComponent<PhysicsDecompositionComponent>().ConvexVoxelResolution = 100000;

	m_Layer->OnScenePlay();
	ASSERT_TRUE(UpdateUntilState(SceneState::Play)) << AppLog();
	const std::string log = AppLog();
	EXPECT_TRUE(std::regex_search(log, std::regex("Convex bake complete \\[V-HACD\\]: [0-9]+ hull\\(s\\) \\(baked\\) in [0-9]+\\.[0-9]{2}s for "
	                                               "'Robot -> Arm -> Gripper'")))
		<< log;
	EXPECT_THAT(log, HasSubstr("All convex bakes complete: 1 meshes in "));
	EXPECT_LT(log.find("All convex bakes complete"), log.find("Launching async MuJoCo compile"));
	const UUID hulls = gripper.GetComponent<MujocoMeshColliderComponent>().ConvexHullAsset;
	EXPECT_TRUE(AssetManager::IsAssetHandleValid(hulls));
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_Root / "Assets" / "Physics" / "ConvexHulls"), std::filesystem::directory_iterator()), 1);

	const Ref<Scene> running = m_Layer->GetRuntimeScene();
	const mjModel* model = running->TryGetEntityWithTag("dropbox").GetComponent<MujocoSceneComponent>().Instance->GetModel();
	ASSERT_NE(model, nullptr);
	const UUID id = gripper.GetUUID();
	EXPECT_GE(mj_name2id(model, mjOBJ_GEOM, fmt::format("pindo_geom_{}", id).c_str()), 0);
	EXPECT_GE(mj_name2id(model, mjOBJ_GEOM, fmt::format("pindo_geom_{}_1", id).c_str()), 0);
	m_Layer->OnSceneStop();

	const size_t before = AppLog().size();
	m_Layer->OnScenePlay();
	ASSERT_TRUE(UpdateUntilState(SceneState::Play));
	EXPECT_THAT(AppLog().substr(before), Not(HasSubstr("Convex bake complete")));
	m_Layer->OnSceneStop();
}

// Stopping Play reloads C# once, and stops the managed gRPC server only when it says it runs.
TEST_F(EditorLayerPlayTest, StopOfPlayReloadsCSharpOnceAndStopsARunningManagedServer)
{
	struct Case
	{
		const char* Name;
		bool HasType;
		std::optional<bool> IsRunning;
		bool Throws;
		std::vector<std::string> Calls;
	};
	const Case cases[] = {
		{ "no managed server type", false, true, false, {} },
		{ "server not running", true, false, false, { "IsRunning" } },
		{ "server running", true, true, false, { "IsRunning", "Stop" } },
		{ "IsRunning throws", true, true, true, { "IsRunning" } },
	};
	for (const Case& c : cases)
	{
		auto host = std::make_unique<GrpcScriptHost>();
		GrpcScriptHost& calls = *host;
		host->HasGrpcType = c.HasType;
		host->IsRunning = c.IsRunning;
		host->Throws = c.Throws;
		std::unique_ptr<ScriptHost> previous = ScriptEngine::GetMutable().SetHost(std::move(host));

		m_Layer->OnScenePlay();
		ASSERT_TRUE(UpdateUntilState(SceneState::Play)) << c.Name;
		m_Layer->Reloads = 0;
		m_Layer->OnSceneStop();

		EXPECT_EQ(m_Layer->GetSceneState(), SceneState::Edit) << c.Name;
		EXPECT_EQ(m_Layer->Reloads, 1) << c.Name;
		EXPECT_EQ(calls.Calls, c.Calls) << c.Name;
		ScriptEngine::GetMutable().SetHost(std::move(previous));
	}
}

// Scene files registered in a project with a folder; Play runs until a script asks for another.
class EditorLayerTransitionTest : public EditorLayerPlayTest
{
protected:
	void SetUp() override
	{
		EditorLayerPlayTest::SetUp();
		Ref<Project> project = Ref<Project>::Create();
		project->GetConfig().ProjectDirectory = m_Root / "Lab";
		std::filesystem::create_directories(m_Root / "Lab" / "Assets" / "Scenes");
		Project::SetActive(project);
		m_Layer->OnScenePlay();
		ASSERT_TRUE(UpdateUntilState(SceneState::Play));
	}

	// Writes a scene named `name` to `relativePath` under the asset folder and registers it.
	UUID AddSceneAsset(const std::string& name, const std::filesystem::path& relativePath)
	{
		const Ref<Scene> scene = Ref<Scene>::Create(name, true, true);
		EXPECT_TRUE(SceneSerializer(scene).Serialize(m_Root / "Lab" / "Assets" / relativePath));
		return Register(relativePath);
	}
	UUID Register(const std::filesystem::path& relativePath)
	{
		AssetMetadata metadata;
		metadata.Handle = UUID();
		metadata.Type = AssetType::Scene;
		metadata.FilePath = relativePath;
		Project::GetEditorAssetManager()->SetMetadata(metadata.Handle, metadata);
		return metadata.Handle;
	}
};

TEST_F(EditorLayerTransitionTest, RequestsOfOneFrameRunInOrderAtItsEnd)
{
	const UUID first = AddSceneAsset("First", "Scenes/First.vscene");
	const UUID second = AddSceneAsset("Second", "Scenes/Second.vscene");
	const Ref<Scene> copy = m_Layer->GetRuntimeScene();

	copy->OnSceneTransition(first);
	copy->OnSceneTransition(second);
	EXPECT_EQ(m_Layer->GetRuntimeScene(), copy) << "nothing switches before the frame ends";

	UpdateFrames(1);
	EXPECT_EQ(m_Layer->GetSceneState(), SceneState::Play);
	const Ref<Scene> running = m_Layer->GetRuntimeScene();
	EXPECT_EQ(running->GetName(), "Second");
	EXPECT_TRUE(running->IsPlaying());
	EXPECT_FALSE(copy->IsPlaying());
	EXPECT_EQ(m_Layer->GetCurrentScene(), running);

	// The loaded scene switches on as well.
	running->OnSceneTransition(first);
	UpdateFrames(1);
	EXPECT_EQ(m_Layer->GetRuntimeScene()->GetName(), "First");
}

TEST_F(EditorLayerTransitionTest, ATargetThatCannotBeReadKeepsPlayOnTheRunningScene)
{
	std::filesystem::create_directories(m_Root / "Outside");
	ASSERT_TRUE(SceneSerializer(Ref<Scene>::Create("Outside", true, true)).Serialize(m_Root / "Outside" / "Outside.vscene"));
	std::ofstream(m_Root / "Lab" / "Assets" / "Scenes" / "Broken.vscene") << "Scene: [unclosed\n";
	struct Case
	{
		const char* Name;
		UUID Handle;
	};
	const Case cases[] = {
		{ "unknown handle", UUID(4242) },
		{ "file outside the asset folder", Register("../../Outside/Outside.vscene") },
		{ "file that does not read", Register("Scenes/Broken.vscene") },
	};
	const Ref<Scene> copy = m_Layer->GetRuntimeScene();
	for (const Case& c : cases)
	{
		copy->OnSceneTransition(c.Handle);
		UpdateFrames(1);
		EXPECT_EQ(m_Layer->GetSceneState(), SceneState::Play) << c.Name;
		EXPECT_EQ(m_Layer->GetRuntimeScene(), copy) << c.Name;
		EXPECT_TRUE(copy->IsPlaying()) << c.Name;
		EXPECT_THAT(CoreLog(), HasSubstr("Could not deserialize scene " + std::to_string(uint64_t(c.Handle)))) << c.Name;
	}
}

} // namespace Vorna
