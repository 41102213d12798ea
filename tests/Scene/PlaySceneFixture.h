#pragma once

#include "Vorna/Core/Log.h"
#include "Vorna/Physics/PhysicsScene.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorna::TestSupport {

// A physics world that records what the scene asks of it, one line per call ("CreateBody Crate").
class RecordingPhysicsScene : public PhysicsScene
{
public:
	explicit RecordingPhysicsScene(std::vector<std::string>& calls) : m_Calls(calls) { m_Calls.push_back("Create"); }

	void Destroy() override { m_Calls.push_back("Destroy"); }
	Ref<PhysicsBody> CreateBody(Entity entity, BodyAddType) override
	{
		m_Calls.push_back("CreateBody " + entity.Name());
		return nullptr;
	}
	void DestroyBody(Entity entity) override { m_Calls.push_back("DestroyBody " + entity.Name()); }
	Ref<CharacterController> CreateCharacterController(Entity entity) override
	{
		m_Calls.push_back("CreateCharacterController " + entity.Name());
		return nullptr;
	}
	void DestroyCharacterController(Entity entity) override { m_Calls.push_back("DestroyCharacterController " + entity.Name()); }
	void OnScenePostStart() override { m_Calls.push_back("OnScenePostStart"); }
	void UpdatePhysics(const StepContext&) override { m_Calls.push_back("UpdatePhysics"); }

private:
	std::vector<std::string>& m_Calls;
};

// A scene that can be played ("Level1", not an editor scene) with a recording physics world.
// Whatever a test leaves running is stopped before the scene goes.
class PlaySceneFixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Log::Init();
		PhysicsSystem::SetSceneFactory([this](const Ref<Scene>&) { return Ref<PhysicsScene>(Ref<RecordingPhysicsScene>::Create(PhysicsCalls)); });
		m_Scene = Ref<Scene>::Create("Level1");
	}

	void TearDown() override
	{
		StopIfRunning(m_Scene);
		m_Scene = nullptr;
		PhysicsSystem::SetSceneFactory({});
		Log::Shutdown();
	}

	static void StopIfRunning(const Ref<Scene>& scene)
	{
		if (scene && scene->IsPlaying())
			scene->OnRuntimeStop();
		else if (scene && scene->IsSimulating())
			scene->OnSimulationStop();
	}

	Scene& GetScene() { return *m_Scene; }

	std::vector<std::string> PhysicsCalls;
	Ref<Scene> m_Scene;
};

} // namespace Vorna::TestSupport
