#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptStorage.h"

#include <gtest/gtest.h>
#include <spdlog/common.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna::TestSupport {

// One line a script run logged: under "Scripting" or "ScriptStorage" on the core log, or anything
// on the application log (what scripts log, and "C# Exception: ..." lines).
struct ScriptLogLine
{
	spdlog::level::level_enum Level = spdlog::level::info;
	std::string Text;
};

class ScriptLogRecorder;

// A real scene playing real C# scripts in the embedded runtime (started once per process).
//
//   class TransformScriptTest : public TestSupport::ScriptSceneTest {};
//   TEST_F(TransformScriptTest, MovesItsEntity)
//   {
//       LoadScripts("TransformScripts");                      // the family's assembly
//       Entity mover = CreateScriptedEntity("Mover", "Tests.Mover");
//       Field(mover, "Speed").SetValue(2.0f);                 // stored values, before play
//       Play(3);                                              // OnCreate, then 3 steps
//       EXPECT_THAT(ScriptFailures(), ::testing::IsEmpty());  // the script's own checks
//       EXPECT_EQ(mover.GetComponent<TransformComponent>().Translation.x, ...);
//   }
//
// Scripts report through Vorna.Tests.Check (ScriptSceneChecks.cs): a failed check logs an error
// "FAILED: ...". Whatever the test leaves playing is stopped, and the load context unloaded, when
// it ends.
class ScriptSceneTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	// Loads `<assembly>.dll` (built by vorna_add_script_scene_scripts) as the project's client
	// assembly, in a fresh load context with the engine's core assembly bound.
	void LoadScripts(std::string_view assembly);
	// The id of a loaded script class ("Namespace.Class"); fails the test when it is not loaded.
	UUID ScriptClass(std::string_view fullName) const;
	// A new entity of the scene with the script on it, its fields at their defaults.
	Entity CreateScriptedEntity(const std::string& name, std::string_view scriptClass);
	// The entity's stored script field by name (bound to the live object during play); fails the
	// test when there is none.
	FieldStorage& Field(Entity entity, std::string_view fieldName);

	// Starts play of the scene itself (every script's OnCreate), then runs `steps` updates.
	void Play(int steps = 0);
	// Runs the scene's runners in simulated time until OnUpdate's runner has stepped `steps`
	// times; runners of other rates step in between.
	void Step(int steps = 1);
	// Stops play (every script's OnDestroy); nothing when the scene is not playing.
	void Stop();

	// Every line logged since the test started, in order.
	const std::vector<ScriptLogLine>& ScriptLog() const;
	// The error lines among them: failed checks, C# exceptions, scripting errors.
	std::vector<std::string> ScriptFailures() const;
	// Whether a logged line contains the text.
	bool LogContains(std::string_view text) const;

	Scene& GetScene() { return *m_Scene; }

public:
	// Where this build keeps the engine's scripts folder (Resources/Scripts), compiler check off.
	static ScriptHostOptions RuntimeOptions();

protected:
	Ref<Scene> m_Scene;

private:
	std::shared_ptr<ScriptLogRecorder> m_Recorder;
};

} // namespace Vorna::TestSupport
