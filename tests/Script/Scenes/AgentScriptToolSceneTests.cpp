#include "Script/Scenes/ScriptSceneFixture.h"

#include "AgentBridge/SceneTools/ComponentManagementTools.h"
#include "AgentBridge/SceneTools/EntityQueryTools.h"
#include "AgentBridge/SceneTools/ScriptPropertySetter.h"

#include <gmock/gmock.h>

namespace Vorna {
namespace {

using testing::HasSubstr;

// The agent's script tools on a scene playing real C# objects (AgentScriptToolScripts.cs).
class AgentScriptToolSceneTest : public TestSupport::ScriptSceneTest
{
protected:
	void SetUp() override
	{
		ScriptSceneTest::SetUp();
		LoadScripts("AgentScriptToolScripts");
	}

	Ref<Scene> SceneRef() { return Ref<Scene>(&GetScene()); }
	std::string Set(const std::string& field, const std::string& value) { return ScriptPropertySetter::SetProperty(SceneRef(), "Crate", field, value); }
	std::string Report() { return EntityQueryTools::GetEntityProperties(SceneRef(), "Crate"); }
};

// A short name shared by two namespaces picks the class the assembly defines first, every time.
TEST_F(AgentScriptToolSceneTest, TheShortNamePicksTheFirstClassOfTheAssembly)
{
	GetScene().CreateEntity("Crate");
	GetScene().CreateEntity("Barrel");
	EXPECT_EQ(ComponentManagementTools::AddComponent(SceneRef(), "Crate", "Script", "Follower"),
		"SUCCESS: Added ScriptComponent with script 'AgentTools.Follower' to entity 'Crate'\nPublic fields:\n  Speed (float)\n  Label (string)\n"
		"  SeenSpeed (float)\n  SeenLabel (string)");
	EXPECT_THAT(ComponentManagementTools::AddComponent(SceneRef(), "Barrel", "Script", "Nobody"),
		HasSubstr("Available scripts: AgentTools.Follower, Other.Follower"));
}

// During play a set field is the running object's: the script sees it at its next update, the
// stored value stays for after play.
TEST_F(AgentScriptToolSceneTest, DuringPlayTheRunningObjectTakesTheValue)
{
	Entity crate = GetScene().CreateEntity("Crate");
	ASSERT_THAT(ComponentManagementTools::AddComponent(SceneRef(), "Crate", "Script", "AgentTools.Follower"), testing::StartsWith("SUCCESS"));
	ASSERT_EQ(Set("Speed", "2.5"), "SUCCESS: Set Speed to 2.500000");

	Play(1);
	EXPECT_THAT(Report(), HasSubstr("\n    SeenSpeed (8): 2.5\n"));
	EXPECT_EQ(Set("Speed", "7"), "SUCCESS: Set Speed to 7.000000");
	EXPECT_EQ(Set("Label", "live"), "SUCCESS: Set Label to \"live\"");
	Step(1);
	const std::string playing = Report();
	EXPECT_THAT(playing, HasSubstr("\n    Speed (8): 7\n"));
	EXPECT_THAT(playing, HasSubstr("\n    SeenSpeed (8): 7\n"));
	EXPECT_THAT(playing, HasSubstr("\n    SeenLabel (14): \"live\"\n"));
	EXPECT_EQ(Field(crate, "Speed").GetBufferValue<float>(), 2.5f);

	Stop();
	EXPECT_THAT(Report(), HasSubstr("\n    Speed (8): 2.5\n    Label (14): \"start\"\n"));
	EXPECT_THAT(ScriptFailures(), testing::IsEmpty());
}

} // namespace
} // namespace Vorna
