#include "AgentBridge/SceneTools/EntityReportMujocoSections.h"

#include "Vorna/Animation/MotionGraph/IdentifierNames.h"
#include "Vorna/Animation/MotionGraph/MotionGraphAsset.h"
#include "Vorna/Core/Identifier.h"
#include "Vorna/Core/Value.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"

#include "Scene/MujocoSceneFixture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace Vorna {

namespace {

// Two hinged links; the shoulder has the one actuator.
constexpr const char* TwoLinkModel = R"(
<mujoco model="two_link">
  <worldbody>
    <body name="link1" pos="0 0 1">
      <joint name="shoulder" type="hinge" axis="0 1 0"/>
      <geom name="upper" type="capsule" size="0.05" fromto="0 0 0 0.5 0 0"/>
      <body name="link2" pos="0.5 0 0">
        <joint name="elbow" type="hinge" axis="0 1 0"/>
        <geom name="lower" type="capsule" size="0.05" fromto="0 0 0 0.5 0 0"/>
      </body>
    </body>
  </worldbody>
  <actuator>
    <motor name="motor" joint="shoulder"/>
  </actuator>
</mujoco>
)";

class EntityReportMujocoSectionsTest : public TestSupport::MujocoSceneFixture
{
protected:
	template<typename F>
	static std::string Written(F&& write)
	{
		std::ostringstream out;
		write(out);
		return out.str();
	}
};

} // namespace

TEST(DescribeIdentifierTest, NamedIdentifiersShowTheirNameOthersTheirHash)
{
	EXPECT_EQ(DescribeIdentifier(Identifier::FromHash(255)), "Identifier(0xff)");
	const Identifier walkSpeed("WalkSpeed");
	MotionGraph::RegisterIdentifier(walkSpeed, "Walk Speed");
	EXPECT_EQ(DescribeIdentifier(Identifier::FromHash(walkSpeed.GetHash())), "Identifier(\"Walk Speed\")");
}

TEST(DescribeChocTypeTest, NamesEveryValueKind)
{
	const std::pair<Value, const char*> cases[] = {
		{ Value(), "void" },
		{ Value(true), "bool" },
		{ Value(int32_t(3)), "int" },
		{ Value(int64_t(3)), "long" },
		{ Value(1.5f), "float" },
		{ Value(1.5), "double" },
		{ Value("text"), "string" },
		{ Value::CreateVector<float>({ 1.0f, 2.0f, 3.0f }), "vector" },
		{ Value::CreateArray({ Value(1), Value("a") }), "array" },
		{ Value::CreateObject("vec<3,float,0>"), "vec<3,float,0>" },
		{ Value::CreateObject(""), "object" },
	};
	for (const auto& [value, name] : cases)
		EXPECT_EQ(DescribeChocType(value), name);
}

TEST_F(EntityReportMujocoSectionsTest, SceneSectionNamesTheCompiledModel)
{
	Entity root = GetScene().InstantiateMujocoScene(AddMujocoAsset("two_link", TwoLinkModel));
	ASSERT_TRUE(root.GetComponent<MujocoSceneComponent>().Instance->GetModel());

	const std::string section = Written([&](std::ostream& out) { WriteMujocoSceneSection(out, root.GetComponent<MujocoSceneComponent>()); });

	EXPECT_THAT(section, testing::StartsWith("- MujocoSceneComponent:\n  MujocoScene Handle: "));
	EXPECT_THAT(section, testing::EndsWith("  Actuators (1):\n    [0] motor\n"
										   "  Joints (2):\n    [0] shoulder\n    [1] elbow\n"
										   "  Bodies (3):\n    [0] world\n    [1] link1\n    [2] link2\n\n"));
}

TEST_F(EntityReportMujocoSectionsTest, SceneSectionWithoutAModel)
{
	MujocoSceneComponent unbuilt;
	EXPECT_EQ(Written([&](std::ostream& out) { WriteMujocoSceneSection(out, unbuilt); }),
		"- MujocoSceneComponent:\n  MujocoScene Handle: 0\n  (model not instantiated; actuators/joints/bodies unavailable in edit mode)\n\n");
}

// Bodies and geoms are named by the nearest scene with a model; indices outside the model, and
// entities under no MuJoCo scene, say so instead of asking MuJoCo.
TEST_F(EntityReportMujocoSectionsTest, BodyAndGeomNamesComeFromTheOwningScene)
{
	Entity root = GetScene().InstantiateMujocoScene(AddMujocoAsset("two_link", TwoLinkModel));
	Entity link1 = GetScene().TryGetEntityWithTag("link1");
	ASSERT_TRUE(link1);
	// A scene component that was never built, between the body and its built root, is climbed past.
	Entity holder = GetScene().CreateChildEntity(root, "Holder");
	holder.AddComponent<MujocoSceneComponent>();
	Entity probe = GetScene().CreateChildEntity(holder, "Probe");
	Entity stray = GetScene().CreateEntity("Stray");

	EXPECT_EQ(FindOwningMujocoInstance(probe), root.GetComponent<MujocoSceneComponent>().Instance);
	EXPECT_EQ(FindOwningMujocoInstance(stray), nullptr);

	const auto body = [&](Entity entity, int32_t id) {
		return Written([&](std::ostream& out) { WriteMujocoBodySection(out, entity, MujocoBodyComponent{ id }); });
	};
	EXPECT_EQ(body(link1, link1.GetComponent<MujocoBodyComponent>().ID), "- MujocoBodyComponent:\n  ID: 1\n  Body Name: link1\n\n");
	EXPECT_EQ(body(probe, 2), "- MujocoBodyComponent:\n  ID: 2\n  Body Name: link2\n\n");
	EXPECT_EQ(body(probe, -1), "- MujocoBodyComponent:\n  ID: -1\n  Body Name: <out of range>\n\n");
	EXPECT_EQ(body(probe, 3), "- MujocoBodyComponent:\n  ID: 3\n  Body Name: <out of range>\n\n");
	EXPECT_EQ(body(stray, 1), "- MujocoBodyComponent:\n  ID: 1\n  Body Name: <unresolved (no ancestor MujocoSceneComponent)>\n\n");

	EXPECT_EQ(Written([&](std::ostream& out) { WriteMujocoGeomSection(out, probe, MujocoGeomComponent{ 1, 3 }); }),
		"- MujocoGeomComponent:\n  ID: 1\n  Type: 3\n  Geom Name: lower\n\n");
	EXPECT_EQ(Written([&](std::ostream& out) { WriteMujocoGeomSection(out, probe, MujocoGeomComponent{ 2, 3 }); }),
		"- MujocoGeomComponent:\n  ID: 2\n  Type: 3\n  Geom Name: <out of range>\n\n");
}

TEST_F(EntityReportMujocoSectionsTest, RobotControllerInputsFromTheRunningGraphElseThePrototype)
{
	Ref<MotionGraph::Prototype> prototype = Ref<MotionGraph::Prototype>::Create();
	prototype->SetInput(Identifier("Speed").GetHash(), Value(1.0f));
	auto graph = Ref<MotionGraphAsset>::Create();
	graph->Handle = UUID(4242);
	graph->SetPrototype(prototype);
	m_Assets->Known[graph->Handle] = graph;

	RobotControllerComponent controller;
	controller.MotionGraph = graph->Handle;
	controller.Policies.push_back({ 7, "Walk \"fast\"", "Policies/walk.json", true, -2, { "hip", "knee" } });
	controller.Policies.push_back({ 8, "Idle", "", false, 0, {} });

	const std::string fromPrototype = Written([&](std::ostream& out) { WriteRobotControllerSection(out, controller); });
	EXPECT_EQ(fromPrototype, "- RobotControllerComponent:\n"
							 "  Motion Graph Handle: 4242\n"
							 "  Motion Graph Name: \n"
							 "  Exposed Inputs (1):\n"
							 "    [Identifier(0x"
		+ fmt::format("{:x}", Identifier("Speed").GetHash())
		+ ")]: float\n"
		  "  Policy Slots (2):\n"
		  "    [0] Id=7 Name=\"Walk \"fast\"\" DescriptorPath=\"Policies/walk.json\" Active=true Priority=-2 DrivenJoints=[hip, knee]\n"
		  "    [1] Id=8 Name=\"Idle\" DescriptorPath=\"\" Active=false Priority=0 DrivenJoints=[]\n\n");

	Entity root = GetScene().InstantiateMujocoScene(AddMujocoAsset("two_link", TwoLinkModel));
	const Ref<MujocoSceneInstance>& instance = root.GetComponent<MujocoSceneComponent>().Instance;
	controller.MotionGraphInstance = graph->CreateInstance(instance->GetAssetHandle(), instance->GetModel(), instance->GetData(), nullptr);
	ASSERT_TRUE(controller.MotionGraphInstance);
	controller.MotionGraphInstance->AddInputEvent(Identifier::FromHash(255));
	MotionGraph::RegisterIdentifier(Identifier("Speed"));

	EXPECT_THAT(Written([&](std::ostream& out) { WriteRobotControllerSection(out, controller); }),
		testing::HasSubstr("  Exposed Inputs (2):\n    [Identifier(\"Speed\")]: float\n    [Identifier(0xff)]: trigger\n  Policy Slots (2):\n"));
}

TEST_F(EntityReportMujocoSectionsTest, RobotControllerWithoutACompiledGraph)
{
	RobotControllerComponent unset;
	EXPECT_EQ(Written([&](std::ostream& out) { WriteRobotControllerSection(out, unset); }),
		"- RobotControllerComponent:\n  Motion Graph Handle: 0\n  Motion Graph Name: <none>\n  Exposed Inputs: (motion graph not loaded)\n  Policy Slots (0):\n\n");

	auto uncompiled = Ref<MotionGraphAsset>::Create();
	uncompiled->Handle = UUID(77);
	m_Assets->Known[uncompiled->Handle] = uncompiled;
	for (const uint64_t handle : { uint64_t(77), uint64_t(78) })
	{
		RobotControllerComponent controller;
		controller.MotionGraph = UUID(handle);
		EXPECT_THAT(Written([&](std::ostream& out) { WriteRobotControllerSection(out, controller); }),
			testing::HasSubstr("  Exposed Inputs: (motion graph not loaded)\n"))
			<< handle;
	}
}

} // namespace Vorna
