#include "Script/Managed/ScriptCallFamilyScripts.h"
#include "Script/Managed/ScriptGlueFixture.h"

#include "Vorna/Animation/MotionGraph/MotionGraph.h"
#include "Vorna/Core/Identifier.h"
#include "Vorna/Core/Value.h"
#include "Vorna/Data/Observer.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"
#include "Vorna/Script/ScriptGlue/RobotControllerSummary.h"
#include "Vorna/SimdjsonBridge/DomParser.h"

#include "Data/RecordingSceneFixture.h"
#include "Policy/PolicyRobotFixture.h"
#include "Support/LogFiles.h"

#include "Tessel/Type.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorna {

namespace {

const uint32_t Walk = Identifier::Hash("Walk");
const uint32_t Steps = Identifier::Hash("Steps");
const uint32_t Speed = Identifier::Hash("Speed");
const uint32_t Target = Identifier::Hash("Target");

// The policy robot (hip, knee, ankle; the constant network) with a small motion graph and one live
// policy slot, its scene current in the script engine, the family scripts loaded.
class RobotControllerManagedTest : public TestSupport::PolicyRobotFixture
{
protected:
	void SetUp() override
	{
		PolicyRobotFixture::SetUp();
		ScriptEngine::GetMutable().SetSceneContext(m_Scene);
		m_Bound = std::make_unique<ScriptGlueTest::BoundCoreAssembly>();
		m_Scripts = &m_Bound->Context.LoadAssembly(ScriptGlueTest::ScriptCallFamilyAssemblyPath());
		ASSERT_EQ(m_Scripts->m_LoadStatus, 0);

		m_Robot = AddRobot();
		auto prototype = Ref<MotionGraph::Prototype>::Create();
		prototype->SetInput(Walk, Value(false));
		prototype->SetInput(Steps, Value(int32_t(0)));
		prototype->SetInput(Speed, Value(0.0f));
		Value target = Value::CreateObject("vec<3,float,0>");
		for (const char* axis : { "x", "y", "z" })
			target.AddMember(axis, Value(0.0f));
		prototype->SetInput(Target, target);
		const MujocoSceneInstance& instance = InstanceOf(m_Robot);
		m_Robot.GetComponent<RobotControllerComponent>().MotionGraphInstance =
			Ref<MotionGraph::MotionGraph>::Create(prototype, UUID(1), instance.GetModel(), instance.GetData());
		Slots(m_Robot).push_back(Slot(1, WriteLegPolicy("leg")));
		Slots(m_Robot).back().Name = "Leg \"walk\"";
		PhasedStep(InstanceOf(m_Robot));
	}

	void TearDown() override
	{
		m_Bound.reset();
		ScriptEngine::GetMutable().SetSceneContext(nullptr);
		PolicyRobotFixture::TearDown();
	}

	// What the editor application log gained since the last call.
	std::string NewAppLogText()
	{
		const std::string log = TestSupport::ReadLogFile("APP.log");
		std::string added = log.substr(std::min(m_AppLogSeen, log.size()));
		m_AppLogSeen = log.size();
		return added;
	}

	std::unique_ptr<ScriptGlueTest::BoundCoreAssembly> m_Bound;
	Tessel::ManagedAssembly* m_Scripts = nullptr;
	Entity m_Robot;
	size_t m_AppLogSeen = 0;
};

} // namespace

TEST_F(RobotControllerManagedTest, AScriptSteersTheGraphThePolicySlotAndItsRuntime)
{
	const Tessel::Type& scripts = m_Scripts->GetType("CallTests.RobotScripts");
	const uint64_t id = m_Robot.GetUUID();
	Policy::PolicyRuntime* runtime = InternalCalls::FindSlotRuntime(m_Robot, 1);
	ASSERT_TRUE(runtime && runtime->IsLoaded());

	EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("GraphInputs", id, Walk, Steps, Speed, Target), 0);
	const std::string mismatches = NewAppLogText();
	EXPECT_THAT(mismatches, ::testing::HasSubstr(fmt::format("RobotControllerComponent.GetInputFloat() - input with id {} is not of float type!", Walk)));
	EXPECT_THAT(mismatches, ::testing::HasSubstr(fmt::format("RobotControllerComponent.SetInputInt() - input with id {} is not of integer type!", Speed)));

	scripts.InvokeStaticMethod("DrivenJoints", id, uint32_t(1));
	EXPECT_EQ(Slots(m_Robot)[0].DrivenJoints, (std::vector<std::string>{ "a", "b" }));
	Slots(m_Robot)[0].DrivenJoints.clear();

	// Ten floats for two joints take effect at the next tick; nine are refused with the counts.
	const float network = runtime->GetLastAction()[0];
	scripts.InvokeStaticMethod("TenGains", id, uint32_t(1));
	PhasedStep(InstanceOf(m_Robot));
	EXPECT_FLOAT_EQ(runtime->GetPDTargets()[0], 0.3f);
	EXPECT_FLOAT_EQ(runtime->GetPDTargets()[1], 0.3f);
	EXPECT_FLOAT_EQ(runtime->GetPDTargets()[2], 0.1f + 0.25f * network);
	NewAppLogText();
	scripts.InvokeStaticMethod("NineGains", id, uint32_t(1));
	PhasedStep(InstanceOf(m_Robot));
	EXPECT_THAT(NewAppLogText(), ::testing::HasSubstr("RobotController.SetPolicyGains() - jointName count 2 * 5 (10) != gainDataLen 9."));
	EXPECT_FLOAT_EQ(runtime->GetPDTargets()[0], 0.3f) << "nothing changed";

	EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("FeedAction", id, uint32_t(1)), 1);
	PhasedStep(InstanceOf(m_Robot));
	EXPECT_EQ(scripts.InvokeStaticMethod<int32_t>("LastActionLength", id, uint32_t(1)), 3);
	const float fed[3] = { 1.0f, -2.0f, 3.0f };
	for (int32_t i = 0; i < 3; i++)
		EXPECT_EQ(scripts.InvokeStaticMethod<float>("LastAction", id, uint32_t(1), i), fed[i]);

	scripts.InvokeStaticMethod("SummaryIntoTag", id);
	const std::string summary = m_Robot.GetComponent<TagComponent>().Tag;
	SimdjsonBridge::DomParser parser;
	const SimdjsonBridge::DomElement root = parser.Parse(summary);
	ASSERT_TRUE(root.IsObject()) << summary;
	EXPECT_TRUE(root["motionGraphActive"].GetBool());
	ASSERT_EQ(root["slots"].GetArray().Size(), 1u);
	root["slots"].GetArray().ForEach([&](const SimdjsonBridge::DomElement& slot) {
		EXPECT_EQ(slot["id"].GetInt64(), 1);
		EXPECT_EQ(slot["name"].GetString(), "Leg \"walk\"");
		EXPECT_EQ(slot["descriptorPath"].GetString(), Slots(m_Robot)[0].DescriptorPath);
		EXPECT_TRUE(slot["active"].GetBool());
		EXPECT_TRUE(slot["ready"].GetBool());
		EXPECT_EQ(slot["commandIdMap"].GetArray().Size(), 3u);
		EXPECT_EQ(slot["policyJointNames"].GetArray().Size(), 3u);
		return true;
	});
}

namespace {

class ObserverManagedTest : public TestSupport::RecordingSceneFixture
{
protected:
	void SetUp() override
	{
		RecordingSceneFixture::SetUp();
		ScriptEngine::GetMutable().SetSceneContext(m_Scene);
		m_Bound = std::make_unique<ScriptGlueTest::BoundCoreAssembly>();
		m_Scripts = &m_Bound->Context.LoadAssembly(ScriptGlueTest::ScriptCallFamilyAssemblyPath());
		ASSERT_EQ(m_Scripts->m_LoadStatus, 0);
		AddRobot();
	}

	void TearDown() override
	{
		m_Bound.reset();
		ScriptEngine::GetMutable().SetSceneContext(nullptr);
		RecordingSceneFixture::TearDown();
	}

	std::unique_ptr<ScriptGlueTest::BoundCoreAssembly> m_Bound;
	Tessel::ManagedAssembly* m_Scripts = nullptr;
};

} // namespace

// An observer run driven only by C#, with the observer's own lines in order.
TEST_F(ObserverManagedTest, AScriptRecordsASessionOfEpisodes)
{
	const Tessel::Type& scripts = m_Scripts->GetType("CallTests.ObserverScripts");
	Config().TotalEpisodes = 0;
	size_t mark = CoreLogMark();
	scripts.InvokeStaticMethod("EndWhileIdle");
	EXPECT_EQ(Observer().GetState(), Data::DataState::Idle);
	EXPECT_THAT(CoreLogSince(mark), ::testing::HasSubstr("[Observer] C# Call - EndCurrentEpisode ignored (state is not Recording)."));

	scripts.InvokeStaticMethod("RegisterTasks");
	ASSERT_EQ(Observer().GetTaskRegistry().size(), 2u);
	EXPECT_EQ(Observer().GetTaskRegistry()[0].Index, 1);
	EXPECT_EQ(Observer().GetTaskRegistry()[1].Description, "stack two");

	mark = CoreLogMark();
	scripts.InvokeStaticMethod("Session");
	EXPECT_EQ(Observer().GetState(), Data::DataState::Idle);
	const std::string log = CoreLogSince(mark);
	size_t at = 0;
	for (const char* line : { "[Observer] C# Call - Starting Recording Session.", "[Observer] Starting Episode 0.",
			 "[Observer] C# Call - BeginEpisode ignored (an episode is already open).", "[Observer] C# Call - Ending Episode 0. Success: true",
			 "[Observer] Episode 0 Complete. Advancing index.", "[Observer] C# Call - Begin Episode 1.",
			 "[Observer] C# Call - End Episode 1 and Begin Next. Success: true", "[Observer] Starting Episode 2.",
			 "[Observer] C# Call - Stopping Recording Session.", "[Observer] Recording stopped. Session Name: session_" })
	{
		const size_t found = log.find(line, at);
		ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << log;
		at = found;
	}
}

} // namespace Vorna
