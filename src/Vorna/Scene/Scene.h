#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Core/ECS/Registry.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Core/TimeManager.h"
#include "Vorna/Core/Timestep.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/EntityDomain.h"
#include "Vorna/Scene/EntityMapView.h"
#include "Vorna/Scene/LightEnvironment.h"
#include "Vorna/Scene/SceneSettings.h"
#include "Vorna/Script/ScriptStorage.h"

#include <glm/fwd.hpp>
#include <glm/mat3x3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class b2World;

namespace Vorna {

class EditorCamera;
class Environment;
class Event;
class GrpcStepSystem;
class Identifier;
class Mesh;
class MeshSource;
struct MeshNode;
class Skeleton;
class StaticMesh;
class MujocoSceneAsset;
class MujocoSceneInstance;
class PhysicsScene;
class Prefab;
class PrefabManager;
class SceneDraw2D;
class SceneDrawTarget;
class SceneRenderer;
class SyncPointSystem;
struct BoneTransform;
struct MujocoCompileProgress;
struct ResolvedTransform;
struct SceneRendererCamera;
struct SpriteRendererComponent;
struct StepContext;
struct TransformComponent;
enum class SceneRenderPath : uint8_t;
class WorldTransformCache;

namespace Data {
class Observer;
}

// The world the editor edits, simulates, renders and saves: an entity registry with the scene's
// own bookkeeping around it, and an asset of type Scene (handle 0 until the asset system gives it one). Every live scene is listed by its UUID in one process-wide table, so
// code that holds only a scene UUID can reach it. Scenes are created, changed and destroyed on the
// main thread, except that a scene may be built on the background load thread before anyone else
// sees it; the table of live scenes is safe from any thread.
class Scene : public Asset
{
public:
	// `isEditorScene`: a scene edited in the editor (never played itself). `initialize`: connect
	// the component hooks and create the time runners; scratch scenes go without. Made through
	// Ref<Scene>::Create.
	explicit Scene(const std::string& name = "UntitledScene", bool isEditorScene = false, bool initialize = true);
	~Scene() override;

	Scene(const Scene&) = delete;
	Scene& operator=(const Scene&) = delete;

	// The live scene with this UUID, or null (also for a scene still being built or already being
	// destroyed). The table keeps no reference; the result does. Any thread.
	static Ref<Scene> GetScene(UUID sceneID);
	// A scene named "Empty" with no hooks and no runners (prefab contents, placeholders).
	static Ref<Scene> CreateEmpty();

	static constexpr AssetType GetStaticType() { return AssetType::Scene; }
	AssetType GetAssetType() const override { return GetStaticType(); }

	// Used and missing assets, as two sets of handles.
	using AssetList = std::pair<std::unordered_set<AssetHandle>, std::unordered_set<AssetHandle>>;
	// The assets the entities of `domain` (every entity for Both) refer to, with what those assets
	// refer to in turn (a static mesh's source and materials): the ones the active asset manager
	// knows, and the missing ones. Memory assets are left out. Loads what it follows. Any thread
	// that owns the scene. (SceneAssetList.cpp)
	AssetList GetAssetList(EntityDomain domain);

	// --- Play and simulation (the copy, the runners and step phases, the physics worlds) ---------

	// Fills `target`, a freshly constructed scene, with this scene's settings, runners, prefab
	// instances and the entities of exactly `domain` with their components and script storage.
	// Tasks are not copied; runtime objects (bodies, fixtures) are left empty. Main thread.
	void CopyTo(Ref<Scene>& target, EntityDomain domain);

	// Starts Play: binds the step phases, creates the physics worlds, the audio scene and the script
	// instances, and sends the start events to the application. Main thread.
	void OnRuntimeStart();
	// Stops Play: closes the external action gate first, then ends recording, scripts, audio and the
	// physics worlds, and sends the stop events. Main thread.
	void OnRuntimeStop();
	// Starts Simulate: physics worlds and start events only; no step phases, scripts or audio.
	void OnSimulationStart();
	void OnSimulationStop();

	// Creates the scene's standard runners, "Robot" (50 Hz) then "Capture" (30 Hz).
	void InitTimeRunners();
	// Registers the step members on the runners the settings name (called by OnRuntimeStart).
	void BindOnRuntimeStartCallbacks();
	// Play and Simulate frame: hands the frame to the time manager.
	void OnUpdateRuntime(Timestep timestep);
	// Edit-mode frame: the animation and robot-controller passes, each when its editor flag is set,
	// as a non-runtime step of the frame's length.
	void OnUpdateEditor(Timestep timestep);

	// Step members, registered by BindOnRuntimeStartCallbacks.
	void UpdateScriptsOnPreUpdate(const StepContext& step);
	void UpdateScriptsOnUpdate(const StepContext& step);
	void UpdateScriptsOnPhysicsUpdate(const StepContext& step);
	// After the scripts' pass, runs the work deferred to the end of the step (entity destruction).
	void UpdateScriptsOnLateUpdate(const StepContext& step);
	void UpdateScriptsOnPostUpdate(const StepContext& step);
	void UpdateFreeScriptsPreAcquisition(const StepContext& step);
	void UpdateFreeScriptsPostExport(const StepContext& step);
	void UpdateAudioSceneSubsystem(const StepContext& step);
	// Consumes the outside client's action for this step while the external action gate is open
	// (a step of the gated runner does not start without one).
	void UpdateExternalActionGate(const StepContext& step);
	void UpdateBox2DPhysics(const StepContext& step);
	void Update2DPhysicsTransforms(const StepContext& step);
	void UpdateJoltAcquisition(const StepContext& step);
	void UpdateJoltControl(const StepContext& step);
	void UpdateJoltPhysics(const StepContext& step);
	void UpdateJoltValidation(const StepContext& step);
	void UpdateJoltExport(const StepContext& step);
	// MuJoCo, phase by phase (Quality_PhaseSeparated), one step per call (Balance_TrueSteps) or the
	// substeps in one call (Performance_Substeps); each walks the MuJoCo instance list in order.
	void UpdateMujocoAcquisitionPrep(const StepContext& step);
	void UpdateMujocoAcquisition(const StepContext& step);
	void UpdateMujocoControl(const StepContext& step);
	void UpdateMujocoPhysics(const StepContext& step);
	void UpdateMujocoExport(const StepContext& step);
	void UpdateMujocoSingle(const StepContext& step);
	void UpdateMujocoSubsteps(const StepContext& step);
	void UpdateObserverData(const StepContext& step);
	void UpdateObserverVideo(const StepContext& step);
	// The sync-point system's step function.
	void UpdateSyncPointSystem(const StepContext& step);
	void UpdateGrpcStepCapture(const StepContext& step);

	// Calls `methodName` with the step in seconds on every live script while playing, after ticking
	// the managed timer. Scripts may destroy entities meanwhile. When `outMilliseconds` is given it
	// receives the pass's duration.
	void InvokeCSharpUpdateCallbacks(const StepContext& step, const char* methodName, float* outMilliseconds);

	// Physics worlds on the scene entity, between start and stop.
	void CreatePhysicsScene();
	// The 3D physics world, or null when the scene is not running.
	Ref<PhysicsScene> GetPhysicsScene() const;
	void DestroyPhysicsScene();
	// Creates the Box2D world with a body per 2D rigid body and its fixtures.
	void CreateBox2DWorld();
	// The Box2D world; fatal when the scene is not running.
	b2World* GetBox2DWorld();
	void DestroyBox2DWorld();

	// Asks the transition callback to load another scene; logs a warning when none is set.
	void OnSceneTransition(UUID sceneAsset);
	// Scenes take no events of their own.
	void OnEvent(Event&) {}

	// --- Entity life ---------------------------------------------------------------------------

	// A root entity with a fresh UUID, the Client domain, a default transform and, when `name`
	// is not empty, a tag.
	Entity CreateEntity(const std::string& name = "");
	// As CreateEntity, placed under `parent` when `parent` is a valid entity.
	Entity CreateChildEntity(Entity parent, const std::string& name = "");
	// A root entity with the given UUID and domain; it replaces whatever entity the UUID mapped to
	// (that one stays in the registry, unreachable by UUID). `shouldSort` sorts the UUID storage
	// now; bulk creation passes false and sorts once at the end.
	Entity CreateEntityWithID(UUID uuid, EntityDomain domain, const std::string& name, bool shouldSort);

	// A deep copy of `entity` (valid; fatal otherwise) in this scene: a fresh UUID, copies of its
	// components (the tag unchanged, the local transform unchanged), its descendants copied in order
	// under the copy, its own script field values and graph and MuJoCo instances, appended as the
	// last child of the source's parent. In a playing scene each copied script gets a script
	// object of its own, started once the whole copy exists. The copy keeps a prefab link only when the source is a
	// prefab instance root (then registered as a new instance) or `duplicateAsPrefabChild` is set;
	// the children of a linked copy keep theirs. Child UUIDs that name no entity are skipped.
	Entity DuplicateEntity(Entity entity, bool duplicateAsPrefabChild = false);

	// An instance of the prefab at the scene root, named after the prefab file; each given vector
	// replaces the instance root's own (translation, Euler rotation in radians, scale). The null
	// entity for a null prefab or one with no entity. Logs the call. (ScenePrefab.cpp)
	Entity Instantiate(const Ref<Prefab>& prefab, const glm::vec3* translation = nullptr, const glm::vec3* rotation = nullptr,
	                   const glm::vec3* scale = nullptr);
	// As Instantiate, the instance appended to `parent`'s children (a root when `parent` is not an
	// entity of this scene), keeping the prefab root's name.
	Entity InstantiateChild(const Ref<Prefab>& prefab, Entity parent, const glm::vec3* translation = nullptr, const glm::vec3* rotation = nullptr,
	                        const glm::vec3* scale = nullptr);
	// Logs "Rebuilding prefab entity <uuid>" on the editor console, then has the prefab manager
	// rebuild the entity's prefab from it, giving it a "Prefab_Root" when it lacks one. Fatal for
	// an invalid entity.
	void RebuildPrefabEntity(Entity entity);
	// Logs "Reverting prefab entity <uuid>" on the editor console, then has the prefab manager
	// return the entity and its subtree to its prefab. Fatal for an invalid entity.
	void RevertPrefabEntity(Entity entity);

	// The entity with this UUID; a UUID the scene does not hold is fatal.
	Entity GetEntityWithUUID(UUID uuid) const;
	// The entity with this UUID, or the null entity. Inline: lookups are frequent.
	Entity TryGetEntityWithUUID(UUID uuid) const
	{
		const auto it = m_EntityIDMap.find(uuid);
		return it == m_EntityIDMap.end() ? Entity() : Entity(it->second, const_cast<Scene*>(this));
	}
	// The first entity, most recently tagged first, whose tag equals `tag` exactly; or the null entity.
	Entity TryGetEntityWithTag(const std::string& tag);

	// Puts the UUID storage in ascending handle order now. Creation and destruction leave it to be
	// sorted before the next walk over it, so walks always see handle order.
	void SortEntities();

	// Destroys the entity now, and its subtree unless `excludeChildren` (children then keep their
	// parent UUID). `first` marks the top call: only it unlinks the entity from its parent. Child
	// UUIDs that name no entity are skipped. An invalid entity is ignored. Each destroyed entity
	// leaves the selection of this scene's context, with a selection event.
	void DestroyEntity(Entity entity, bool excludeChildren = false, bool first = true);
	// The same for the entity with this UUID; nothing when the scene has no such UUID.
	void DestroyEntity(UUID entityID, bool excludeChildren = false, bool first = true);
	// Tells the entity's live script, and those of its subtree when `notifyChildren`, that the
	// entity is about to go ("OnDestroyInternal"); editor scenes tell nobody.
	void NotifyOnDestroy(Entity entity, bool notifyChildren, bool childrenFirst);
	// Destroys the entity at the end of the step's late update. A dead handle logs a warning and
	// queues nothing.
	void SubmitToDestroyEntity(Entity entity);
	// Runs the work queued for the end of the late update, in submission order, and empties the
	// queue. Work queued while it runs waits for the next call.
	void RunPostUpdateQueue();

	// The entities that have every listed component type.
	template<typename... T>
	auto GetAllEntitiesWith() { return m_Registry.view<T...>(); }

	// --- Hierarchy and world transforms ---------------------------------------------------------
	// World transforms are composed up the parent chain in decomposed form (no shear). They are
	// cached (WorldTransformCache), but every query checks the chain's current local transforms and
	// links first, so a write made any way at all is seen by the next query. The queries therefore
	// change the cache even through a const scene: main thread only.

	// The entity's world transform (TransformHierarchy::ResolveWorld). Fatal when invalid.
	ResolvedTransform GetWorldTransform(Entity entity) const;
	glm::mat4 GetWorldSpaceTransformMatrix(Entity entity) const;
	// The world transforms / matrices of many entities of this scene at once, written to the
	// output at the same positions (at least as long as `entities`). Each link of the hierarchy is
	// checked once per call, not once per entity below it: the per-frame pass for renderers and
	// pose write-back. Fatal as the single queries, and for an entity of another scene.
	void GetWorldTransforms(std::span<const Entity> entities, std::span<ResolvedTransform> worlds) const;
	void GetWorldSpaceTransformMatrices(std::span<const Entity> entities, std::span<glm::mat4> matrices) const;
	// A copy of the entity's transform with world translation, rotation and scale; its Euler
	// angles are the world rotation's triple nearest to the local angles.
	TransformComponent GetWorldSpaceTransform(Entity entity) const;
	// Changes the local transform so that the world transform takes the given translation,
	// rotation and scale (its Euler angles are not read).
	void SetWorldSpaceTransform(Entity entity, const TransformComponent& worldTransform);
	// The same for a world matrix; a sheared matrix is fatal.
	void SetWorldSpaceTransformMatrix(Entity entity, const glm::mat4& worldTransform);
	// Takes the entity's transform as a world transform and rewrites it relative to its parent.
	void ConvertToLocalSpace(Entity entity);
	// Rewrites the entity's transform as its world transform; the parent link stays.
	void ConvertToWorldSpace(Entity entity);
	// Makes `entity` a child of `parent`, keeping its world transform. When `parent` lies below
	// `entity`, `parent` first takes `entity`'s place in the tree. Parenting an entity to itself is
	// refused with a logged error.
	void ParentEntity(Entity entity, Entity parent);
	// Detaches the entity from its parent, keeping its world transform when `convertToWorldSpace`.
	// Nothing when the parent UUID names no entity.
	void UnparentEntity(Entity entity, bool convertToWorldSpace = true);
	// Every descendant's UUID, depth first in display order; UUIDs that name no entity are left out.
	std::vector<UUID> GetAllChildren(Entity entity) const;

	// The first entity with a T in `entity`'s subtree, the entity itself first, then its children
	// depth first in display order; child UUIDs that name no entity are skipped. The null entity
	// when there is none. `entity` must be valid. (EntityTemplates.h)
	template<typename T>
	Entity TryGetDescendantEntityWithComponent(Entity entity) const;

	// The first entity in `entity`'s subtree (itself first, then children depth first in display
	// order) whose tag equals `tag` byte for byte; the null entity when none, or for a null entity.
	Entity TryGetDescendantEntityWithTag(Entity entity, const std::string& tag) const;

	// --- Mesh entities (SceneMesh.cpp) --------------------------------------------------------------
	// A mesh enters a scene as a root entity naming the asset with one MeshTagComponent entity per
	// node of its source that draws something or carries a bone. Bone entity ids are derived data,
	// rebuilt after every change of the tree and never saved.

	// A root entity named after the mesh file with a MeshComponent, and the node tree below it when
	// the mesh's source loads (alone otherwise). Returns the root.
	Entity InstantiateMesh(Ref<Mesh> mesh);
	// One root entity named after the static mesh file, with a StaticMeshComponent.
	Entity InstantiateStaticMesh(Ref<StaticMesh> staticMesh);
	// Builds the entities of `node` and its subtree under `parent`: a root without submeshes folds
	// its transform into its children unless it anchors the skeleton, branches with neither
	// submeshes nor bones are pruned, and a node with several submeshes gets one child per submesh.
	void BuildMeshEntityHierarchy(Entity parent, Ref<Mesh> mesh, const MeshNode& node);
	// Rebuilds the node tree under `entity` (valid, with a MeshComponent; fatal otherwise), keeping
	// the user's own entities: those under generated nodes become direct children of `entity`.
	void RebuildMeshEntityHierarchy(Entity entity);
	// Sets the local transform of `entity` (valid; fatal otherwise), and of its subtree when
	// `recursive`, to its submesh's transform in the mesh. Entities without a loadable submesh keep theirs.
	void ResetTransformsToMesh(Entity entity, bool recursive);

	// Refreshes the bone ids of the submeshes in `entity`'s subtree, then those of the animation
	// components under the topmost animated ancestor of `entity` (itself when there is none).
	void BuildBoneEntityIds(Entity entity);
	void BuildMeshBoneEntityIds(Entity entity, Entity root);
	void BuildAnimationBoneEntityIds(Entity entity, Entity root);
	// One UUID per bone of `skeleton`, in skeleton order: the first entity tagged with the bone's
	// name in `entity`'s subtree, then in its parent's, up to and including `root`'s; 0 for a bone
	// none carries. Empty when no bone is found at all, or without a skeleton.
	std::vector<UUID> FindBoneEntityIds(Entity entity, Entity root, const Skeleton* skeleton) const;
	// The Mesh handle of the first MeshComponent in `entity`'s subtree when that mesh loads; else 0.
	UUID FindMesh(Entity entity) const;

	// --- MuJoCo instances -------------------------------------------------------------------------
	// The scene keeps a list of its live MuJoCo instances for the step phases to walk. The list
	// holds references, so an entry never outlives its instance, and it follows the components:
	// whenever the scene gives a component another instance the entry is refreshed, and an entry
	// whose component has no instance is dropped.

	struct MujocoCacheEntry
	{
		Vorna::Entity Entity;              // the MuJoCo scene root
		Ref<MujocoSceneInstance> Instance; // the root's instance at the last refresh
	};

	// A root entity named after the asset (not null; fatal otherwise), with a MujocoSceneComponent
	// and an instance compiled on this thread (an instance without model when the build fails),
	// listed for the step phases.
	Entity InstantiateMujocoScene(Ref<MujocoSceneAsset> asset);
	// Brings the entity's list entry in line with its MujocoSceneComponent: updated or appended
	// when the component has an instance, dropped when it has none (or no component).
	void RegisterMujocoInstanceToCache(Entity entity);
	// The instance serving `entity`: that of the first MujocoSceneComponent in its subtree (itself
	// first; ancestors are not searched) when the component's asset loads. Null otherwise, and for
	// an invalid entity.
	Ref<MujocoSceneInstance> FindMujocoInstance(Entity entity) const;
	// Refreshes the list from every MujocoSceneComponent; logs how many instances it listed.
	void BakeMujocoInstancesToCache();
	// Rebuilds every MuJoCo instance, then every robot controller's motion graph on its instance.
	// `progress` may be null. The one operation here that may run on a background thread, on a
	// scene no other thread touches meanwhile.
	void CompileMujocoInstances(MujocoCompileProgress* progress);
	// Gives `target` (valid, with a MujocoSceneComponent; fatal otherwise) a freshly built instance
	// of its own asset, never one shared with `source`. Nothing when the asset handle is unknown.
	void DuplicateMujocoSceneInstance(Entity target, Entity source, MujocoCompileProgress* progress);
	const std::vector<MujocoCacheEntry>& GetMujocoInstanceCache() const { return m_MujocoInstanceCache; }

	// --- Animation and robot controllers ------------------------------------------------------------
	using GraphEventCallback = void (*)(void* context, Identifier event);

	// Advances every animation graph by the step and writes its pose to the bone entities. In a
	// runtime step it also applies root motion and hands events to a live script; every other event
	// goes to `eventCallback` (dropped when null), so each event is delivered once.
	void UpdateAnimation(const StepContext& step, bool runtimeStep, GraphEventCallback eventCallback);
	// Advances every active motion graph of a robot with a MuJoCo instance. A runtime step queues
	// the joint states for the MuJoCo control phase; otherwise they are applied kinematically and
	// the robot's entities moved at once. Events as for UpdateAnimation.
	void UpdateRobotControllers(const StepContext& step, bool runtimeStep, GraphEventCallback eventCallback);
	// Step callbacks of the time runners: the passes as a runtime step without callback.
	void UpdateAnimationShim(const StepContext& step);
	void UpdateRobotControllersShim(const StepContext& step);
	// One model-space matrix per bone id, for skinned drawing: a bone's entity transform, or the
	// skeleton's rest pose when no entity carries the bone, composed down from the root bones.
	// Entries past the skeleton's bones, and all entries without a skeleton, are zero matrices.
	std::vector<glm::mat4> GetModelSpaceBoneTransforms(const std::vector<UUID>& boneEntityIds, const Ref<MeshSource>& meshSource) const;
	// The rotation-and-scale part of the transforms between the root bone (the first id) and
	// `entity`: it turns root motion from the root bone's parent space into `entity`'s children's
	// space. Identity without bones, for an unknown root bone or one without parent.
	glm::mat3 FindRootBoneTransform(Entity entity, const std::vector<UUID>& boneEntityIds) const;
	// Gives `target` (which must have an animation component) an animation graph instance of its
	// own in place of the one it shares with `source`, so running one never advances the other.
	// Until graph assets build instances, the new instance starts as a copy of the shared one.
	void DuplicateAnimationInstance(Entity target, Entity source);
	// Makes the robot controller of `entity` (valid; fatal otherwise) a new motion graph instance on
	// the entity's current MuJoCo instance, keeping its input values. Nothing changes when the
	// entity has no controller, the graph is not compiled or there is no MuJoCo instance.
	void ReinstantiateMotionGraph(Entity entity);
	// Gives `target` (valid, with a robot controller; fatal otherwise) a motion graph instance of
	// its own on its own MuJoCo instance in place of the one it shares with `source`, then copies
	// the input values of `source`'s instance into it by input id.
	void DuplicateRobotControllerInstance(Entity target, Entity source);

	bool GetUpdateAnimationInEditor() const { return m_UpdateAnimationInEditor; }
	void SetUpdateAnimationInEditor(bool update) { m_UpdateAnimationInEditor = update; }
	bool GetUpdateRobotControllersInEditor() const { return m_UpdateRobotControllersInEditor; }
	void SetUpdateRobotControllersInEditor(bool update) { m_UpdateRobotControllersInEditor = update; }

	// --- Drawing (SceneRender.cpp, SceneLights.cpp) ------------------------------------------------
	// A scene never draws itself: once per frame one of three paths fills a scene renderer. Each
	// path gathers the lights and the sky into the members the renderer copies at BeginScene,
	// submits the visible static meshes, tiles and skinned submeshes, ends the 3D frame and then
	// draws sprites and text in a world-space and a screen-space 2D batch. Main thread.

	// The most recently added camera entity whose Primary flag is set; the null entity when none is.
	Entity GetMainCameraEntity();
	// Play: from the main camera in the stored viewport bounds. Without one, logs the warning
	// "Scene <name> has no active camera" and submits nothing.
	void OnRenderRuntime(Ref<SceneRenderer> renderer);
	// Play from `camera` (with a CameraComponent), whose projection is fitted to the rectangle.
	void OnRenderCameraEntityRuntime(Ref<SceneRenderer> renderer, Entity& camera, int32_t left, int32_t top, int32_t right, int32_t bottom);
	// Edit and simulate: from the editor camera, with the selection (and its ancestors' selection)
	// marked for the outline.
	void OnRenderEditor(Ref<SceneRenderer> renderer, const EditorCamera& camera);
	void OnRenderSimulation(Ref<SceneRenderer> renderer, const EditorCamera& camera);
	// The same paths on any draw target.
	void OnRenderRuntime(SceneDrawTarget& target);
	void OnRenderCameraEntityRuntime(SceneDrawTarget& target, Entity& camera, int32_t left, int32_t top, int32_t right, int32_t bottom);
	void OnRenderEditor(SceneDrawTarget& target, const EditorCamera& camera);
	void OnRenderSimulation(SceneDrawTarget& target, const EditorCamera& camera);

	// Debug overlays of a frame (skeletons, Jolt colliders, MuJoCo colliders; the 2D colliders into
	// the world-space batch). `renderer` may be null. They draw nothing yet.
	void RenderAnimationDebug(const Ref<SceneRenderer>& renderer, bool onlySelected);
	void RenderPhysicsDebug(const Ref<SceneRenderer>& renderer, bool onlySelected);
	void RenderMujocoCollidersDebug(const Ref<SceneRenderer>& renderer, bool includeCompiledGeoms);
	void Render2DPhysicsDebug(const Ref<SceneRenderer>& renderer, SceneDraw2D& batch);

	// --- Accessors --------------------------------------------------------------------------------

	ECS::Registry& GetRegistry() { return m_Registry; }
	const ECS::Registry& GetRegistry() const { return m_Registry; }
	UUID GetUUID() const { return m_SceneID; }
	Entity GetSceneEntity() { return Entity(m_SceneEntity, this); }
	const std::string& GetName() const { return m_Name; }
	void SetName(const std::string& name) { m_Name = name; }
	PrefabManager& GetPrefabManager() { return *m_PrefabManager; }
	TimeManager& GetTimeManager() { return m_TimeManager; }
	const TimeManager& GetTimeManager() const { return m_TimeManager; }
	SceneSettings& GetSettings() { return *m_SceneSettings; }
	const SceneSettings& GetSettings() const { return *m_SceneSettings; }
	SyncPointSystem& GetSyncPointSystem() { return *m_SyncPointSystem; }
	Data::Observer& GetObserver() { return *m_Observer; }
	GrpcStepSystem* GetGrpcStepSystem() { return m_GrpcStepSystem.get(); }
	ScriptStorage& GetScriptStorage() { return m_ScriptStorage; }
	// The lights and sky of the view drawn next: filled before each view's BeginScene, which
	// copies them. The environment may be null (the renderer binds the black cube then).
	LightEnvironment& GetLightEnvironment() { return m_LightEnvironment; }
	const LightEnvironment& GetLightEnvironment() const { return m_LightEnvironment; }
	const Ref<Environment>& GetEnvironment() const { return m_Environment; }
	void SetEnvironment(Ref<Environment> environment);
	float GetEnvironmentIntensity() const { return m_EnvironmentIntensity; }
	void SetEnvironmentIntensity(float intensity) { m_EnvironmentIntensity = intensity; }
	float GetEnvironmentRotation() const { return m_EnvironmentRotation; } // radians about +Y
	void SetEnvironmentRotation(float rotation) { m_EnvironmentRotation = rotation; }
	float GetSkyboxLod() const { return m_SkyboxLod; } // radiance mip the skybox samples
	void SetSkyboxLod(float lod) { m_SkyboxLod = lod; }
	// Every UUID with the entity it names.
	EntityMapView GetEntityMap() const { return EntityMapView(m_EntityIDMap, const_cast<Scene*>(this)); }
	// Changes whenever a UUID comes to name another entity or none, so a UUID resolved at one
	// version still resolves to the same entity while the version stays.
	uint64_t GetEntityMapVersion() const { return m_EntityMapVersion; }
	// How many world transforms this scene composed so far (see WorldTransformCache).
	uint64_t GetWorldTransformCompositionCount() const;
	WorldTransformCache& GetWorldTransformCache() const { return *m_WorldTransforms; }

	bool IsEditorScene() const { return m_IsEditorScene; }
	bool IsPlaying() const { return m_IsPlaying; }
	bool IsSimulating() const { return m_ShouldSimulate; }

	uint64_t GetLastSerializedHash() const { return m_LastSerializedHash; }
	void SetLastSerializedHash(uint64_t hash) { m_LastSerializedHash = hash; }
	// A hash of the scene file text without the editor camera (SceneSerializer), compared only
	// within one run. Brings the scene to its rest pose first, like every save.
	uint64_t ComputeSerializedHash();
	// True when ComputeSerializedHash differs from the hash of the last save or load.
	bool HasUnsavedChanges();
	float GetTimeScale() const { return m_TimeScale; }
	void SetTimeScale(float timeScale) { m_TimeScale = timeScale; }
	// Durations of the latest script update, script late update and Jolt physics passes, in ms.
	float GetScriptUpdateTime() const { return m_ScriptUpdateTime; }
	float GetScriptLateUpdateTime() const { return m_ScriptLateUpdateTime; }
	float GetPhysicsStepTime() const { return m_PhysicsStepTime; }

	// The viewport rectangle the scene is shown in, in pixels.
	void SetViewportBounds(int32_t left, int32_t top, int32_t right, int32_t bottom);
	int32_t GetViewportWidth() const { return m_ViewportRight - m_ViewportLeft; }
	int32_t GetViewportHeight() const { return m_ViewportBottom - m_ViewportTop; }

	void SetSceneTransitionCallback(std::function<void(UUID)> callback) { m_OnSceneTransitionCallback = std::move(callback); }
	void SetEntityDestroyedCallback(std::function<void(Entity)> callback) { m_OnEntityDestroyedCallback = std::move(callback); }
	std::vector<std::function<void()>>& GetPostUpdateQueue() { return m_PostUpdateQueue; }

private:
	// Registry entity with the default components; not yet in the UUID map.
	Entity CreateEntityInRegistry(UUID uuid, EntityDomain domain, const std::string& name);
	// Makes `uuid` name `entity`, replacing any earlier mapping.
	void MapEntity(UUID uuid, Entity entity);
	// DuplicateEntity without the placement under the source's parent; appends the copies whose
	// script must start (in a playing scene) to `scriptsToStart`.
	Entity DuplicateSubtree(Entity source, bool duplicateAsPrefabChild, std::vector<Entity>& scriptsToStart);
	// DestroyEntity for a handle known to be valid in this scene's registry.
	void DestroyLiveEntity(ECS::EntityHandle handle, bool excludeChildren, bool first);
	// False when NotifyOnDestroy would tell nobody: an editor scene, or no script component at all.
	bool HasScriptsToNotify() const;

	// Component hooks: keep the physics worlds, prefab manager, script storage, audio and assets in
	// step with the registry (ScenePhysics.cpp).
	void ConnectComponentHooks();
	void DisconnectComponentHooks();
	void OnMeshColliderComponentConstruct(ECS::Registry& registry, ECS::EntityHandle entity);
	void OnMujocoMeshColliderComponentConstruct(ECS::Registry& registry, ECS::EntityHandle entity);
	void OnScriptComponentDestroy(ECS::Registry& registry, ECS::EntityHandle entity);
	void OnAudioComponentConstruct(ECS::Registry& registry, ECS::EntityHandle entity);
	void OnAudioComponentDestroy(ECS::Registry& registry, ECS::EntityHandle entity);
	void OnPrefabComponentDestroy(ECS::Registry& registry, ECS::EntityHandle entity);
	void OnRigidBody2DComponentConstruct(ECS::Registry& registry, ECS::EntityHandle entity);
	void OnRigidBody2DComponentDestroy(ECS::Registry& registry, ECS::EntityHandle entity);
	void OnBoxCollider2DComponentConstruct(ECS::Registry& registry, ECS::EntityHandle entity);
	void OnCircleCollider2DComponentConstruct(ECS::Registry& registry, ECS::EntityHandle entity);
	void OnRigidBodyComponentConstruct(ECS::Registry& registry, ECS::EntityHandle entity);
	void OnRigidBodyComponentDestroy(ECS::Registry& registry, ECS::EntityHandle entity);
	void OnCharacterControllerComponentConstruct(ECS::Registry& registry, ECS::EntityHandle entity);
	void OnCharacterControllerComponentDestroy(ECS::Registry& registry, ECS::EntityHandle entity);

	// Sends a scene event to the application at once; nothing when no application runs.
	template<typename TEvent>
	void SendSceneEvent();
	// Installs the time manager's step gate for the external action gate's runner.
	void GateStepsOnExternalActions(uint8_t runner);
	// Creates the script objects of every entity with a valid script, then calls "OnCreate" on each.
	void StartScripts();
	// Calls "OnDestroy" on every live script and destroys the script objects.
	void StopScripts();
	// MuJoCo instance list upkeep (SceneMujoco.cpp).
	void ConnectMujocoHooks();
	void OnMujocoComponentConstruct(ECS::Registry& registry, ECS::EntityHandle handle);
	void OnMujocoComponentDestroy(ECS::Registry& registry, ECS::EntityHandle handle);
	void SetMujocoInstance(Entity entity, Ref<MujocoSceneInstance> instance);
	void ApplyRootMotion(Entity entity, const glm::mat3& rootBoneTransform, const BoneTransform& rootMotion);
	// Drawing steps (SceneRender.cpp, SceneLights.cpp).
	static SceneRendererCamera EditorFrameCamera(const EditorCamera& camera);
	void RenderScene(SceneDrawTarget& target, SceneRenderPath path, const SceneRendererCamera& camera);
	// Rebuilds m_LightEnvironment and the sky members from the light components.
	void GatherLights(SceneRenderPath path, SceneDrawTarget& target);
	void GatherSkyLight(SceneRenderPath path, SceneDrawTarget& target);
	void SubmitMeshes(SceneDrawTarget& target, SceneRenderPath path);
	void SubmitTiles(SceneDrawTarget& target, Entity entity);
	void Render2D(SceneDrawTarget& target, const glm::mat4& projection, const glm::mat4& view);
	void DrawScreenSpaceText(SceneDraw2D& screen);
	void DrawSprite(SceneDraw2D& batch, Entity entity, const SpriteRendererComponent& sprite);

	UUID m_SceneID;
	TimeManager m_TimeManager;
	std::unique_ptr<SceneSettings> m_SceneSettings; // never null
	LightEnvironment m_LightEnvironment;
	Ref<Environment> m_Environment;
	float m_EnvironmentIntensity = 0.0f;
	float m_EnvironmentRotation = 0.0f;
	float m_SkyboxLod = 1.0f;
	uint64_t m_LastSerializedHash = 0;
	ECS::EntityHandle m_SceneEntity = ECS::Null;
	ECS::Registry m_Registry;
	std::unique_ptr<PrefabManager> m_PrefabManager;
	std::unique_ptr<Data::Observer> m_Observer;
	std::unique_ptr<SyncPointSystem> m_SyncPointSystem;
	std::unique_ptr<GrpcStepSystem> m_GrpcStepSystem;

	std::function<void(UUID)> m_OnSceneTransitionCallback;
	std::function<void(Entity)> m_OnEntityDestroyedCallback;

	std::string m_Name;
	bool m_IsEditorScene = false;

	int32_t m_ViewportTop = 0;
	int32_t m_ViewportLeft = 0;
	int32_t m_ViewportRight = 0;
	int32_t m_ViewportBottom = 0;

	EntityMapView::Table m_EntityIDMap; // registry handles: the scene is always this one
	uint64_t m_EntityMapVersion = 0;
	std::unique_ptr<WorldTransformCache> m_WorldTransforms; // never null; changed by const queries
	std::vector<std::function<void()>> m_PostUpdateQueue;

	bool m_IsPlaying = false;
	bool m_ShouldSimulate = false;
	float m_TimeScale = 1.0f; // set by scripts; the step does not read it
	float m_ScriptUpdateTime = 0.0f;     // ms
	float m_ScriptLateUpdateTime = 0.0f; // ms
	float m_PhysicsStepTime = 0.0f;      // ms

	ScriptStorage m_ScriptStorage;

	std::vector<MujocoCacheEntry> m_MujocoInstanceCache; // at most one entry per root entity
	// The storages of the components whose destruction hooks need the entity whole, in the order
	// DestroyEntity removes them: prefab, script, audio, 2D body, body, character controller.
	std::array<ECS::SparseSet*, 6> m_HookedStorages{};
	bool m_UpdateAnimationInEditor = true;
	bool m_UpdateRobotControllersInEditor = true;
};

// Moves the user entities (no MeshTagComponent) found under the generated children of `entity`
// to `newParent`, appended in depth-first order with their local transforms unchanged.
void ReparentNonMeshChildren(Scene& scene, Entity entity, Entity newParent);
// Gives each entity (skipping any an earlier one's "OnCreate" destroyed or stripped of its script)
// a script object of its own from its stored field values and calls its "OnCreate", in order: new
// scripted entities joining a playing scene. Logs an error and starts nothing when the script
// engine runs another scene. (SceneRuntime.cpp)
void StartEntityScripts(Scene& scene, const std::vector<Entity>& entities);
// Destroys every direct child of `entity` that carries a MeshTagComponent, with its subtree.
void DestroyMeshChildren(Scene& scene, Entity entity);

} // namespace Vorna
