#pragma once

#include "Vorna/Core/Log.h"
#include "Vorna/Core/StepContext.h"
#include "Vorna/Physics/Bullet/BulletScene.h"
#include "Vorna/Physics/PhysicsLayerManager.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"

#include "Support/LogFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorna::TestSupport {

// A running scene ("Level1") with the Bullet back end initialised. Tests add entities, then build
// the world with MakeWorld and step it through its five phases at 60 Hz.
class BulletWorldFixture : public ::testing::Test
{
protected:
	static constexpr float StepSeconds = 1.0f / 60.0f;

	void SetUp() override
	{
		Log::Init();
		PhysicsAPI::SetCurrent(PhysicsAPIType::Bullet);
		PhysicsSystem::Init();
		m_Scene = Ref<Scene>::Create("Level1");
	}

	void TearDown() override
	{
		if (World)
			World->Destroy();
		World = nullptr;
		m_Scene = nullptr;
		PhysicsSystem::Shutdown();
		PhysicsLayerManager::SetTable(PhysicsLayerTable());
		Log::Shutdown();
	}

	Scene& GetScene() { return *m_Scene; }

	// An entity at `position` with a box collider of these half extents and a body of `type`.
	Entity AddBox(const std::string& name, const glm::vec3& position, EBodyType type, const glm::vec3& halfSize = glm::vec3(0.5f))
	{
		Entity entity = m_Scene->CreateEntity(name);
		entity.GetComponent<TransformComponent>().Translation = position;
		entity.AddComponent<BoxColliderComponent>().HalfSize = halfSize;
		entity.AddComponent<RigidBodyComponent>().BodyType = type;
		return entity;
	}

	// A static floor whose top face is at y = 0.
	Entity AddFloor() { return AddBox("Floor", { 0.0f, -0.5f, 0.0f }, EBodyType::Static, { 50.0f, 0.5f, 50.0f }); }

	void MakeWorld() { World = Ref<BulletScene>::Create(m_Scene); }

	Ref<PhysicsBody> Body(Entity entity) const { return World->GetBodyByEntityID(entity.GetUUID()); }

	// Runs the five phases in order, as the scene's runner does.
	void Step(int steps = 1)
	{
		const StepContext step{ int64_t(StepSeconds * 1e9), 0, nullptr };
		for (int i = 0; i < steps; ++i)
		{
			World->UpdateAcquisition(step);
			World->UpdateControl(step);
			World->UpdatePhysics(step);
			World->UpdateValidation(step);
			World->UpdateExport(step);
		}
	}

	// What the editor application log gained since the last call.
	std::string NewAppLog()
	{
		const std::string log = ReadLogFile("APP.log");
		std::string added = log.substr(std::min(m_AppLogSeen, log.size()));
		m_AppLogSeen = log.size();
		return added;
	}

	Ref<BulletScene> World;

private:
	Ref<Scene> m_Scene;
	size_t m_AppLogSeen = 0;
};

} // namespace Vorna::TestSupport
