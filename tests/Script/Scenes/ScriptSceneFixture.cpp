#include "Script/Scenes/ScriptSceneFixture.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptMetadata.h"

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <optional>
#include <mutex>

namespace Vorna::TestSupport {

namespace {

// The runtime starts once per process and its host goes when the program ends.
class ScriptRuntimeEnvironment : public ::testing::Environment
{
public:
	void SetUp() override { ScriptEngine::InitializeHost(ScriptSceneTest::RuntimeOptions()); }
	void TearDown() override { ScriptEngine::ShutdownHost(); }
};

[[maybe_unused]] ::testing::Environment* const s_RuntimeEnvironment = ::testing::AddGlobalTestEnvironment(new ScriptRuntimeEnvironment);

bool IsScriptLine(const spdlog::details::log_msg& message, std::string_view text)
{
	// The application log carries what scripts write; the core log only its scripting lines.
	return std::string_view(message.logger_name.data(), message.logger_name.size()) == "APP" || text.starts_with("[Scripting]") ||
		text.starts_with("[ScriptStorage]");
}

} // namespace

// Keeps the script-related lines of the core and application logs. Any thread may log.
class ScriptLogRecorder : public spdlog::sinks::base_sink<std::mutex>
{
public:
	std::vector<ScriptLogLine> Lines;

protected:
	void sink_it_(const spdlog::details::log_msg& message) override
	{
		const std::string text(message.payload.data(), message.payload.size());
		if (IsScriptLine(message, text))
			Lines.push_back({ message.level, text });
	}
	void flush_() override {}
};

ScriptHostOptions ScriptSceneTest::RuntimeOptions()
{
	return ScriptHostOptions { SCRIPT_SCENE_ENGINE_ROOT, false };
}

void ScriptSceneTest::SetUp()
{
	Log::Init();
	m_Recorder = std::make_shared<ScriptLogRecorder>();
	for (auto* logger : { &Log::GetCoreLogger(), &Log::GetEditorAppLogger() })
		if (*logger)
			(*logger)->sinks().push_back(m_Recorder);
	m_Scene = Ref<Scene>::Create("Level1");
}

void ScriptSceneTest::TearDown()
{
	Stop();
	ScriptEngine& engine = ScriptEngine::GetMutable();
	engine.SetCurrentScene(nullptr);
	m_Scene = nullptr;
	engine.Shutdown();
	Log::Shutdown();
	m_Recorder.reset();
}

void ScriptSceneTest::LoadScripts(std::string_view assembly)
{
	ScriptEngine& engine = ScriptEngine::GetMutable();
	engine.Initialize(nullptr);
	ASSERT_NE(engine.GetTesselHost(), nullptr) << "the managed runtime did not start";
	const std::filesystem::path path = std::filesystem::path(SCRIPT_SCENE_ASSEMBLY_DIR) / (std::string(assembly) + ".dll");
	ASSERT_TRUE(engine.LoadProjectAssembly(EntityDomain::Client, path)) << path;
}

UUID ScriptSceneTest::ScriptClass(std::string_view fullName) const
{
	const UUID id = ScriptNameHash(fullName);
	EXPECT_TRUE(ScriptEngine::IsKnownScript(id)) << fullName << " is not a loaded script class";
	return id;
}

Entity ScriptSceneTest::CreateScriptedEntity(const std::string& name, std::string_view scriptClass)
{
	Entity entity = m_Scene->CreateEntity(name);
	const UUID id = ScriptClass(scriptClass);
	entity.AddComponent<ScriptComponent>().ScriptID = id;
	m_Scene->GetScriptStorage().InitializeEntityStorage(id, entity.GetUUID());
	return entity;
}

FieldStorage& ScriptSceneTest::Field(Entity entity, std::string_view fieldName)
{
	static FieldStorage s_Missing;
	EntityScriptStorage* storage = m_Scene->GetScriptStorage().TryGetEntityStorage(entity.GetUUID());
	if (storage)
		for (auto& [id, field] : storage->Fields)
			if (field.Name == fieldName)
				return field;
	ADD_FAILURE() << "entity " << entity.Name() << " has no script field " << fieldName;
	s_Missing = {};
	return s_Missing;
}

void ScriptSceneTest::Play(int steps)
{
	m_Scene->OnRuntimeStart();
	Step(steps);
}

void ScriptSceneTest::Step(int steps)
{
	// Steps by simulated time, never by the wall clock, so a slow (sanitized) build runs exactly
	// the updates asked for; runners of other rates (sync points, capture) step in between.
	TimeManager& time = m_Scene->GetTimeManager();
	// The runner OnUpdate was registered on, found as the registration finds it.
	const TimeManager::RunnerRegistration& registration = m_Scene->GetSettings().OnUpdateSettings.Registration;
	const std::optional<uint8_t> updateRunner = registration.RunnerID < time.GetActiveRunnerConfigs().size()
		? std::optional<uint8_t>(registration.RunnerID) : time.GetOrCreateRunner(registration);
	ASSERT_TRUE(updateRunner);
	for (int step = 0; step < steps;)
	{
		ASSERT_TRUE(time.DeterministicStep()) << "the step gate held update " << step;
		step += int(time.GetActiveRunnerContext(*updateRunner).Runner.GetStepsOfLastAdvance());
	}
}

void ScriptSceneTest::Stop()
{
	if (m_Scene && m_Scene->IsPlaying())
		m_Scene->OnRuntimeStop();
}

const std::vector<ScriptLogLine>& ScriptSceneTest::ScriptLog() const
{
	return m_Recorder->Lines;
}

std::vector<std::string> ScriptSceneTest::ScriptFailures() const
{
	std::vector<std::string> failures;
	for (const ScriptLogLine& line : m_Recorder->Lines)
		if (line.Level >= spdlog::level::err)
			failures.push_back(line.Text);
	return failures;
}

bool ScriptSceneTest::LogContains(std::string_view text) const
{
	return std::any_of(m_Recorder->Lines.begin(), m_Recorder->Lines.end(), [&](const ScriptLogLine& line) { return line.Text.find(text) != std::string::npos; });
}

} // namespace Vorna::TestSupport
