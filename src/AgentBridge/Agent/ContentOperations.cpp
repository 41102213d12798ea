#include "AgentBridge/Agent/VornaAgentInterface.h"

#include "AgentBridge/IEditorAgentHost.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/SceneTools/GameObjectCreationTools.h"
#include "AgentBridge/SceneTools/MaterialCreationTools.h"
#include "AgentBridge/SceneTools/ScriptCreationTools.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptBuilder.h"

namespace Vorna {

namespace {

constexpr const char* NoActiveProject = "ERROR: No active project";

} // namespace

std::string VornaAgentInterface::CreateMaterial(const std::string& materialName, float albedoR, float albedoG, float albedoB, float metalness,
	float roughness, float emission)
{
	// The back end builds its paths from the active project, so it must not run without one.
	return MainThreadDispatcher::Execute([=]() -> std::string {
		if (!Project::GetActive())
			return NoActiveProject;
		return MaterialCreationTools::CreateMaterial(materialName, albedoR, albedoG, albedoB, metalness, roughness, emission);
	});
}

std::string VornaAgentInterface::CreateGameObject(const std::string& name, const std::string& shape, float x, float y, float z, float scaleX,
	float scaleY, float scaleZ, float colorR, float colorG, float colorB, float metalness, float roughness, bool addCollider,
	const std::string& savePrefab)
{
	return RunOperation([=](const Ref<Scene>& scene) {
		return GameObjectCreationTools::CreateGameObject(scene, name, shape, x, y, z, scaleX, scaleY, scaleZ, colorR, colorG, colorB, metalness,
			roughness, addCollider, savePrefab);
	});
}

std::string VornaAgentInterface::ImportAndSpawnMesh(const std::string& sourcePath, const std::string& entityName, float x, float y, float z, float scale)
{
	return RunOperation(
		[=](const Ref<Scene>& scene) { return GameObjectCreationTools::ImportAndSpawnMesh(scene, sourcePath, entityName, x, y, z, scale); });
}

std::string VornaAgentInterface::UpdateEntityMesh(const std::string& entityID, const std::string& sourceMeshPath)
{
	return RunOperation([=](const Ref<Scene>& scene) { return GameObjectCreationTools::UpdateEntityMesh(scene, entityID, sourceMeshPath); });
}

std::string VornaAgentInterface::SpawnPointCloud(const std::string& sourceMeshPath, const std::string& name, float x, float y, float z, float scale,
	int maxPoints)
{
	// Every point becomes an entity of its own; past this many the scene (and the editor) would
	// drown, so the request is refused before any work is queued.
	if (maxPoints > MaxPointCloudPoints)
		return "ERROR: maxPoints must be at most " + std::to_string(MaxPointCloudPoints) + " (got " + std::to_string(maxPoints) + ")";
	return RunOperation([=](const Ref<Scene>& scene) {
		return GameObjectCreationTools::SpawnPointCloud(scene, sourceMeshPath, name, x, y, z, scale, maxPoints);
	});
}

std::string VornaAgentInterface::CreateScript(const std::string& scriptName, const std::string& namespaceName, const std::string& templateName)
{
	return MainThreadDispatcher::Execute([=]() -> std::string {
		if (!Project::GetActive())
			return NoActiveProject;
		return ScriptCreationTools::CreateScript(scriptName, namespaceName, templateName);
	});
}

std::string VornaAgentInterface::BuildScriptAssembly()
{
	return MainThreadDispatcher::Execute([this]() -> std::string {
		Ref<Project> project = Project::GetActive();
		if (!project)
			return NoActiveProject;
		ScriptBuilder::RegenerateProjectScriptSolution(Project::GetProjectDirectory());
		const ScriptBuildResult build = ScriptBuilder::BuildScriptAssembly(project, BuildNotify::Yes, BuildRestore::Restore);

		// The editor refuses a reload while a scene runs; the answer must not claim one then.
		const char* reloadNote = " and reloaded";
		if (!m_Host)
			reloadNote = " (reload skipped: no editor host)";
		else
		{
			if (!m_Host->IsInEditMode())
				reloadNote = " (reload deferred: the scene is running)";
			m_Host->ReloadCSharp();
		}
		if (!build.Succeeded)
			return "BUILD_FAILED: Script compilation failed\n" + build.Output;
		return std::string("SUCCESS: Scripts built") + reloadNote;
	});
}

ScriptBuildTools::BuildCallback VornaAgentInterface::MakeBuildCallback(PindoEditorAgent::IEditorAgentHost* host)
{
	return [host]() -> std::string {
		if (!host)
			return "ERROR: agent host not initialized";
		if (!host->IsInEditMode())
			return "ERROR: Cannot build while scene is running. Stop the scene first.";
		std::string output;
		{
			Ref<Project> project = Project::GetActive();
			if (!project)
				return NoActiveProject;
			output = ScriptBuilder::BuildScriptAssembly(project, BuildNotify::No, BuildRestore::BuildOnly).Output;
		}
		host->ReloadCSharp();
		return output;
	};
}

} // namespace Vorna
