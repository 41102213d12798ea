#include "Vorna/Script/ScriptGlue/RobotControllerComponentCalls.h"

#include "Vorna/Animation/MotionGraph/MotionGraph.h"
#include "Vorna/Core/Identifier.h"
#include "Vorna/Core/Value.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"
#include "Vorna/Script/ScriptGlue/RobotControllerSummary.h"
#include "Vorna/SimdjsonBridge/DomParser.h"

#include "Policy/PolicyRobotFixture.h"
#include "Support/LogFiles.h"
#include "Support/ManagedText.h"

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace Vorna {

namespace {

using TestSupport::ManagedText;
using TestSupport::TakeManagedText;

using namespace InternalCalls;

const uint32_t Walk = Identifier::Hash("Walk");     // bool
const uint32_t Steps = Identifier::Hash("Steps");   // int
const uint32_t Speed = Identifier::Hash("Speed");   // float
const uint32_t Target = Identifier::Hash("Target"); // Vector3
const uint32_t Tint = Identifier::Hash("Tint");     // an object of another class
const uint32_t Jump = Identifier::Hash("Jump");     // trigger
const uint32_t Missing = Identifier::Hash("Missing");

Value Vector3Value(const char* className, float x, float y, float z)
{
	Value value = Value::CreateObject(className);
	value.AddMember("x", Value(x));
	value.AddMember("y", Value(y));
	value.AddMember("z", Value(z));
	return value;
}

// The policy robot (hip, knee, ankle, driven by the constant network) with a robot controller,
// the scene current in the script engine.
class RobotControllerCallsTest : public TestSupport::PolicyRobotFixture
{
protected:
	void SetUp() override
	{
		PolicyRobotFixture::SetUp();
		ScriptEngine::GetMutable().SetSceneContext(m_Scene);
		InternalCallsHelpers::ResetReportedCallErrors();
		m_Robot = AddRobot();
		m_ID = m_Robot.GetUUID();
	}

	void TearDown() override
	{
		ScriptEngine::GetMutable().SetSceneContext(nullptr);
		PolicyRobotFixture::TearDown();
	}

	// A live graph with one input of each kind and one trigger, whose firings are recorded.
	void AddGraph()
	{
		auto prototype = Ref<MotionGraph::Prototype>::Create();
		prototype->SetInput(Walk, Value(false));
		prototype->SetInput(Steps, Value(int32_t(3)));
		prototype->SetInput(Speed, Value(0.5f));
		prototype->SetInput(Target, Vector3Value("vec<3,float,0>", 1.0f, 2.0f, 3.0f));
		prototype->SetInput(Tint, Vector3Value("vec<3,double,0>", 1.0f, 1.0f, 1.0f));
		const MujocoSceneInstance& instance = InstanceOf(m_Robot);
		Ref<MotionGraph::MotionGraph> graph = Ref<MotionGraph::MotionGraph>::Create(prototype, UUID(1), instance.GetModel(), instance.GetData());
		graph->AddInputEvent(Identifier("Jump"));
		graph->ConnectInputEvent(Jump, [this](const Identifier& event) { Fired.push_back(event.GetHash()); });
		Controller().MotionGraphInstance = graph;
	}

	// A loaded slot 1 running the leg policy.
	Policy::PolicyRuntime& AddLiveSlot(const std::string& name = "leg")
	{
		Slots(m_Robot).push_back(Slot(1, WriteLegPolicy(name)));
		PhasedStep(InstanceOf(m_Robot));
		Policy::PolicyRuntime* runtime = FindSlotRuntime(m_Robot, 1);
		EXPECT_TRUE(runtime && runtime->IsLoaded());
		return *runtime;
	}

	RobotControllerComponent& Controller() { return m_Robot.GetComponent<RobotControllerComponent>(); }

	std::string NewAppLog()
	{
		const std::string log = TestSupport::ReadLogFile("APP.log");
		std::string added = log.substr(std::min(m_AppLogSeen, log.size()));
		m_AppLogSeen = log.size();
		return added;
	}

	Entity m_Robot;
	uint64_t m_ID = 0;
	std::vector<uint32_t> Fired;

private:
	size_t m_AppLogSeen = 0;
};

} // namespace

// One row per message: the call that triggers it, the exact text, and the value that must not move.
TEST_F(RobotControllerCallsTest, EachMessageHasItsTriggerAndTheCallChangesNothing)
{
	AddGraph();
	Slots(m_Robot).push_back(Slot(9, "", 0));
	Slots(m_Robot).back().Active = false;
	struct Row
	{
		std::function<void()> Call;
		std::string Message;
	};
	const glm::vec3 seven(7.0f);
	glm::vec3 out(-1.0f);
	const std::vector<Row> rows = {
		{ [&] { EXPECT_EQ(RobotControllerComponent_GetInputBool(m_ID, Speed), 0u); }, fmt::format("RobotControllerComponent.GetInputBool() - input with id {} is not of boolean type!", Speed) },
		{ [&] { RobotControllerComponent_SetInputBool(m_ID, Missing, 1); }, fmt::format("RobotControllerComponent.SetInputBool() - input with id {} does not exist!", Missing) },
		{ [&] { EXPECT_EQ(RobotControllerComponent_GetInputInt(m_ID, Walk), 0); }, fmt::format("RobotControllerComponent.GetInputInt() - input with id {} is not of integer type!", Walk) },
		{ [&] { RobotControllerComponent_SetInputInt(m_ID, Speed, 9); }, fmt::format("RobotControllerComponent.SetInputInt() - input with id {} is not of integer type!", Speed) },
		{ [&] { EXPECT_EQ(RobotControllerComponent_GetInputFloat(m_ID, Walk), 0.0f); }, fmt::format("RobotControllerComponent.GetInputFloat() - input with id {} is not of float type!", Walk) },
		{ [&] { RobotControllerComponent_SetInputFloat(m_ID, Steps, 2.0f); }, fmt::format("RobotControllerComponent.SetInputFloat() - input with id {} is not of float type!", Steps) },
		{ [&] { RobotControllerComponent_GetInputVector3(m_ID, Tint, &out); }, fmt::format("RobotControllerComponent.GetInputVector3() - input with id {} is not of Vector3 type!", Tint) },
		{ [&] { RobotControllerComponent_SetInputVector3(m_ID, Missing, &seven); }, fmt::format("RobotControllerComponent.SetInputVector3() - input with id {} does not exist!", Missing) },
		{ [&] { RobotControllerComponent_SetInputTrigger(m_ID, Missing); }, fmt::format("RobotControllerComponent.SetInputTrigger() - input with id {} does not exist!", Missing) },
		{ [&] { RobotControllerComponent_SetPolicyActive(m_ID, 4, 1); }, "RobotController.SetPolicyActive() - slot id 4 does not exist on entity." },
		{ [&] { RobotControllerComponent_SetPolicyDrivenJoints(m_ID, 4, ManagedText("hip")); }, "RobotController.SetDrivenJoints() - slot id 4 does not exist on entity." },
		{ [&] { RobotControllerComponent_SetPolicyDescriptor(m_ID, 4, ManagedText("x.json")); }, "RobotController.SetPolicyDescriptor() - slot id 4 does not exist on entity." },
		{ [&] { RobotControllerComponent_SetPolicyClampObservation(m_ID, 4, 1); }, "RobotController.SetPolicyClampObservation() - slot id 4 does not exist on entity." },
		{ [&] { RobotControllerComponent_SetPolicyPriority(m_ID, 4, 3); }, "RobotController.SetPolicyPriority() - slot id 4 does not exist on entity." },
		{ [&] { RobotControllerComponent_SetPolicyGains(m_ID, 9, ManagedText("hip"), &seven.x, 5); }, "RobotController.SetPolicyGains() - slot 9 has no live runtime (inactive, or descriptor not yet loaded)." },
	};
	NewAppLog();
	for (const Row& row : rows)
	{
		row.Call();
		EXPECT_EQ(NewAppLog().find(row.Message) != std::string::npos, true) << row.Message;
	}
	const MotionGraph::MotionGraph& graph = *Controller().MotionGraphInstance;
	EXPECT_FALSE(graph.GetInputs().at(Walk).GetBool());
	EXPECT_EQ(graph.GetInputs().at(Steps).GetInt32(), 3);
	EXPECT_EQ(graph.GetInputs().at(Speed).GetFloat32(), 0.5f);
	EXPECT_EQ(out, glm::vec3(-1.0f)) << "a refused Vector3 read leaves its output";
	EXPECT_EQ(Slots(m_Robot).size(), 1u);
	EXPECT_TRUE(Fired.empty());

	// The command messages need a live runtime: ids are 1-based over SetVx, SetVy, SetYawRate.
	AddLiveSlot();
	NewAppLog();
	RobotControllerComponent_SetPolicyFloat(m_ID, 1, 0, 1.0f);
	RobotControllerComponent_SetPolicyBool(m_ID, 1, 4, 1);
	const std::string log = NewAppLog();
	EXPECT_NE(log.find("RobotController.SetFloat() - slot 1 has no command id 0 declared."), std::string::npos) << log;
	EXPECT_NE(log.find("RobotController.SetBool() - slot 1 has no command id 4 declared."), std::string::npos) << log;
	EXPECT_EQ(RobotControllerComponent_GetPolicyFloat(m_ID, 1, 4), 0.0f);

	// Nine floats for two joints: the count message with 2, 10 and 9.
	const float nine[9] = {};
	RobotControllerComponent_SetPolicyGains(m_ID, 1, ManagedText("hip\nknee"), nine, 9);
	EXPECT_NE(NewAppLog().find("RobotController.SetPolicyGains() - jointName count 2 * 5 (10) != gainDataLen 9."), std::string::npos);
}

TEST_F(RobotControllerCallsTest, GraphInputsReadAndWriteInPlaceAndTriggersFire)
{
	// Without a live graph every input call answers its default in silence.
	NewAppLog();
	EXPECT_EQ(RobotControllerComponent_GetInputFloat(m_ID, Speed), 0.0f);
	glm::vec3 untouched(4.0f);
	RobotControllerComponent_GetInputVector3(m_ID, Target, &untouched);
	RobotControllerComponent_SetInputTrigger(m_ID, Jump);
	EXPECT_EQ(untouched, glm::vec3(4.0f));
	EXPECT_EQ(RobotControllerComponent_IsMotionGraphActive(m_ID), 0u);
	EXPECT_EQ(NewAppLog(), "");

	AddGraph();
	EXPECT_EQ(RobotControllerComponent_IsMotionGraphActive(m_ID), 1u) << "a new graph is active";
	RobotControllerComponent_SetInputBool(m_ID, Walk, 7);
	RobotControllerComponent_SetInputInt(m_ID, Steps, -12);
	RobotControllerComponent_SetInputFloat(m_ID, Speed, 1.25f);
	const glm::vec3 target(-1.0f, 0.5f, 9.0f);
	RobotControllerComponent_SetInputVector3(m_ID, Target, &target);
	EXPECT_EQ(RobotControllerComponent_GetInputBool(m_ID, Walk), 1u);
	EXPECT_EQ(RobotControllerComponent_GetInputInt(m_ID, Steps), -12);
	EXPECT_EQ(RobotControllerComponent_GetInputFloat(m_ID, Speed), 1.25f);
	glm::vec3 read(0.0f);
	RobotControllerComponent_GetInputVector3(m_ID, Target, &read);
	EXPECT_EQ(read, target);
	EXPECT_TRUE(Controller().MotionGraphInstance->GetInputs().at(Walk).GetBool()) << "written into the graph itself";

	RobotControllerComponent_SetInputTrigger(m_ID, Jump);
	EXPECT_EQ(Fired, std::vector<uint32_t>{ Jump });
	RobotControllerComponent_SetMotionGraphActive(m_ID, 0);
	EXPECT_EQ(RobotControllerComponent_IsMotionGraphActive(m_ID), 0u);
	EXPECT_EQ(NewAppLog(), "");
}

TEST_F(RobotControllerCallsTest, SlotFieldsAreStoredAsGivenAndJointListsSplitAtLineFeeds)
{
	Slots(m_Robot) = { Slot(3, "a.json"), Slot(5, "b.json") };
	RobotControllerComponent_SetPolicyActive(m_ID, 5, 0);
	RobotControllerComponent_SetPolicyDescriptor(m_ID, 5, ManagedText("Policies/other.json"));
	RobotControllerComponent_SetPolicyClampObservation(m_ID, 5, 2);
	RobotControllerComponent_SetPolicyPriority(m_ID, 5, -7);
	const PolicySlot& slot = Slots(m_Robot)[1];
	EXPECT_FALSE(slot.Active);
	EXPECT_EQ(RobotControllerComponent_IsPolicyActive(m_ID, 5), 0u);
	EXPECT_EQ(RobotControllerComponent_IsPolicyActive(m_ID, 3), 1u);
	EXPECT_EQ(RobotControllerComponent_IsPolicyActive(m_ID, 99), 0u);
	EXPECT_EQ(slot.DescriptorPath, "Policies/other.json");
	EXPECT_TRUE(slot.ClampObservationForUnclaimedJoints);
	EXPECT_EQ(slot.Priority, -7);

	const struct
	{
		const char* Text;
		std::vector<std::string> Names;
	} cases[] = {
		{ "a\n\nb\n", { "a", "b" } },
		{ "\na\r\nb", { "a\r", "b" } },
		{ "", {} },
		{ "hip", { "hip" } },
	};
	for (const auto& c : cases)
	{
		RobotControllerComponent_SetPolicyDrivenJoints(m_ID, 3, ManagedText(c.Text));
		EXPECT_EQ(Slots(m_Robot)[0].DrivenJoints, c.Names) << '"' << c.Text << '"';
	}
}

// The runtime side against the constant network: commands by id, gains that move the PD targets,
// an external action in place of the network's, and the last action bounded by the capacity.
TEST_F(RobotControllerCallsTest, RuntimeCallsReachTheLiveSlot)
{
	// No runtime yet: defaults, outputs zeroed.
	float pose[6] = { 9, 9, 9, 9, 9, 9 };
	EXPECT_EQ(RobotControllerComponent_GetPolicyBasePose(m_ID, 1, &pose[0], &pose[1], nullptr, &pose[3], &pose[4], &pose[5]), 0u);
	EXPECT_EQ(std::vector<float>(pose, pose + 6), (std::vector<float>{ 0, 0, 9, 0, 0, 0 }));
	EXPECT_EQ(RobotControllerComponent_GetPolicyLastActionSize(m_ID, 1), 0);

	Policy::PolicyRuntime& runtime = AddLiveSlot();
	MujocoSceneInstance& instance = InstanceOf(m_Robot);
	RobotControllerComponent_SetPolicyFloat(m_ID, 1, 1, 0.75f);
	RobotControllerComponent_SetPolicyBool(m_ID, 1, 3, 1);
	EXPECT_EQ(RobotControllerComponent_GetPolicyFloat(m_ID, 1, 1), 0.75f);
	EXPECT_EQ(RobotControllerComponent_GetPolicyBool(m_ID, 1, 3), 1u);
	EXPECT_EQ(RobotControllerComponent_GetPolicyBasePose(m_ID, 1, &pose[0], &pose[1], &pose[2], &pose[3], &pose[4], &pose[5]), 1u);
	EXPECT_FLOAT_EQ(pose[3], -pose[0]) << "engine x is minus MuJoCo x";
	EXPECT_FLOAT_EQ(pose[4], pose[1]) << "engine z is MuJoCo y";

	// The network's action as the runtime applies it (the constant 7.5 within the action limits).
	ASSERT_EQ(runtime.GetLastAction().size(), 3u);
	const float network = runtime.GetLastAction()[0];
	const float descriptorTarget = 0.1f + 0.25f * network; // default + scale * action

	// Hip and knee get action scale 0 and default 0.3: their targets sit at 0.3 after the next
	// tick, while the ankle keeps the descriptor's mapping.
	const float gains[10] = { 30, 1, 0, 0, 0.3f, 30, 1, 0, 0, 0.3f };
	RobotControllerComponent_SetPolicyGains(m_ID, 1, ManagedText("hip\nknee\n"), gains, 10);
	PhasedStep(instance);
	ASSERT_EQ(runtime.GetPDTargets().size(), 3u);
	EXPECT_FLOAT_EQ(runtime.GetPDTargets()[0], 0.3f);
	EXPECT_FLOAT_EQ(runtime.GetPDTargets()[1], 0.3f);
	EXPECT_FLOAT_EQ(runtime.GetPDTargets()[2], descriptorTarget);
	RobotControllerComponent_ClearPolicyGains(m_ID, 1);
	PhasedStep(instance);
	EXPECT_FLOAT_EQ(runtime.GetPDTargets()[0], descriptorTarget);

	// A two-value action for three joints is refused; a three-value one replaces the network's
	// action for one tick, clamped to [-5, 5].
	const float action[3] = { 1.0f, -2.0f, 40.0f };
	EXPECT_EQ(RobotControllerComponent_SetPolicyAction(m_ID, 1, action, 2, 0), 0);
	EXPECT_EQ(RobotControllerComponent_SetPolicyAction(m_ID, 1, action, -3, 0), 0);
	EXPECT_EQ(RobotControllerComponent_SetPolicyAction(m_ID, 1, action, 3, 0), 3);
	PhasedStep(instance);
	EXPECT_EQ(RobotControllerComponent_GetPolicyLastActionSize(m_ID, 1), 3);
	float last[3] = { -9, -9, -9 };
	EXPECT_EQ(RobotControllerComponent_GetPolicyLastAction(m_ID, 1, last, 2), 2);
	EXPECT_EQ(std::vector<float>(last, last + 3), (std::vector<float>{ 1.0f, -2.0f, -9.0f }));
	EXPECT_EQ(RobotControllerComponent_GetPolicyLastAction(m_ID, 1, last, -1), -1);
	EXPECT_EQ(RobotControllerComponent_GetPolicyLastAction(m_ID, 1, last, 8), 3);
	EXPECT_EQ(last[2], 5.0f);
	PhasedStep(instance);
	EXPECT_EQ(runtime.GetLastAction()[0], network) << "a one-tick action is dropped after its tick";
}

TEST_F(RobotControllerCallsTest, SummaryIsValidJsonThatMatchesTheSlots)
{
	EXPECT_EQ(TakeManagedText(RobotControllerComponent_GetPolicySlotsSummaryJSON(4242)), "{}");
	EXPECT_EQ(TakeManagedText(RobotControllerComponent_GetPolicySlotsSummaryJSON(GetScene().CreateEntity("Bare").GetUUID())), "{}");
	EXPECT_EQ(TakeManagedText(RobotControllerComponent_GetPolicySlotsSummaryJSON(m_ID)), R"({"motionGraphActive":false,"slots":[]})");

	AddLiveSlot();
	PolicySlot waiting = Slot(2, "Policies/later.json", 4);
	waiting.Name = "q\"b\\c\x01" "d\te\xff" "ü";
	waiting.DrivenJoints = { "hip", "kn\"ee" };
	Slots(m_Robot).push_back(waiting);
	const std::string text = TakeManagedText(RobotControllerComponent_GetPolicySlotsSummaryJSON(m_ID));
	EXPECT_NE(text.find(R"("name":"q\"b\\c\u0001d\te\ufffdü")"), std::string::npos) << text;

	SimdjsonBridge::DomParser parser;
	const SimdjsonBridge::DomElement root = parser.Parse(text);
	ASSERT_TRUE(root.IsObject()) << text;
	EXPECT_FALSE(root["motionGraphActive"].GetBool(true));
	const SimdjsonBridge::DomArray slots = root["slots"].GetArray();
	ASSERT_EQ(slots.Size(), 2u);
	std::vector<SimdjsonBridge::DomElement> entries;
	slots.ForEach([&](const SimdjsonBridge::DomElement& e) { entries.push_back(e); return true; });

	const SimdjsonBridge::DomElement& live = entries[0];
	EXPECT_EQ(live["id"].GetInt64(), 1);
	EXPECT_EQ(live["descriptorPath"].GetString(), "Policies/leg.json");
	EXPECT_TRUE(live["ready"].GetBool());
	EXPECT_EQ(live["activePolicyId"].GetString(), "Policies/leg.json");
	std::vector<std::string> commands, joints;
	live["commandIdMap"].GetArray().ForEach([&](const SimdjsonBridge::DomElement& e) {
		EXPECT_EQ(e["id"].GetInt64(), int64_t(commands.size() + 1));
		EXPECT_EQ(e["type"].GetString(), "float");
		commands.emplace_back(e["name"].GetString());
		return true;
	});
	live["policyJointNames"].GetArray().ForEach([&](const SimdjsonBridge::DomElement& e) { joints.emplace_back(e.GetString()); return true; });
	EXPECT_EQ(commands, (std::vector<std::string>{ "SetVx", "SetVy", "SetYawRate" }));
	EXPECT_EQ(joints, (std::vector<std::string>{ "hip", "knee", "ankle" }));

	const SimdjsonBridge::DomElement& later = entries[1];
	EXPECT_EQ(later["name"].GetString(), "q\"b\\c\x01" "d\te\xEF\xBF\xBD" "ü");
	EXPECT_EQ(later["priority"].GetInt64(), 4);
	EXPECT_FALSE(later["ready"].GetBool(true)) << "no runtime until the next control step";
	EXPECT_EQ(later["activePolicyId"].GetString("x"), "");
	EXPECT_EQ(later["commandIdMap"].GetArray().Size(), 0u);
	EXPECT_EQ(later["drivenJoints"].GetArray().Size(), 2u);
}

// Every control byte gets an escape the reader turns back into the byte.
TEST(RobotControllerSummaryTest, EscapingCoversEveryControlByte)
{
	const struct
	{
		std::string Text;
		std::string Json;
	} cases[] = {
		{ std::string("\b\f\n\r\t", 5), R"("\b\f\n\r\t")" },
		{ std::string("\x00\x1f\x7f", 3), "\"\\u0000\\u001f\x7f\"" },
		{ "\xc3\x28", R"("\ufffd(")" },     // a lead byte without its continuation
		{ "\xe2\x82\xac", "\"\xe2\x82\xac\"" }, // the euro sign stays as it is
	};
	for (const auto& c : cases)
	{
		std::ostringstream out;
		JsonAppendEscaped(out, c.Text);
		EXPECT_EQ(out.str(), c.Json);
		SimdjsonBridge::DomParser parser;
		EXPECT_TRUE(parser.Parse("[" + out.str() + "]").GetArray().IsValid()) << out.str();
	}
}

} // namespace Vorna
