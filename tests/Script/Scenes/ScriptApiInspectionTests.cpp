#include "Script/Scenes/ScriptSceneFixture.h"

#include "AgentBridge/Agent/VornaAgentInterface.h"
#include "Vorna/Script/ScriptEngine.h"

#include <gmock/gmock.h>

namespace Vorna {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

const char* const s_NoAssemblies =
	"NOT_FOUND: Type 'Entity' not found. Script engine has no loaded assemblies - open a project and build the script assembly first.";

// The agent's API inspection over the real engine core assembly and a project assembly
// (ScriptApiScripts.cs), read through the engine's type source.
class ScriptApiInspectionTest : public TestSupport::ScriptSceneTest
{
protected:
	void SetUp() override
	{
		ScriptSceneTest::SetUp();
		LoadScripts("ScriptApiScripts");
	}

	VornaAgentInterface m_Agent;
};

TEST_F(ScriptApiInspectionTest, AnEngineTypeIsReportedByItsFullName)
{
	const std::string report = m_Agent.InspectScriptAPI("Vorna.Entity");
	EXPECT_THAT(report, StartsWith("Type: `Vorna.Entity`\n\n"));
	EXPECT_THAT(report, AllOf(HasSubstr("Fields (public):\n```cs\nreadonly ulong ID\n"), HasSubstr("bool HasComponent()")));
}

TEST_F(ScriptApiInspectionTest, AProjectTypeShowsEachMemberFormAndHidesThePrivateOnes)
{
	const std::string report = m_Agent.InspectScriptAPI("Tests.Inspection.Rover");
	EXPECT_THAT(report, StartsWith("Type: `Tests.Inspection.Rover`\n\nConstructors (public):\n```cs\n"));
	EXPECT_THAT(report, AllOf(HasSubstr("Rover:.ctor ()\n"), Not(HasSubstr(".ctor (int)")), HasSubstr("\nvoid Drive(float[], string)\n"),
							HasSubstr("\nstring ToString()\n"), Not(HasSubstr("Secret")), Not(HasSubstr("get_Speed"))));
	EXPECT_THAT(report, AllOf(HasSubstr("\nfloat Speed { get; private set; }\n"), HasSubstr("\nint Heading { protected get; set; }\n"),
							HasSubstr("\nstatic Tests.Inspection.Rover Current { get; }\n")));
	EXPECT_THAT(report, AllOf(HasSubstr("\nconst int Wheels\n"), HasSubstr("\nstatic readonly string Model\n"), HasSubstr("\nint Odometer\n"),
							Not(HasSubstr("m_Hidden")), Not(HasSubstr("k__BackingField"))));
	EXPECT_THAT(report, AllOf(HasSubstr("Events (public):\n```cs\nRover.Stopped\n```"), HasSubstr("Nested types:\n```cs\nTests.Inspection.Rover+Wheel\n```")));
}

TEST_F(ScriptApiInspectionTest, LooserQueriesFindTheTypeAndASharedShortNameListsBoth)
{
	const struct
	{
		const char* Query;
		const char* AnswerStart;
	} cases[] = {
		{ "rover", "Type: `Tests.Inspection.Rover`\n" },
		{ "TESTS.INSPECTION.ROVER", "Type: `Tests.Inspection.Rover`\n" },
		{ "Entity", "MULTIPLE: Query 'Entity' matches 2 types. Showing all.\n\n// === Type 1 of 2 ===\nType: `Vorna.Entity`\n" },
		{ "Rovr", "NOT_FOUND: Type 'Rovr' not found. Did you mean: 'Tests.Inspection.Rover'" },
	};
	for (const auto& c : cases)
		EXPECT_THAT(m_Agent.InspectScriptAPI(c.Query), StartsWith(c.AnswerStart)) << c.Query;
	EXPECT_THAT(m_Agent.InspectScriptAPI("Entity"), HasSubstr("// === Type 2 of 2 ===\nType: `Tests.Inspection.Entity`\n"));
}

TEST_F(ScriptApiInspectionTest, ShuttingTheEngineDownLeavesNoLoadedTypes)
{
	ScriptEngine::GetMutable().Shutdown();
	EXPECT_EQ(m_Agent.InspectScriptAPI("Entity"), s_NoAssemblies);
}

} // namespace
} // namespace Vorna
