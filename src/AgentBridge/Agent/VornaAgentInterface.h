#pragma once

#include "AgentBridge/SceneTools/ScriptBuildTools.h"
#include "Vorna/Core/Ref.h"

#include <functional>
#include <span>
#include <string>

namespace PindoEditorAgent {
class IEditorAgentHost;
}

namespace Vorna {

class ContentVaultSystem;
class Scene;
struct BatchPropertyOp;
struct ReadDocArgs;
struct SearchDocsArgs;
struct SearchEntitiesArgs;

// The one object through which every agent tool acts on the editor: MCP calls (through the tool
// registry) and the in-editor chat use the same instance, owned by the chat panel. It holds what
// the tools need of the editor: the scene they act on, the host and the content vault.
//
// Threads: the setters run where the editor attaches and changes scenes (the main thread once the
// editor runs); operations may be called from any thread and do their work on the main thread,
// which alone reads the members. No lock.
class VornaAgentInterface
{
public:
	VornaAgentInterface();
	// Releases the content vault, then the scene; the host is not owned.
	~VornaAgentInterface();
	VornaAgentInterface(const VornaAgentInterface&) = delete;
	VornaAgentInterface& operator=(const VornaAgentInterface&) = delete;

	// Stores the editor host (not owned; null clears it) and logs its address.
	void SetHost(PindoEditorAgent::IEditorAgentHost* host);
	// Replaces the scene the operations act on; null when the editor has none.
	void SetActiveScene(const Ref<Scene>& scene);
	// Replaces the content vault the robot operations use.
	void SetContentVault(const Ref<ContentVaultSystem>& vault);

	PindoEditorAgent::IEditorAgentHost* GetHost() const { return m_Host; }
	const Ref<Scene>& GetActiveScene() const { return m_ActiveScene; }
	const Ref<ContentVaultSystem>& GetContentVault() const { return m_ContentVault; }

	// A work item of an operation: it gets the scene the interface holds when it runs (null when
	// none) and returns the operation's text.
	using SceneWork = std::function<std::string(const Ref<Scene>& scene)>;
	// The common shape of an operation: runs `work` on the main thread (at once when called there,
	// else queued, waiting up to the dispatcher's time-out) and returns its text, or the
	// dispatcher's time-out or exception text. The work item must hold copies of its arguments:
	// it may run after its caller stopped waiting. Any thread.
	std::string RunOperation(SceneWork work);

	// The operations behind the agent tools. Each runs one back end of the scene tools on the main
	// thread against the scene held when it runs, and returns its text unchanged (or the
	// dispatcher's time-out or exception text). Any thread.

	// Entities: query and selection.
	std::string SearchEntities(const SearchEntitiesArgs& args);
	std::string GetEntityPropertiesAsString(const std::string& entityID);
	std::string GetSelectedEntitiesAsString();
	std::string SelectEntity(const std::string& entityID);
	// Centres the main viewport's camera on the entity; "ERROR: Viewport not available" without one.
	std::string FocusCameraOnEntity(const std::string& entityID);

	// Entities: editing.
	std::string CreateEntity(const std::string& name, float x, float y, float z);
	std::string AddComponent(const std::string& entityID, const std::string& componentType, const std::string& meshHandle);
	std::string RemoveComponent(const std::string& entityID, const std::string& componentType);
	std::string MakeMujocoDynamicBody(const std::string& entityID, const std::string& shape, bool isStatic);
	// Sets one property through the setter that serves `componentName`; an unknown name is
	// refused even with no scene.
	std::string SetEntityProperty(const std::string& entityID, const std::string& componentName, const std::string& propertyName,
		const std::string& value);
	std::string CreatePrefabFromEntity(const std::string& entityID, const std::string& prefabName);
	std::string ParentEntity(const std::string& childID, const std::string& parentID);
	std::string UnparentEntity(const std::string& entityID);
	std::string ReorderChildEntity(const std::string& parentID, const std::string& childID, int newIndex);
	std::string DuplicateEntity(const std::string& sourceEntityID, int count, const std::string& namePrefix);
	std::string DestroyEntity(const std::string& entityID);
	// One SetEntityProperty per element, in order, none skipped; a summary that lists the failures
	// and begins with "ERROR: " when every element failed.
	std::string BatchSetEntityProperty(std::span<const BatchPropertyOp> operations);
	// One DestroyEntity per id, in order; summarised as the property batch is.
	std::string BatchDestroyEntities(std::span<const std::string> entityIDs);

	// Scenes, through the editor host. Create and open point the operations at the new scene.
	std::string CreateScene(const std::string& name);
	// Opens `scenePath` (relative to the asset folder) only when it resolves inside the project.
	std::string OpenScene(const std::string& scenePath);
	// "Current scene: <name> (path: <path relative to the asset folder>)", without a status word.
	std::string GetCurrentScene();

	// Asset queries, answered by the asset back end on the main thread.
	std::string SearchAssets(const std::string& assetType, const std::string& pathPrefix, const std::string& namePattern, int maxResults);
	std::string RefreshAssets(const std::string& assetType);
	std::string GetAssetDependencies(const std::string& assetHandle);
	std::string GetAssetMetadata(const std::string& assetHandle);

	// Images of the scene through the host's main viewport, as base64 PNG text; headless there is
	// no viewport and the back end says so.
	std::string CaptureViewportScreenshot();
	std::string CaptureSceneFromCamera(float x, float y, float z, float lookAtX, float lookAtY, float lookAtZ);

	// The agent knowledge base. A topic or path prefix that is absolute or climbs with ".." never
	// leaves the documentation folder: it finds nothing.
	std::string SearchDocs(const SearchDocsArgs& args);
	std::string ReadDoc(const ReadDocArgs& args);

	// Project files. Unlike the operations above these run on the calling thread (the main thread
	// in the editor) and read no member. Paths are relative to the project directory or absolute.

	// Lines offset to offset + lineLimit - 1 (counted from 1, each at least 1) in a Markdown code
	// fence chosen by the extension, with a "Lines a-b of n" header unless the whole file is shown.
	// Files over 16 MiB and binary files are refused.
	std::string ReadFile(const std::string& filePath, int offset, int lineLimit);
	// Replaces or creates the file (and its missing folders inside the project) through a temporary
	// sibling, after checking that source files get source text.
	std::string WriteFile(const std::string& filePath, const std::string& content);
	// Replaces the one match of `oldString` (every match with `replaceAll`), then writes as WriteFile.
	std::string EditFile(const std::string& filePath, const std::string& oldString, const std::string& newString, bool replaceAll);

	// Content: materials, primitives, meshes, point clouds and scripts, made by their back ends on
	// the main thread. CreateMaterial and CreateScript need an active project.
	std::string CreateMaterial(const std::string& materialName, float albedoR, float albedoG, float albedoB, float metalness, float roughness,
		float emission);
	std::string CreateGameObject(const std::string& name, const std::string& shape, float x, float y, float z, float scaleX, float scaleY,
		float scaleZ, float colorR, float colorG, float colorB, float metalness, float roughness, bool addCollider, const std::string& savePrefab);
	std::string ImportAndSpawnMesh(const std::string& sourcePath, const std::string& entityName, float x, float y, float z, float scale);
	std::string UpdateEntityMesh(const std::string& entityID, const std::string& sourceMeshPath);
	// Refuses more than MaxPointCloudPoints points before any work is queued.
	std::string SpawnPointCloud(const std::string& sourceMeshPath, const std::string& name, float x, float y, float z, float scale, int maxPoints);
	std::string CreateScript(const std::string& scriptName, const std::string& namespaceName, const std::string& templateName);
	// Regenerates the solution, builds with package restore and asks the host to reload; the
	// answer says when the reload was deferred because a scene runs.
	std::string BuildScriptAssembly();
	static constexpr int MaxPointCloudPoints = 10000;

	// The build the script build tool runs on the main thread: refused while a scene runs, then
	// a silent build and a reload; the build's output text. SetHost installs it.
	static ScriptBuildTools::BuildCallback MakeBuildCallback(PindoEditorAgent::IEditorAgentHost* host);

	// Robot packs of the content vault. The listing is one line per pack with its install state.
	std::string ListAvailableRobots(bool installedOnly);
	// Resolves the pack by name, installs it when missing (on the calling thread, under the
	// vault's heavy-operation lock, cancelled when the MCP server stops), inserts it into the
	// active scene offset by (x, y, z) and selects its root. Blocks its caller for the install.
	std::string SpawnRobot(const std::string& name, float x, float y, float z);

	// The public surface of a loaded C# type, found by full or short name; runs on the calling
	// thread and reads no member.
	std::string InspectScriptAPI(const std::string& typeName);

private:
	Ref<Scene> m_ActiveScene;
	PindoEditorAgent::IEditorAgentHost* m_Host = nullptr;
	Ref<ContentVaultSystem> m_ContentVault;
};

} // namespace Vorna
