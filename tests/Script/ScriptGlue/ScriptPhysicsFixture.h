#pragma once

#include "Vorna/Core/Log.h"
#include "Vorna/Core/StepContext.h"
#include "Vorna/Physics/PhysicsAPI.h"
#include "Vorna/Physics/PhysicsLayerManager.h"
#include "Vorna/Physics/PhysicsScene.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include "Support/LogFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Vorna::TestSupport {

// A scene ("Level1") that scripts act on, with the Bullet world it gets when it plays. Tests add
// entities, call Play, then drive internal calls as a script would and step the scene at 60 Hz.
class ScriptPhysicsFixture : public ::testing::Test
{
protected:
	static constexpr float StepSeconds = 1.0f / 60.0f;

	void SetUp() override
	{
		Log::Init();
		PhysicsAPI::SetCurrent(PhysicsAPIType::Bullet);
		PhysicsSystem::Init();
		m_Scene = Ref<Scene>::Create("Level1");
		m_Scene->GetTimeManager().SetClock([] { return int64_t(1'000'000'000); }); // frames never run out of budget
		ScriptEngine::GetMutable().SetSceneContext(m_Scene);
		InternalCallsHelpers::ResetReportedCallErrors();
		NewLog();
	}

	void TearDown() override
	{
		Stop();
		ScriptEngine::GetMutable().SetSceneContext(nullptr);
		m_Scene = nullptr;
		PhysicsSystem::Shutdown();
		PhysicsLayerManager::SetTable(PhysicsLayerTable());
		Log::Shutdown();
	}

	// An entity at `position` with a box collider and a body of `type`, gravity off unless asked,
	// so velocities change only by what the test does.
	Entity AddBody(const std::string& name, const glm::vec3& position, EBodyType type, bool gravity = false)
	{
		Entity entity = m_Scene->CreateEntity(name);
		entity.GetComponent<TransformComponent>().Translation = position;
		entity.AddComponent<BoxColliderComponent>();
		RigidBodyComponent& body = entity.AddComponent<RigidBodyComponent>();
		body.BodyType = type;
		body.DisableGravity = !gravity;
		body.LinearDrag = 0.0f;
		body.AngularDrag = 0.0f;
		return entity;
	}

	void Play()
	{
		m_Scene->OnRuntimeStart();
		InternalCallsHelpers::ResetReportedCallErrors();
		NewLog();
	}

	void Stop()
	{
		if (m_Scene && m_Scene->IsPlaying())
			m_Scene->OnRuntimeStop();
	}

	// Runs the physics world's five phases once per step, as the scene's physics runner does.
	void Step(int steps = 1)
	{
		Ref<PhysicsScene> world = m_Scene->GetPhysicsScene();
		const StepContext step{ int64_t(StepSeconds * 1e9), 0, nullptr };
		for (int i = 0; i < steps; ++i)
		{
			world->UpdateAcquisition(step);
			world->UpdateControl(step);
			world->UpdatePhysics(step);
			world->UpdateValidation(step);
			world->UpdateExport(step);
		}
	}

	Ref<PhysicsBody> Body(Entity entity) const
	{
		Ref<PhysicsScene> world = m_Scene->GetPhysicsScene();
		return world ? world->GetBodyByEntityID(entity.GetUUID()) : nullptr;
	}

	// What the engine and application logs gained since the last call.
	std::string NewLog()
	{
		std::string added;
		for (auto& [file, seen] : { std::pair{ "VORNA.log", &m_CoreSeen }, std::pair{ "APP.log", &m_AppSeen } })
		{
			const std::string log = ReadLogFile(file);
			added += log.substr(std::min(*seen, log.size()));
			*seen = log.size();
		}
		return added;
	}

	static size_t CountOf(const std::string& text, const std::string& part)
	{
		size_t count = 0;
		for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
			++count;
		return count;
	}

	Scene& GetScene() { return *m_Scene; }
	Ref<Scene> m_Scene;

private:
	size_t m_CoreSeen = 0, m_AppSeen = 0;
};

} // namespace Vorna::TestSupport
