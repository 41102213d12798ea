#include "Vorna/Animation/MotionGraph/MotionGraphAsset.h"
#include "Vorna/Physics/Mujoco/MujocoCompileProgress.h"
#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"

#include "MujocoSceneFixture.h"

#include <mujoco/mujoco.h>

#include <gtest/gtest.h>

namespace Vorna {

namespace {

class SceneMujocoTest : public TestSupport::MujocoSceneFixture
{
protected:
	const std::vector<Scene::MujocoCacheEntry>& Cache() { return GetScene().GetMujocoInstanceCache(); }

	Ref<MujocoSceneInstance> InstanceOf(Entity entity) { return entity.GetComponent<MujocoSceneComponent>().Instance; }

	Ref<MotionGraphAsset> AddCompiledMotionGraph()
	{
		auto graph = Ref<MotionGraphAsset>::Create();
		graph->Handle = UUID();
		graph->SetPrototype(Ref<MotionGraph::Prototype>::Create());
		m_Assets->Known[graph->Handle] = graph;
		return graph;
	}
};

} // namespace

TEST_F(SceneMujocoTest, InstantiatingAnAssetCompilesAndListsItsRoot)
{
	Ref<MujocoSceneAsset> asset = AddMujocoAsset("arm");
	Entity root = GetScene().InstantiateMujocoScene(asset);

	EXPECT_EQ(root.Name(), "arm");
	EXPECT_FALSE(root.GetParent());
	EXPECT_EQ(uint64_t(root.GetComponent<MujocoSceneComponent>().MujocoScene), uint64_t(asset->Handle));

	Ref<MujocoSceneInstance> instance = InstanceOf(root);
	ASSERT_TRUE(instance);
	ASSERT_TRUE(instance->IsCompiled());
	EXPECT_EQ(instance->GetModel()->nq, 9);
	EXPECT_EQ(instance->GetModel()->nv, 8);
	EXPECT_EQ(uint64_t(instance->GetAssetHandle()), uint64_t(asset->Handle));

	ASSERT_EQ(Cache().size(), 1u);
	EXPECT_EQ(Cache()[0].Entity, root);
	EXPECT_EQ(Cache()[0].Instance, instance);
}

TEST_F(SceneMujocoTest, ABrokenDescriptionLeavesAnInstanceWithoutModel)
{
	Entity root = GetScene().InstantiateMujocoScene(AddMujocoAsset("broken", "<mujoco><worldbody><body>"));

	Ref<MujocoSceneInstance> instance = InstanceOf(root);
	ASSERT_TRUE(instance);
	EXPECT_FALSE(instance->IsCompiled());
	EXPECT_NE(ReadEditorAppLog().find("Failed to parse XML into mjSpec while rebuilding: broken"), std::string::npos);

	// Without a model every MuJoCo operation does nothing.
	JointStates states(9, 8);
	instance->ApplyJointStates(&states);
	instance->KinematicUpdate();
}

// The list holds references and follows the components: inserting, refreshing on a new
// instance, dropping an entry whose component lost its instance, and removing with the component.
TEST_F(SceneMujocoTest, InstanceListFollowsTheComponents)
{
	Ref<MujocoSceneAsset> asset = AddMujocoAsset("arm");
	Entity a = GetScene().InstantiateMujocoScene(asset);
	Entity b = GetScene().InstantiateMujocoScene(asset);
	ASSERT_EQ(Cache().size(), 2u);
	EXPECT_EQ(Cache()[0].Entity, a);
	EXPECT_EQ(Cache()[1].Entity, b);

	// Update: a rebuilt instance replaces the entry's, and the old one is released.
	WeakRef<MujocoSceneInstance> oldInstance(InstanceOf(a).Raw());
	GetScene().DuplicateMujocoSceneInstance(a, a, nullptr);
	ASSERT_EQ(Cache().size(), 2u);
	EXPECT_EQ(Cache()[0].Instance, InstanceOf(a));
	EXPECT_FALSE(oldInstance.Lock());

	// A component that loses its instance without telling the scene (as a play copy's components
	// do) keeps its entry alive, never dangling, until the next refresh drops it.
	WeakRef<MujocoSceneInstance> bInstance(InstanceOf(b).Raw());
	b.GetComponent<MujocoSceneComponent>().Instance = nullptr;
	ASSERT_TRUE(bInstance.Lock());
	EXPECT_TRUE(Cache()[1].Instance->IsCompiled());
	GetScene().RegisterMujocoInstanceToCache(b);
	ASSERT_EQ(Cache().size(), 1u);
	EXPECT_FALSE(bInstance.Lock());

	// A component added with an instance is listed by the construction hook.
	Entity c = GetScene().CreateEntity("c");
	c.AddComponent<MujocoSceneComponent>(asset->Handle, Ref<MujocoSceneInstance>::Create(asset->Handle, c, nullptr));
	ASSERT_EQ(Cache().size(), 2u);
	EXPECT_EQ(Cache()[1].Entity, c);

	// Removal moves the last entry into the freed slot.
	a.RemoveComponent<MujocoSceneComponent>();
	ASSERT_EQ(Cache().size(), 1u);
	EXPECT_EQ(Cache()[0].Entity, c);

	GetScene().DestroyEntity(c);
	EXPECT_TRUE(Cache().empty());
}

TEST_F(SceneMujocoTest, BakeListsEveryRootWithAnInstance)
{
	Ref<MujocoSceneAsset> asset = AddMujocoAsset("arm");
	GetScene().InstantiateMujocoScene(asset);
	GetScene().InstantiateMujocoScene(asset);
	Entity withoutInstance = GetScene().CreateEntity("pending");
	withoutInstance.AddComponent<MujocoSceneComponent>(asset->Handle);

	GetScene().BakeMujocoInstancesToCache();
	EXPECT_EQ(Cache().size(), 2u);
	const std::string log = ReadEditorAppLog();
	EXPECT_NE(log.find("Baking Mujoco Instances to Cache for Scene 'Test'"), std::string::npos);
	EXPECT_NE(log.find("Baked 2 Mujoco Instances to Cache for Scene 'Test'"), std::string::npos);
}

TEST_F(SceneMujocoTest, FindMujocoInstanceSearchesTheSubtreeNotTheAncestors)
{
	Ref<MujocoSceneAsset> asset = AddMujocoAsset("arm");
	Entity holder = GetScene().CreateEntity("holder");
	Entity root = GetScene().InstantiateMujocoScene(asset);
	root.SetParent(holder);
	Entity body = GetScene().CreateChildEntity(root, "body");

	EXPECT_EQ(GetScene().FindMujocoInstance(root), InstanceOf(root));
	EXPECT_EQ(GetScene().FindMujocoInstance(holder), InstanceOf(root));
	EXPECT_FALSE(GetScene().FindMujocoInstance(body));
	EXPECT_FALSE(GetScene().FindMujocoInstance(Entity()));

	// An asset the project no longer knows serves no instance.
	m_Assets->Known.erase(asset->Handle);
	EXPECT_FALSE(GetScene().FindMujocoInstance(root));
}

TEST_F(SceneMujocoTest, CompileRebuildsEveryInstanceAndBindsMotionGraphs)
{
	Ref<MujocoSceneAsset> arm = AddMujocoAsset("arm");
	Ref<MujocoSceneAsset> broken = AddMujocoAsset("broken", "not xml");
	Ref<MotionGraphAsset> graph = AddCompiledMotionGraph();

	Entity robot = GetScene().InstantiateMujocoScene(arm);
	robot.AddComponent<RobotControllerComponent>().MotionGraph = graph->Handle;
	Entity wreck = GetScene().InstantiateMujocoScene(broken);
	auto keptGraph = Ref<MotionGraph::MotionGraph>::Create(graph->GetPrototype(), arm->Handle, InstanceOf(robot)->GetModel(), InstanceOf(robot)->GetData());
	wreck.AddComponent<RobotControllerComponent>(graph->Handle, keptGraph);
	Entity ungraphed = GetScene().CreateEntity("ungraphed");
	ungraphed.AddComponent<RobotControllerComponent>();

	Ref<MujocoSceneInstance> before = InstanceOf(robot);
	MujocoCompileProgress progress;
	progress.SetCompileStage("old", "old");
	GetScene().CompileMujocoInstances(&progress);

	EXPECT_NE(InstanceOf(robot), before);
	EXPECT_TRUE(InstanceOf(robot)->IsCompiled());
	EXPECT_EQ(progress.TotalInstances, 2);
	EXPECT_EQ(progress.CompletedInstances.load(), 1);
	EXPECT_TRUE(progress.EntityName.empty());
	EXPECT_TRUE(progress.Stage.empty());

	const Ref<MotionGraph::MotionGraph>& bound = robot.GetComponent<RobotControllerComponent>().MotionGraphInstance;
	ASSERT_TRUE(bound);
	EXPECT_EQ(uint64_t(bound->GetModelHandle()), uint64_t(arm->Handle));
	EXPECT_EQ(bound->GetJointStates().NQ, 9u);
	// A robot whose model failed keeps its graph; a controller without graph gets none.
	EXPECT_EQ(wreck.GetComponent<RobotControllerComponent>().MotionGraphInstance, keptGraph);
	EXPECT_FALSE(ungraphed.GetComponent<RobotControllerComponent>().MotionGraphInstance);

	// Without a progress record the compile works the same.
	GetScene().CompileMujocoInstances(nullptr);
	EXPECT_TRUE(InstanceOf(robot)->IsCompiled());
	ASSERT_EQ(Cache().size(), 2u);
}

TEST_F(SceneMujocoTest, DuplicationBuildsAnInstanceOfItsOwn)
{
	Ref<MujocoSceneAsset> asset = AddMujocoAsset("arm");
	Entity source = GetScene().InstantiateMujocoScene(asset);
	Entity target = GetScene().CreateEntity("copy");
	target.AddComponent<MujocoSceneComponent>(source.GetComponent<MujocoSceneComponent>());

	GetScene().DuplicateMujocoSceneInstance(target, source, nullptr);
	EXPECT_NE(InstanceOf(target), InstanceOf(source));
	EXPECT_TRUE(InstanceOf(target)->IsCompiled());

	// An asset handle the project does not know leaves the instance as it was.
	Entity orphan = GetScene().CreateEntity("orphan");
	orphan.AddComponent<MujocoSceneComponent>(UUID(12345));
	GetScene().DuplicateMujocoSceneInstance(orphan, source, nullptr);
	EXPECT_FALSE(InstanceOf(orphan));
}

// Duplicating a MuJoCo root lists the copy with the copy's own instance: no entry is shared with
// the source, and none names an instance its component no longer holds.
TEST_F(SceneMujocoTest, ADuplicatedRootIsListedWithItsOwnInstance)
{
	Entity source = GetScene().InstantiateMujocoScene(AddMujocoAsset("arm"));
	Entity copy = GetScene().DuplicateEntity(source);

	ASSERT_EQ(Cache().size(), 2u);
	EXPECT_NE(InstanceOf(copy), InstanceOf(source));
	for (const Scene::MujocoCacheEntry& entry : Cache())
		EXPECT_EQ(entry.Instance, InstanceOf(entry.Entity)) << entry.Entity.Name();
	EXPECT_NE(Cache()[0].Entity, Cache()[1].Entity);
}

TEST_F(SceneMujocoTest, ReinstantiatedMotionGraphKeepsRunningOnTheCurrentInstance)
{
	Ref<MujocoSceneAsset> asset = AddMujocoAsset("arm");
	Ref<MotionGraphAsset> graph = AddCompiledMotionGraph();
	Entity robot = GetScene().InstantiateMujocoScene(asset);
	RobotControllerComponent& controller = robot.AddComponent<RobotControllerComponent>();
	controller.MotionGraph = graph->Handle;

	GetScene().ReinstantiateMotionGraph(robot);
	ASSERT_TRUE(controller.MotionGraphInstance);
	Ref<MotionGraph::MotionGraph> first = controller.MotionGraphInstance;

	GetScene().DuplicateMujocoSceneInstance(robot, robot, nullptr);
	GetScene().ReinstantiateMotionGraph(robot);
	EXPECT_NE(controller.MotionGraphInstance, first);

	// An uncompiled graph changes nothing.
	graph->SetPrototype(nullptr);
	Ref<MotionGraph::MotionGraph> current = controller.MotionGraphInstance;
	GetScene().ReinstantiateMotionGraph(robot);
	EXPECT_EQ(controller.MotionGraphInstance, current);
}

// A duplicated robot drives its own MuJoCo instance through a graph of its own that starts from the
// source's current input values (primitives and float 3-vectors); the source keeps its graph.
TEST_F(SceneMujocoTest, ADuplicatedRobotRunsItsOwnGraphWithTheSourceInputs)
{
	Ref<MujocoSceneAsset> asset = AddMujocoAsset("arm");
	Ref<MotionGraphAsset> graph = AddCompiledMotionGraph();
	Value target = Value::CreateObject("vec<3,float,0>");
	target.AddMember("x", Value(0.0f));
	target.AddMember("y", Value(0.0f));
	target.AddMember("z", Value(0.0f));
	graph->GetPrototype()->SetInput(1, Value(0.5f));
	graph->GetPrototype()->SetInput(2, Value(false));
	graph->GetPrototype()->SetInput(3, target);

	Entity robot = GetScene().InstantiateMujocoScene(asset);
	robot.AddComponent<RobotControllerComponent>().MotionGraph = graph->Handle;
	GetScene().ReinstantiateMotionGraph(robot);
	Ref<MotionGraph::MotionGraph> original = robot.GetComponent<RobotControllerComponent>().MotionGraphInstance;
	ASSERT_TRUE(original);
	*original->TryGetInput(1) = Value(2.5f);
	*original->TryGetInput(2) = Value(true);
	original->TryGetInput(3)->SetMember("y", Value(7.0f));

	Entity copy = GetScene().DuplicateEntity(robot);
	Ref<MotionGraph::MotionGraph> own = copy.GetComponent<RobotControllerComponent>().MotionGraphInstance;
	ASSERT_TRUE(own);
	EXPECT_NE(own, original);
	EXPECT_EQ(robot.GetComponent<RobotControllerComponent>().MotionGraphInstance, original);
	EXPECT_NE(InstanceOf(copy), InstanceOf(robot));
	EXPECT_EQ(*own->TryGetInput(1), Value(2.5f));
	EXPECT_EQ(*own->TryGetInput(2), Value(true));
	EXPECT_EQ((*own->TryGetInput(3))["y"], Value(7.0f));

	// A copy of a controller that never had a graph instance gets none.
	Entity idle = GetScene().CreateEntity("idle");
	idle.AddComponent<RobotControllerComponent>().MotionGraph = graph->Handle;
	EXPECT_FALSE(GetScene().DuplicateEntity(idle).GetComponent<RobotControllerComponent>().MotionGraphInstance);
}

} // namespace Vorna
