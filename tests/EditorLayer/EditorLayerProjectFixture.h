#pragma once

// A headless application with an editor layer, preferences in a file of the test's folder, and a
// copy of the hand-written "Small" project (opening, saving and closing write its files).

#include "EditorLayer/EditorLayer.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Editor/UserPreferences.h"
#include "Vorna/Editor/UserPreferencesSerializer.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptBuilder.h"

#include "Support/HeadlessApplication.h"
#include "Support/LogFiles.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace Vorna::TestSupport {

class EditorLayerProjectTest : public TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		m_Application = std::make_unique<Application>(HeadlessApplicationSpecification());
		m_Preferences = Ref<UserPreferences>::Create();
		ASSERT_TRUE(UserPreferencesSerializer(m_Preferences).Serialize(m_Root / "UserPreferences.yaml"));
		std::filesystem::copy(TestsSourceDirectory() / "Fixtures" / "Projects" / "Small", m_Root / "Small", std::filesystem::copy_options::recursive);
		ScriptBuilder::ClearRecordedCalls();
	}

	void TearDown() override
	{
		m_Application.reset();
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	EditorLayer& PushLayer(bool headless = true, std::filesystem::path resources = ResourcesSourceDirectory())
	{
		auto* layer = new EditorLayer(m_Preferences, { .Headless = headless, .ResourcesFolder = std::move(resources) });
		m_Application->PushLayer(layer);
		return *layer;
	}

	// The layer with the Small project open on its start scene.
	EditorLayer& PushLayerWithSmall(bool headless = true)
	{
		EditorLayer& layer = PushLayer(headless);
		EXPECT_TRUE(layer.OpenProject(SmallProject(), false));
		return layer;
	}

	// Frames until the load that runs has ended.
	static void FinishLoading(EditorLayer& layer)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
		while (layer.GetSceneState() == SceneState::Loading && std::chrono::steady_clock::now() < deadline)
		{
			layer.OnUpdate(0.016f);
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		ASSERT_EQ(layer.GetSceneState(), SceneState::Edit);
	}

	static void MakeDirty(EditorLayer& layer, const char* name = "Added") { layer.GetCurrentScene()->CreateEntity(name); }

	std::filesystem::path SmallProject() const { return m_Root / "Small" / "Small.vproj"; }
	std::filesystem::path ScenesFolder() const { return m_Root / "Small" / "Assets" / "Scenes"; }
	std::filesystem::path StartScene() const { return ScenesFolder() / "Start.vscene"; }
	std::filesystem::path StartSceneAutosave() const { return ScenesFolder() / "Start.vscene.auto"; }
	// The engine's log and the console's (the user-facing lines).
	std::string Log() const { return ReadLogFile("VORNA.log") + ReadLogFile("APP.log"); }

	std::unique_ptr<Application> m_Application;
	Ref<UserPreferences> m_Preferences;
};

} // namespace Vorna::TestSupport
