#include "Vorna/Script/ScriptGlue/TransformComponentCalls.h"

#include "Vorna/Physics/Bullet/BulletScene.h"
#include "Vorna/Physics/PhysicsAPI.h"
#include "Vorna/Physics/PhysicsBody.h"
#include "Vorna/Physics/PhysicsLayerManager.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"
#include "Vorna/Script/ScriptGlue/TransformCalls.h"

#include "Physics/Mujoco/MujocoBuildFixture.h"
#include "Support/LogFiles.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Vorna {

namespace {

using namespace InternalCalls;

constexpr float HalfPi = 1.5707964f;

// One teleport the scene's physics world was asked for, with the entity's local scale at that moment.
struct TeleportRecord
{
	std::string Entity;
	glm::vec3 Translation;
	glm::quat Rotation;
	glm::vec3 ScaleAtTeleport;
};

// The Bullet world with its teleports recorded before they are carried out.
class RecordingBulletScene : public BulletScene
{
public:
	RecordingBulletScene(const Ref<Scene>& scene, std::vector<TeleportRecord>& records) : BulletScene(scene), m_Records(records) {}

	void Teleport(Entity entity, const glm::vec3& translation, const glm::quat& rotation, bool force) override
	{
		m_Records.push_back({ entity.Name(), translation, rotation, entity.GetComponent<TransformComponent>().Scale });
		BulletScene::Teleport(entity, translation, rotation, force);
	}

private:
	std::vector<TeleportRecord>& m_Records;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what, float tolerance = 1e-5f)
{
	for (int i = 0; i < 3; i++)
		EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " [" << i << "]";
}

void ExpectNear(const glm::quat& actual, const glm::quat& expected, const std::string& what, float tolerance = 1e-5f)
{
	EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " x";
	EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " y";
	EXPECT_NEAR(actual.z, expected.z, tolerance) << what << " z";
	EXPECT_NEAR(actual.w, expected.w, tolerance) << what << " w";
}

Transform Record(const glm::vec3& translation, const glm::vec3& rotation = {}, const glm::vec3& scale = glm::vec3(1.0f))
{
	Transform record;
	for (int i = 0; i < 3; i++)
	{
		record.Translation[i] = translation[i];
		record.Rotation[i] = rotation[i];
		record.Scale[i] = scale[i];
	}
	return record;
}

glm::vec3 Translation(const Transform& record) { return { record.Translation[0], record.Translation[1], record.Translation[2] }; }
glm::vec3 Rotation(const Transform& record) { return { record.Rotation[0], record.Rotation[1], record.Rotation[2] }; }
glm::vec3 Scale(const Transform& record) { return { record.Scale[0], record.Scale[1], record.Scale[2] }; }

// A played scene ("Level1") on the Bullet back end, current in the script engine.
class TransformCallsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Log::Init();
		PhysicsAPI::SetCurrent(PhysicsAPIType::Bullet);
		PhysicsSystem::Init();
		PhysicsSystem::SetSceneFactory([this](const Ref<Scene>& scene) { return Ref<PhysicsScene>(Ref<RecordingBulletScene>::Create(scene, Teleports)); });
		m_Scene = Ref<Scene>::Create("Level1");
		ScriptEngine::GetMutable().SetSceneContext(m_Scene);
		InternalCallsHelpers::ResetReportedCallErrors();
	}

	void TearDown() override
	{
		ScriptEngine::GetMutable().SetSceneContext(nullptr);
		if (m_Scene->IsPlaying())
			m_Scene->OnRuntimeStop();
		m_Scene = nullptr;
		PhysicsSystem::SetSceneFactory({});
		PhysicsSystem::Shutdown();
		PhysicsLayerManager::SetTable(PhysicsLayerTable());
		Log::Shutdown();
	}

	Scene& GetScene() { return *m_Scene; }

	// A one-metre box with a body of `type` that also carries an animation frame to turn.
	Entity AddBody(const std::string& name, EBodyType type)
	{
		Entity entity = m_Scene->CreateEntity(name);
		entity.AddComponent<BoxColliderComponent>();
		entity.AddComponent<RigidBodyComponent>().BodyType = type;
		entity.AddComponent<AnimationComponent>().RootBoneTransform = glm::mat3(1.0f);
		return entity;
	}

	std::vector<TeleportRecord> Teleports;
	Ref<Scene> m_Scene;
};

} // namespace

// Every setter with the Part's columns: how often it teleports the body and whether it turns the
// animation. Each row moves a dynamic box in a played scene with a rotation by a quarter turn
// about Y where it takes one, and the component must hold the new value.
TEST_F(TransformCallsTest, SettersTeleportAndReorientAsTheirRowSays)
{
	struct Row
	{
		const char* Call;
		std::function<void(uint64_t)> Apply;
		int Teleports;
		bool Reorients;
	};
	const glm::vec3 translation(1.0f, 2.0f, 3.0f);
	const glm::vec3 euler(0.0f, HalfPi, 0.0f);
	const glm::quat quarter = glm::angleAxis(HalfPi, glm::vec3(0, 1, 0));
	const glm::vec3 scale(2.0f);
	const glm::mat4 matrix = glm::translate(glm::mat4(1.0f), translation) * glm::mat4_cast(quarter);
	const Transform record = Record(translation, euler, scale);
	const std::vector<Row> rows = {
		{ "SetTranslation", [&](uint64_t id) { TransformComponent_SetTranslation(id, &translation); }, 1, false },
		{ "SetRotation", [&](uint64_t id) { TransformComponent_SetRotation(id, &euler); }, 1, true },
		{ "SetTransform", [&](uint64_t id) { TransformComponent_SetTransform(id, &record); }, 2, true },
		{ "SetWorldSpaceTransform", [&](uint64_t id) { TransformComponent_SetWorldSpaceTransform(id, &record); }, 1, false },
		{ "SetRotationQuat", [&](uint64_t id) { TransformComponent_SetRotationQuat(id, &quarter); }, 1, true },
		{ "SetScale", [&](uint64_t id) { TransformComponent_SetScale(id, &scale); }, 0, false },
		{ "SetTransformMatrix", [&](uint64_t id) { TransformComponent_SetTransformMatrix(id, &matrix); }, 1, true },
		{ "SetWorldTranslation", [&](uint64_t id) { TransformComponent_SetWorldTranslation(id, &translation); }, 1, false },
		{ "SetWorldRotation", [&](uint64_t id) { TransformComponent_SetWorldRotation(id, &euler); }, 1, true },
		{ "SetWorldRotationQuat", [&](uint64_t id) { TransformComponent_SetWorldRotationQuat(id, &quarter); }, 1, true },
		{ "SetWorldScale", [&](uint64_t id) { TransformComponent_SetWorldScale(id, &scale); }, 0, false },
		{ "SetWorldTransformMatrix", [&](uint64_t id) { TransformComponent_SetWorldTransformMatrix(id, &matrix); }, 1, true },
	};
	std::vector<Entity> boxes;
	for (const Row& row : rows)
		boxes.push_back(AddBody(row.Call, EBodyType::Dynamic));
	GetScene().OnRuntimeStart();

	for (size_t i = 0; i < rows.size(); i++)
	{
		const Row& row = rows[i];
		Teleports.clear();
		row.Apply(boxes[i].GetUUID());

		EXPECT_EQ(int(Teleports.size()), row.Teleports) << row.Call;
		const glm::mat3 frame = boxes[i].GetComponent<AnimationComponent>().RootBoneTransform;
		EXPECT_EQ(frame != glm::mat3(1.0f), row.Reorients) << row.Call;
		if (row.Reorients)
			ExpectNear(glm::quat_cast(frame), quarter, std::string(row.Call) + " turns the frame by the change");
		if (!Teleports.empty())
		{
			// The body goes to the entity's pose as it stands after the call (for SetTransform, the
			// last teleport, which comes before the scale is written).
			const TransformComponent& transform = boxes[i].GetComponent<TransformComponent>();
			ExpectNear(Teleports.back().Translation, transform.Translation, std::string(row.Call) + " teleport position");
			ExpectNear(Teleports.back().Rotation, transform.GetRotation(), std::string(row.Call) + " teleport rotation");
			ExpectNear(GetScene().GetPhysicsScene()->GetBodyByEntityID(boxes[i].GetUUID())->GetTranslation(), transform.Translation, std::string(row.Call) + " body");
		}
	}

	// SetTransform teleports once with the new translation, once with the new rotation, both before
	// the scale of 2 is written.
	Teleports.clear();
	const Transform second = Record({ 5.0f, 0.0f, 0.0f }, { HalfPi, 0.0f, 0.0f }, glm::vec3(3.0f));
	TransformComponent_SetTransform(boxes[2].GetUUID(), &second);
	ASSERT_EQ(Teleports.size(), 2u);
	ExpectNear(Teleports[0].Translation, { 5.0f, 0.0f, 0.0f }, "first teleport");
	ExpectNear(Teleports[0].Rotation, quarter, "first teleport keeps the old rotation");
	ExpectNear(Teleports[1].Rotation, glm::angleAxis(HalfPi, glm::vec3(1, 0, 0)), "second teleport");
	ExpectNear(Teleports[0].ScaleAtTeleport, scale, "scale before");
	ExpectNear(Teleports[1].ScaleAtTeleport, scale, "scale before");
	ExpectNear(boxes[2].GetComponent<TransformComponent>().Scale, glm::vec3(3.0f), "scale after");
}

// A static body is placed directly, not through the world's teleport; out of play nothing is
// teleported at all, and the component still takes the value.
TEST_F(TransformCallsTest, StaticBodiesAreSetDirectlyAndEditScenesMoveNoBody)
{
	Entity wall = AddBody("Wall", EBodyType::Static);
	const glm::vec3 target(4.0f, 0.0f, -2.0f);
	TransformComponent_SetTranslation(wall.GetUUID(), &target);
	EXPECT_TRUE(Teleports.empty());
	ExpectNear(wall.GetComponent<TransformComponent>().Translation, target, "edit scene component");

	GetScene().OnRuntimeStart();
	const glm::vec3 moved(-3.0f, 1.0f, 0.5f);
	TransformComponent_SetTranslation(wall.GetUUID(), &moved);
	EXPECT_TRUE(Teleports.empty()) << "a static body is not teleported through the world";
	ExpectNear(GetScene().GetPhysicsScene()->GetBodyByEntityID(wall.GetUUID())->GetTranslation(), moved, "static body");
}

// The rotation forms and the world/local relation, from first principles.
TEST_F(TransformCallsTest, RotationFormsAndWorldValuesFollowTheirDefinitions)
{
	Entity solo = GetScene().CreateEntity("Solo");
	const uint64_t id = solo.GetUUID();

	const glm::vec3 euler(0.0f, HalfPi, 0.0f);
	TransformComponent_SetRotation(id, &euler);
	glm::quat q;
	TransformComponent_GetRotationQuat(id, &q);
	ExpectNear(q, glm::quat(std::cos(HalfPi / 2), 0.0f, std::sin(HalfPi / 2), 0.0f), "quaternion of (0, pi/2, 0)");
	glm::vec3 back;
	TransformComponent_GetRotation(id, &back);
	ExpectNear(back, euler, "Euler angles as given");

	const glm::quat zero(0.0f, 0.0f, 0.0f, 0.0f);
	TransformComponent_SetRotationQuat(id, &zero);
	TransformComponent_GetRotationQuat(id, &q);
	ExpectNear(q, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), "zero quaternion");
	const glm::quat doubled(2.0f, 0.0f, 0.0f, 0.0f);
	TransformComponent_SetRotationQuat(id, &doubled);
	TransformComponent_GetRotationQuat(id, &q);
	ExpectNear(q, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), "normalised");

	// Without a parent the world twins read what the local calls read.
	const Transform pose = Record({ 1.0f, 2.0f, 3.0f }, { 0.3f, -0.2f, 0.1f }, { 1.0f, 2.0f, 3.0f });
	TransformComponent_SetTransform(id, &pose);
	Transform local, world;
	TransformComponent_GetTransform(id, &local);
	TransformComponent_GetWorldSpaceTransform(id, &world);
	ExpectNear(Translation(world), Translation(local), "world translation");
	ExpectNear(Rotation(world), Rotation(local), "world rotation");
	ExpectNear(Scale(world), Scale(local), "world scale");
	glm::mat4 localMatrix, worldMatrix;
	TransformComponent_GetTransformMatrix(id, &localMatrix);
	TransformComponent_GetWorldTransformMatrix(id, &worldMatrix);
	ExpectNear(glm::vec3(worldMatrix[3]), glm::vec3(localMatrix[3]), "matrix translation");
	ExpectNear(glm::vec3(localMatrix[3]), { 1.0f, 2.0f, 3.0f }, "matrix translation column");

	// A child of a parent at (10, 0, 0) placed at world (10, 0, 0) sits at the parent's origin.
	Entity parent = GetScene().CreateEntity("Parent");
	parent.GetComponent<TransformComponent>().Translation = { 10.0f, 0.0f, 0.0f };
	Entity child = GetScene().CreateEntity("Child");
	GetScene().ParentEntity(child, parent);
	const glm::vec3 worldTarget(10.0f, 0.0f, 0.0f);
	TransformComponent_SetWorldTranslation(child.GetUUID(), &worldTarget);
	ExpectNear(child.GetComponent<TransformComponent>().Translation, glm::vec3(0.0f), "child local");
	glm::vec3 worldRead;
	TransformComponent_GetWorldTranslation(child.GetUUID(), &worldRead);
	ExpectNear(worldRead, worldTarget, "child world");

	// A world rotation under a turned parent is the parent's turn times the local one.
	parent.GetComponent<TransformComponent>().SetRotationEuler({ 0.0f, HalfPi, 0.0f });
	const glm::quat worldTurn = glm::angleAxis(HalfPi, glm::vec3(1, 0, 0));
	TransformComponent_SetWorldRotationQuat(child.GetUUID(), &worldTurn);
	glm::quat worldQ;
	TransformComponent_GetWorldRotationQuat(child.GetUUID(), &worldQ);
	ExpectNear(worldQ, worldTurn, "world rotation read back");
	ExpectNear(glm::angleAxis(HalfPi, glm::vec3(0, 1, 0)) * child.GetComponent<TransformComponent>().GetRotation(), worldTurn, "parent times local");
}

// Stale references and matrices without a transform form are refused: one error per call and
// entity, nothing written, and no zero axis or NaN reaches the component.
TEST_F(TransformCallsTest, MisuseIsReportedOnceAndChangesNothing)
{
	Entity crate = GetScene().CreateEntity("Crate");
	crate.GetComponent<TransformComponent>().Translation = { 1.0f, 1.0f, 1.0f };
	const uint64_t stale = 987654321;

	glm::vec3 untouched(7.0f);
	TransformComponent_GetTranslation(stale, &untouched);
	TransformComponent_GetTranslation(stale, &untouched);
	const glm::vec3 scale(3.0f);
	TransformComponent_SetScale(stale, &scale);
	ExpectNear(untouched, glm::vec3(7.0f), "a stale getter leaves its output");

	glm::mat4 flat = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 0.0f, 1.0f));
	TransformComponent_SetTransformMatrix(crate.GetUUID(), &flat);
	glm::mat4 broken(1.0f);
	broken[3][0] = std::nanf("");
	TransformComponent_SetWorldTransformMatrix(crate.GetUUID(), &broken);
	const TransformComponent& transform = crate.GetComponent<TransformComponent>();
	ExpectNear(transform.Translation, glm::vec3(1.0f), "refused matrices");
	ExpectNear(transform.Scale, glm::vec3(1.0f), "refused matrices");

	// Null pointers from a setter do nothing.
	TransformComponent_SetTranslation(crate.GetUUID(), nullptr);
	TransformComponent_SetTransform(crate.GetUUID(), nullptr);

	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	auto count = [&](const std::string& text) {
		size_t found = 0;
		for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
			found++;
		return found;
	};
	EXPECT_EQ(count("TransformComponent_GetTranslation"), 1u) << log;
	EXPECT_EQ(count("TransformComponent_SetScale"), 1u) << log;
	EXPECT_EQ(count("TransformComponent_SetTransformMatrix"), 1u) << log;
	EXPECT_EQ(count("TransformComponent_SetWorldTransformMatrix"), 1u) << log;
	EXPECT_NE(log.find(std::to_string(stale)), std::string::npos) << log;
}

// A MuJoCo body follows its entity when a script moves it, unless the entity also has a rigid
// body: then the rigid body alone is handled (and with no world playing, nothing moves).
class TransformCallsMujocoTest : public TestSupport::MujocoBuildFixture
{
protected:
	void SetUp() override
	{
		MujocoBuildFixture::SetUp();
		ScriptEngine::GetMutable().SetSceneContext(m_Scene);
	}

	void TearDown() override
	{
		ScriptEngine::GetMutable().SetSceneContext(nullptr);
		MujocoBuildFixture::TearDown();
	}
};

TEST_F(TransformCallsMujocoTest, AMujocoBodyMovesWithItsEntityUnlessARigidBodyClaimsIt)
{
	Entity root = AddRoot(GetScene(), AddMujocoAsset("arm"));
	Ref<MujocoSceneInstance> instance = Build(root);
	ASSERT_TRUE(instance->IsCompiled());
	const int baseID = instance->GetBodyId("base");
	Entity base = GetScene().TryGetEntityWithUUID(instance->GetBodyEntities()[size_t(baseID)]);
	ASSERT_TRUE(base);
	const glm::vec3 before = instance->GetBodyPositionMj(uint32_t(baseID));
	const glm::vec3 start = base.GetComponent<TransformComponent>().Translation;

	base.AddComponent<RigidBodyComponent>().BodyType = EBodyType::Dynamic;
	const glm::vec3 moved = start + glm::vec3(1.0f, 0.0f, 0.0f);
	TransformComponent_SetTranslation(base.GetUUID(), &moved);
	ExpectNear(instance->GetBodyPositionMj(uint32_t(baseID)), before, "claimed by the rigid body");

	base.RemoveComponent<RigidBodyComponent>();
	TransformComponent_SetTranslation(base.GetUUID(), &moved);
	ExpectNear(instance->GetBodyPositionMj(uint32_t(baseID)), before + glm::vec3(1.0f, 0.0f, 0.0f), "engine +X is MuJoCo +X", 1e-4f);

	// A new scale moves nothing.
	const glm::vec3 bigger(3.0f);
	TransformComponent_SetScale(base.GetUUID(), &bigger);
	ExpectNear(instance->GetBodyPositionMj(uint32_t(baseID)), before + glm::vec3(1.0f, 0.0f, 0.0f), "after SetScale", 1e-4f);
}

// The value calls: composition order, inverse, the identity, shear dropped, refusals and outputs
// that alias an input.
TEST(TransformValueCallsTest, MultiplyAndInverseDecomposeTheirMatrices)
{
	Log::Init();
	InternalCallsHelpers::ResetReportedCallErrors();
	const Transform a = Record({ 1.0f, 0.0f, 0.0f });
	const Transform b = Record({ 0.0f, 2.0f, 0.0f });
	Transform out;
	Transform_Multiply(&a, &b, &out);
	ExpectNear(Translation(out), { 1.0f, 2.0f, 0.0f }, "translations add");

	// b is applied first: its offset (1, 0, 0) is turned by a's 0.5 rad about Y, which takes X to
	// (cos, 0, -sin), then moved by a's (1, 2, 3).
	const float yaw = 0.5f;
	const Transform posed = Record({ 1.0f, 2.0f, 3.0f }, { 0.0f, yaw, 0.0f }, glm::vec3(1.0f));
	const Transform offset = Record({ 1.0f, 0.0f, 0.0f });
	Transform_Multiply(&posed, &offset, &out);
	ExpectNear(Translation(out), { 1.0f + std::cos(yaw), 2.0f, 3.0f - std::sin(yaw) }, "a after b");
	ExpectNear(Rotation(out), { 0.0f, yaw, 0.0f }, "rotation of a");

	const Transform identity = Record({});
	Transform_Multiply(&posed, &identity, &out);
	ExpectNear(Translation(out), Translation(posed), "times identity");
	ExpectNear(Rotation(out), Rotation(posed), "times identity", 1e-4f);
	ExpectNear(Scale(out), Scale(posed), "times identity");

	const Transform scaled = Record({ 1.0f, 2.0f, 3.0f }, {}, glm::vec3(2.0f));
	Transform_Inverse(&scaled, &out);
	ExpectNear(Translation(out), { -0.5f, -1.0f, -1.5f }, "inverse translation");
	ExpectNear(Scale(out), glm::vec3(0.5f), "inverse scale");

	// Stretching X by 2 after a 45-degree turn about Z shears the axes; the result keeps the
	// stretched X axis, (2, 1, 0)/sqrt(5), as its direction and drops the shear.
	const Transform stretch = Record({}, {}, { 2.0f, 1.0f, 1.0f });
	const Transform turn = Record({}, { 0.0f, 0.0f, 0.7853982f });
	Transform_Multiply(&stretch, &turn, &out);
	ExpectNear(Rotation(out), { 0.0f, 0.0f, std::atan2(1.0f, 2.0f) }, "rotation without shear");
	ExpectNear(Scale(out), { std::sqrt(2.5f), std::sqrt(2.5f), 1.0f }, "axis lengths");

	// The output may be an input: both are read before it is written.
	Transform aliased = Record({ 1.0f, 0.0f, 0.0f });
	Transform_Multiply(&aliased, &aliased, &aliased);
	ExpectNear(Translation(aliased), { 2.0f, 0.0f, 0.0f }, "a times a into a");
	Transform inverted = scaled;
	Transform_Inverse(&inverted, &inverted);
	ExpectNear(Translation(inverted), { -0.5f, -1.0f, -1.5f }, "inverse into its input");

	// A zero scale has no inverse and no decomposed product: the output stays as it was.
	const Transform flat = Record({ 1.0f, 2.0f, 3.0f }, {}, { 1.0f, 0.0f, 1.0f });
	Transform kept = Record({ 9.0f, 9.0f, 9.0f });
	Transform_Inverse(&flat, &kept);
	Transform_Multiply(&flat, &identity, &kept);
	ExpectNear(Translation(kept), glm::vec3(9.0f), "refused output");
	ExpectNear(Scale(kept), glm::vec3(1.0f), "refused output");
	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	EXPECT_NE(log.find("Transform_Inverse"), std::string::npos) << log;
	EXPECT_NE(log.find("Transform_Multiply"), std::string::npos) << log;
	Log::Shutdown();
}

} // namespace Vorna
