#pragma once

#include "Vorna/Core/Log.h"
#include "Vorna/Physics/PhysicsScene.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"

#include "Support/LogFiles.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorna::TestSupport {

// A body that keeps the pose it is given and records how it was given.
class FakePhysicsBody : public PhysicsBody
{
public:
	explicit FakePhysicsBody(Entity entity) : PhysicsBody(entity, 0) {}

	void SetCollisionLayer(uint32_t) override {}
	bool IsStatic() const override { return false; }
	bool IsDynamic() const override { return true; }
	bool IsKinematic() const override { return false; }
	void MoveKinematic(const glm::vec3&, const glm::quat&, float) override {}
	void Rotate(const glm::vec3&) override {}
	bool GetGravityEnabled() const override { return true; }
	void SetGravityEnabled(bool) override {}
	void AddForce(const glm::vec3&, EForceMode, bool) override {}
	void AddForce(const glm::vec3&, const glm::vec3&, EForceMode, bool) override {}
	void AddTorque(const glm::vec3&, bool) override {}
	void AddRadialImpulse(const glm::vec3&, float, float, EFalloffMode, bool) override {}
	void ChangeTriggerState(bool) override {}
	bool IsTrigger() const override { return false; }
	float GetMass() const override { return 1.0f; }
	void SetMass(float) override {}
	void SetLinearDrag(float) override {}
	void SetAngularDrag(float) override {}
	glm::vec3 GetLinearVelocity() const override { return {}; }
	void SetLinearVelocity(const glm::vec3&) override {}
	glm::vec3 GetAngularVelocity() const override { return {}; }
	void SetAngularVelocity(const glm::vec3&) override {}
	float GetMaxLinearVelocity() const override { return 0.0f; }
	void SetMaxLinearVelocity(float) override {}
	float GetMaxAngularVelocity() const override { return 0.0f; }
	void SetMaxAngularVelocity(float) override {}
	bool IsSleeping() const override { return false; }
	void SetSleepState(bool) override {}
	void SetCollisionDetectionMode(ECollisionDetectionType) override {}
	glm::vec3 GetTranslation() const override { return Translation; }
	glm::quat GetRotation() const override { return Rotation; }
	void SetTranslation(const glm::vec3& translation) override
	{
		Translation = translation;
		Calls.push_back("SetTranslation");
	}
	void SetRotation(const glm::quat& rotation) override
	{
		Rotation = rotation;
		Calls.push_back("SetRotation");
	}

	glm::vec3 Translation { 0.0f };
	glm::quat Rotation { 1.0f, 0.0f, 0.0f, 0.0f };
	std::vector<std::string> Calls;

protected:
	void OnAxisLockUpdated(bool) override {}
};

// A controller that keeps the pose it is given.
class FakeCharacterController : public CharacterController
{
public:
	void SetTranslation(const glm::vec3& translation) override { Translation = translation; }
	void SetRotation(const glm::quat& rotation) override { Rotation = rotation; }
	void Move(const glm::vec3&) override {}
	void Rotate(const glm::quat&) override {}

	glm::vec3 Translation { 0.0f };
	glm::quat Rotation { 1.0f, 0.0f, 0.0f, 0.0f };
};

// A physics world whose bodies and controllers a test hands in, recording teleports
// ("Teleport Crate").
class FakePhysicsScene : public PhysicsScene
{
public:
	void AddBody(UUID entityID, Ref<PhysicsBody> body) { m_RigidBodies[entityID] = std::move(body); }
	void AddController(UUID entityID, Ref<CharacterController> controller) { m_CharacterControllers[entityID] = std::move(controller); }
	void Teleport(Entity entity, const glm::vec3& position, const glm::quat&, bool) override
	{
		Calls.push_back("Teleport " + entity.Name());
		LastTeleport = position;
	}

	std::vector<std::string> Calls;
	glm::vec3 LastTeleport { 0.0f };
};

// A scene ("Level1") that the script calls act on once Play() starts it: the script engine's
// current scene, with a fake physics world. Whatever a test leaves running is stopped.
class ScriptCallFixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Log::Init();
		PhysicsSystem::SetSceneFactory([this](const Ref<Scene>&) {
			m_Physics = Ref<FakePhysicsScene>::Create();
			return Ref<PhysicsScene>(m_Physics);
		});
		m_Scene = Ref<Scene>::Create("Level1");
	}

	void TearDown() override
	{
		if (m_Scene->IsPlaying())
			m_Scene->OnRuntimeStop();
		else if (m_Scene->IsSimulating())
			m_Scene->OnSimulationStop();
		ScriptEngine::GetMutable().SetSceneContext(nullptr);
		m_Physics = nullptr;
		m_Scene = nullptr;
		PhysicsSystem::SetSceneFactory({});
		Log::Shutdown();
	}

	// Starts play; the scene becomes the script engine's current scene.
	void Play() { m_Scene->OnRuntimeStart(); }

	Entity AddEntity(const std::string& name, const glm::vec3& translation = glm::vec3(0.0f))
	{
		Entity entity = m_Scene->CreateEntity(name);
		entity.GetComponent<TransformComponent>().Translation = translation;
		return entity;
	}

	// The "[Scripting]" lines of the core log.
	static std::vector<std::string> ScriptingLogLines()
	{
		std::vector<std::string> lines;
		const std::string log = ReadLogFile("VORNA.log");
		size_t start = 0;
		while (start < log.size())
		{
			size_t end = log.find('\n', start);
			if (end == std::string::npos)
				end = log.size();
			std::string line = log.substr(start, end - start);
			if (line.find("[Scripting]") != std::string::npos)
				lines.push_back(std::move(line));
			start = end + 1;
		}
		return lines;
	}

	Ref<Scene> m_Scene;
	Ref<FakePhysicsScene> m_Physics;
};

} // namespace Vorna::TestSupport
