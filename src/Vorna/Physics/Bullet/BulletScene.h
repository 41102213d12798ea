#pragma once

#include "Vorna/Physics/Bullet/BulletContactListener.h"
#include "Vorna/Physics/PhysicsScene.h"

#include <cstdint>
#include <memory>
#include <vector>

class btDiscreteDynamicsWorld;

namespace Vorna {

class BulletBody;

// The Bullet world of one running scene. It steps on the main thread, one update per step
// (Debian's Bullet has no thread-safe task scheduler), in the scene's five phases: acquisition
// (bodies queued for the bulk add), control (queued synchronisations, kinematic bodies follow
// their entities), physics (the update, then the poses of moving bodies written back to their
// entities), validation (nothing) and export (contact events to scripts). Contacts raise events
// only while the scene plays. Main thread.
class BulletScene : public PhysicsScene
{
public:
	// Bodies one world holds at most; the project's MaxBodies setting does not change it.
	static constexpr uint32_t MaxBodies = 20240;

	// Builds the world with the project's gravity and solver iterations and the live layer table,
	// then the bodies of the scene's entities.
	explicit BulletScene(const Ref<Scene>& scene);
	~BulletScene() override;

	void Destroy() override;
	void Simulate(float seconds) override;
	glm::vec3 GetGravity() const override;
	void SetGravity(const glm::vec3& gravity) override;

	// Null, with an error, for an entity without colliders or beyond MaxBodies.
	Ref<PhysicsBody> CreateBody(Entity entity, BodyAddType addType) override;
	void DestroyBody(Entity entity) override;
	void SetBodyType(Entity entity, EBodyType type) override;
	Ref<CharacterController> CreateCharacterController(Entity entity) override;
	void DestroyCharacterController(Entity entity) override;
	void OnScenePostStart() override { ProcessBulkStorage(); }
	void Teleport(Entity entity, const glm::vec3& position, const glm::quat& rotation, bool) override;

	void UpdateAcquisition(const StepContext& step) override;
	void UpdateControl(const StepContext& step) override;
	void UpdatePhysics(const StepContext& step) override;
	void UpdateValidation(const StepContext&) override {}
	void UpdateExport(const StepContext& step) override;

	void SynchronizeBodyTransform(WeakRef<PhysicsBody> body) override;

	// Scene queries over rayTest, convexSweepTest and contactTest (BulletSceneQueries.cpp).
	bool CastRay(const RayCastInfo& info, SceneQueryHit& hit) override;
	bool CastShape(const ShapeCastInfo& info, SceneQueryHit& hit) override;
	uint32_t OverlapShape(const ShapeOverlapInfo& info, SceneQueryHit** hits) override;

	// Adds the bodies queued by CreateBody with BodyAddType::Bulk in one batch.
	void ProcessBulkStorage();

	// Whether Simulate writes the poses of moving bodies to their entities (on by default); off,
	// poses stay in the bodies (benchmarks, tools that read bodies directly).
	void SetPoseWriteBack(bool enabled) { m_PoseWriteBack = enabled; }
	// The Bullet world; null after Destroy.
	btDiscreteDynamicsWorld* GetWorld() const;

	// Body accounting against MaxBodies; BulletBody takes a slot when it makes its Bullet body.
	bool TryReserveBodySlot();
	void ReleaseBodySlot();

private:
	void WriteBackPoses();
	void WriteBackCharacters();

	struct World;
	std::unique_ptr<World> m_World;
	BulletContactListener m_Contacts;
	std::vector<Ref<BulletBody>> m_BulkBodies; // made, waiting to enter the world together
	uint32_t m_BodySlots = 0;
	bool m_PoseWriteBack = true;
};

} // namespace Vorna
