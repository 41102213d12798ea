#include "Script/Managed/ScriptGlueFixture.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/AudioComponents.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ComponentFunctions.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue.h"
#include "Vorna/Script/ScriptGlue/BoundaryCall.h"

#include "Support/LogFiles.h"

#include "Tessel/MemberInfo.h"
#include "Tessel/Type.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vorna {
namespace {

using ScriptGlueTest::BoundCoreAssembly;

// The expected registration order, listed by hand from the family list: one name a line.
std::vector<std::string> ExpectedCallNames()
{
	std::ifstream file(ScriptGlueTest::CallNamesPath());
	std::vector<std::string> names;
	for (std::string line; std::getline(file, line);)
		if (!line.empty())
			names.push_back(line);
	return names;
}

// "Vorna.InternalCalls+Name, Assembly" -> "Name".
std::string MethodOfKey(std::string_view key)
{
	const size_t plus = key.find('+');
	return std::string(key.substr(plus + 1, key.find(", ") - plus - 1));
}

class ScriptGlueTests : public ::testing::Test
{
protected:
	static void SetUpTestSuite() { Log::Init(); }

	void SetUp() override
	{
		m_Scene = Ref<Scene>::Create("ScriptGlue");
		ScriptEngine::GetMutable().SetSceneContext(m_Scene);
	}
	void TearDown() override { ScriptEngine::GetMutable().SetSceneContext(nullptr); }

	Ref<Scene> m_Scene;
};

TEST_F(ScriptGlueTests, RegistersEveryCallOnceInFileOrderAndUploadsThem)
{
	BoundCoreAssembly bound;
	const std::vector<Tessel::InternalCall>& calls = bound.Core->GetInternalCalls();
	const std::vector<std::string> expected = ExpectedCallNames();
	ASSERT_EQ(expected.size(), 601u);
	ASSERT_EQ(calls.size(), expected.size());

	std::set<void*> functions;
	std::set<std::string> uploaded;
	for (size_t index = 0; index < calls.size(); ++index)
	{
		const std::string_view key = calls[index].Name;
		EXPECT_TRUE(key.starts_with("Vorna.InternalCalls+")) << key;
		EXPECT_EQ(MethodOfKey(key), expected[index]) << "at place " << index + 1;
		functions.insert(calls[index].NativeFunctionPtr);
		uploaded.insert(MethodOfKey(key));
	}
	EXPECT_EQ(functions.size(), calls.size()) << "a function is registered under two names";
	EXPECT_EQ(uploaded.size(), calls.size()) << "a name is registered twice";

	// Every extern the core assembly declares is bound, and every bound name is declared: an
	// unbound extern would only fail at its first call.
	constexpr uint32_t DeclaredStaticPublic = 2 | 8 | 16;
	std::set<std::string> declared;
	for (const Tessel::MethodInfo& method : bound.Core->GetType("Vorna.InternalCalls").GetMethods(DeclaredStaticPublic))
	{
		Tessel::String name = method.GetName();
		declared.insert(std::string(name));
		Tessel::String::Free(name);
	}
	EXPECT_EQ(declared, uploaded);
}

TEST_F(ScriptGlueTests, ManagedScriptCreatesTestsAndRemovesComponentsByType)
{
	BoundCoreAssembly bound;
	Entity entity = m_Scene->CreateEntity("scripted");
	const Tessel::Type& scripts = bound.Scripts->GetType("ScriptGlueTests.ComponentScripts");
	EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("RoundTrip", uint64_t(entity.GetUUID())), 127);

	scripts.InvokeStaticMethod("AddRigidBody", uint64_t(entity.GetUUID()));
	ASSERT_TRUE(entity.HasComponent<RigidBodyComponent>());
	RigidBodyComponent expected;
	expected.EnableDynamicTypeChange = true;
	const RigidBodyComponent& added = entity.GetComponent<RigidBodyComponent>();
	EXPECT_TRUE(added.EnableDynamicTypeChange);
	EXPECT_EQ(added.Mass, expected.Mass);
	EXPECT_EQ(added.BodyType, expected.BodyType);

	// A plain add keeps the default: only scripts' bodies may change type.
	Entity plain = m_Scene->CreateEntity("plain");
	EXPECT_FALSE(plain.AddComponent<RigidBodyComponent>().EnableDynamicTypeChange);

	EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("NonComponentType", uint64_t(entity.GetUUID())), 0);
}

// The 27 native types managed code reaches by type, with the managed class each is found under.
template<typename T>
struct Row
{
	using Type = T;
	const char* ManagedName;
};

TEST_F(ScriptGlueTests, EachManagedComponentClassActsOnItsNativeType)
{
	BoundCoreAssembly bound;
	EXPECT_EQ(s_CreateComponentFuncs.size(), 27u);
	EXPECT_EQ(s_HasComponentFuncs.size(), 27u);
	EXPECT_EQ(s_RemoveComponentFuncs.size(), 27u);
	EXPECT_FALSE(s_HasComponentFuncs.contains(-1));

	auto check = [&]<typename T>(Row<T> row) {
		SCOPED_TRACE(row.ManagedName);
		const int32_t id = bound.Core->GetType(row.ManagedName).GetTypeId();
		ASSERT_NE(id, -1);
		ASSERT_TRUE(s_CreateComponentFuncs.contains(id));
		Entity entity = m_Scene->CreateEntity(row.ManagedName);
		if (entity.HasComponent<T>())
			entity.RemoveComponent<T>();
		s_CreateComponentFuncs.at(id)(entity);
		EXPECT_TRUE(entity.HasComponent<T>());
		EXPECT_TRUE(s_HasComponentFuncs.at(id)(entity));
		s_RemoveComponentFuncs.at(id)(entity);
		EXPECT_FALSE(entity.HasComponent<T>());
		EXPECT_FALSE(s_HasComponentFuncs.at(id)(entity));
	};
	check(Row<TransformComponent> { "Vorna.TransformComponent" });
	check(Row<TagComponent> { "Vorna.TagComponent" });
	check(Row<SubmeshComponent> { "Vorna.MeshComponent" });
	check(Row<StaticMeshComponent> { "Vorna.StaticMeshComponent" });
	check(Row<AnimationComponent> { "Vorna.AnimationComponent" });
	check(Row<RobotControllerComponent> { "Vorna.RobotControllerComponent" });
	check(Row<ScriptComponent> { "Vorna.ScriptComponent" });
	check(Row<CameraComponent> { "Vorna.CameraComponent" });
	check(Row<DirectionalLightComponent> { "Vorna.DirectionalLightComponent" });
	check(Row<PointLightComponent> { "Vorna.PointLightComponent" });
	check(Row<SpotLightComponent> { "Vorna.SpotLightComponent" });
	check(Row<SkyLightComponent> { "Vorna.SkyLightComponent" });
	check(Row<TileRendererComponent> { "Vorna.TileRendererComponent" });
	check(Row<SpriteRendererComponent> { "Vorna.SpriteRendererComponent" });
	check(Row<RigidBody2DComponent> { "Vorna.RigidBody2DComponent" });
	check(Row<BoxCollider2DComponent> { "Vorna.BoxCollider2DComponent" });
	check(Row<RigidBodyComponent> { "Vorna.RigidBodyComponent" });
	check(Row<BoxColliderComponent> { "Vorna.BoxColliderComponent" });
	check(Row<SphereColliderComponent> { "Vorna.SphereColliderComponent" });
	check(Row<CapsuleColliderComponent> { "Vorna.CapsuleColliderComponent" });
	check(Row<MeshColliderComponent> { "Vorna.MeshColliderComponent" });
	check(Row<CharacterControllerComponent> { "Vorna.CharacterControllerComponent" });
	check(Row<TextComponent> { "Vorna.TextComponent" });
	check(Row<TaskComponent> { "Vorna.TaskComponent" });
	check(Row<MujocoSceneComponent> { "Vorna.MujocoSceneComponent" });
	check(Row<AudioListenerComponent> { "Vorna.AudioListenerComponent" });
	check(Row<AudioComponent> { "Vorna.AudioComponent" });
}

TEST_F(ScriptGlueTests, ReloadKeepsOnlyTheNewIdsAndShutdownForgetsThem)
{
	std::set<int32_t> firstIds;
	{
		BoundCoreAssembly first;
		for (const auto& [id, function] : s_HasComponentFuncs)
			firstIds.insert(id);
	}
	EXPECT_TRUE(s_CreateComponentFuncs.empty() && s_HasComponentFuncs.empty() && s_RemoveComponentFuncs.empty());

	BoundCoreAssembly second;
	std::set<int32_t> secondIds;
	for (const auto& [id, function] : s_HasComponentFuncs)
		secondIds.insert(id);
	ASSERT_EQ(secondIds.size(), 27u);
	EXPECT_EQ(secondIds.count(second.Core->GetType("Vorna.RigidBodyComponent").GetTypeId()), 1u);
	for (int32_t id : firstIds)
		EXPECT_FALSE(secondIds.contains(id)) << "id " << id << " of the unloaded assembly survived";
}

TEST_F(ScriptGlueTests, CallIntoAFamilyNotBuiltAnswersItsDefaultAndLogsOnce)
{
	BoundCoreAssembly bound;
	const Tessel::Type& scripts = bound.Scripts->GetType("ScriptGlueTests.ComponentScripts");
	EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("CallStandInTwice"), 2);

	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	const size_t first = log.find("Application_GetWidth is not available");
	ASSERT_NE(first, std::string::npos) << log;
	EXPECT_EQ(log.find("Application_GetWidth", first + 1), std::string::npos) << log;
}

int ThrowingCall(int)
{
	throw std::runtime_error("the robot is gone");
}

TEST_F(ScriptGlueTests, ExceptionStopsAtTheBoundaryWithTheCallsDefault)
{
	using Boundary = InternalCalls::BoundaryCall<"Robot_Throw", &ThrowingCall>;
	EXPECT_EQ(Boundary::Call(3), 0);
	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	EXPECT_NE(log.find("Robot_Throw threw the robot is gone"), std::string::npos) << log;
}

// A damaged core assembly is an install fault: binding stops at the first missing class.
TEST(ScriptGlueDeathTests, MissingComponentClassStopsAtTheFirstInTableOrder)
{
	struct Case
	{
		const char* Variant;
		const char* Message;
	};
	for (const Case& c : { Case { "NoMesh", "No C# component class found for Vorna.MeshComponent!" },
			 Case { "NoTagAudio", "No C# component class found for Vorna.TagComponent!" } })
	{
		SCOPED_TRACE(c.Variant);
		EXPECT_DEATH(
			{
				Tessel::AssemblyLoadContext context = ScriptGlueTest::Host().CreateAssemblyLoadContext("Damaged", ScriptGlueTest::TesselManagedDirectory());
				ScriptGlue::RegisterComponentTypes(context.LoadAssembly(ScriptGlueTest::IncompleteCorePath(c.Variant)));
			},
			c.Message);
	}
}

} // namespace
} // namespace Vorna
