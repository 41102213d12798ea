#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Scene/Entity.h"

#include "Vorna/Core/UUID.h"
#include "Vorna/Serialization/AssetPackFile.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_set>

namespace YAML {
class Emitter;
class Node;
}

namespace Vorna {

class FileStreamReader;
class FileStreamWriter;
class Scene;
struct AssetSerializationInfo;
struct SceneLoadProgress;

// Writes a scene as one YAML document, the scene file (".vscene"): the scene's name, its settings
// with the time runners, its prefab instances, every entity in UUID order and its audio settings.
// Every write first brings the scene to its rest pose (animation and motion graphs re-initialised,
// robots at their initial joint positions), so saved text shows the initial pose. The same entity
// form serves prefab files, undo records and the scene's unsaved-changes hash. Main thread.
class SceneSerializer
{
public:
	// The extension of an autosave, appended to the scene file's full name.
	static constexpr const char* AutosaveExtension = ".auto";

	explicit SceneSerializer(const Ref<Scene>& scene);

	// Brings the scene to its rest pose and emits the whole document into `out`; the editor camera
	// is written only when asked for. Needs an active asset manager (identifiers go through the
	// file encoder).
	void SerializeToYAML(YAML::Emitter& out, bool includeEditorCamera);
	// The document as text (SerializeToYAML into a fresh emitter).
	std::string SerializeToString(bool includeEditorCamera);

	// Saves as Serialize(path, ComputeSerializedHash()) would, emitting the document once: the saved
	// hash is that of the written text (see HashSceneText).
	bool Serialize(const std::filesystem::path& path);
	// Writes the document, editor camera included, through a temporary sibling renamed over `path`.
	// For a scene file (any extension but ".auto") it then regenerates the project's policy
	// identifiers and marks the scene saved with `sceneHash`. An autosave (".auto") only writes the
	// file and leaves the scene's saved state alone. False, with the target untouched and the scene
	// still unsaved, when the file cannot be written (logged under "SceneSerializer").
	bool Serialize(const std::filesystem::path& path, uint64_t sceneHash);

	// Writes one entity map at the emitter's position (an element of an open sequence) and closes
	// it. `entity` must be valid (fatal otherwise); `scene` holds the entity's script field values.
	static void SerializeEntity(YAML::Emitter& out, Entity entity, const Ref<Scene>& scene);

	// The autosave path of a scene file: the full path with ".auto" appended.
	static std::filesystem::path GetAutosavePath(const std::filesystem::path& scenePath);

	// --- Reading ---
	// Reading runs on the caller's thread; the editor opens scenes on a background task against a
	// new scene that no other thread touches until the load ends, and follows it through `progress`.

	// Reads the scene file at `path` into the scene. False, with the reason logged ("Failed to
	// deserialize scene ...") and set in `progress` (HasFailed and the error text), when the file is
	// missing or unreadable, holds no "Scene" key, is not valid YAML or holds a record that cannot
	// be read; the caller must then not open the scene. On success the scene is at its rest pose,
	// takes the file's asset handle and, when untitled, the file's name, and `progress` gets
	// IsComplete. Its saved hash is that of the scene as it now writes (ComputeSerializedHash), so
	// it counts as unchanged right after loading, also when the file was in an older form or edited
	// by hand.
	// `progress` may be null.
	bool Deserialize(const std::filesystem::path& path, SceneLoadProgress* progress);
	// Reads a scene document: its name, prefab instances and entities. False, changing nothing,
	// when the document has no "Scene" key. Throws YAML::Exception for text that is not YAML or a
	// record that cannot be read; what was read before stays.
	bool DeserializeFromYAML(const std::string& yaml, SceneLoadProgress* progress);
	// Runtime builds have no scene files: nothing is read, false.
	bool DeserializeRuntime(UUID sceneHandle);
	// Runtime builds have no scene files: nothing is written.
	void SerializeRuntime(UUID sceneHandle);
	// Appends the scene's record (8-byte length, then the document with the editor camera) at the
	// stream's position and fills `info` with its position and length. True.
	bool SerializeToAssetPack(FileStreamWriter& stream, AssetSerializationInfo& info);
	// Reads the scene record at `sceneInfo`'s position into the scene. False for a damaged record or
	// a document without "Scene"; throws YAML::Exception as DeserializeFromYAML.
	bool DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::SceneInfo& sceneInfo);
	// Adds to `prefabs` the prefab handles that the older script field entries ("StoredFields") of
	// the scene file at `path` reference and the asset manager knows. Returns whether `prefabs` is
	// not empty. Throws YAML::Exception for a malformed entry.
	bool DeserializeReferencedPrefabs(const std::filesystem::path& path, std::unordered_set<UUID>& prefabs);

	// Turns a list of entity records (a scene file's "Entities", a prefab file's "Prefab", a paste
	// or an undo record) into entities of `scene`; see SceneEntityReader. `progress` may be null.
	// Throws YAML::Exception when a record cannot be read; the entities read before it stay.
	static void DeserializeEntities(const YAML::Node& entities, Ref<Scene> scene, SceneLoadProgress* progress);
	// Binds the script field entries kept while their class was not loaded (or while their value did
	// not convert) to the entities whose class now is, after the script assemblies are reloaded.
	// Entries that still do not convert stay kept. Main thread.
	static void ResolveOrphanScriptFields(Scene& scene);

private:
	// Writes `text` as Serialize(path, sceneHash) describes.
	bool WriteFile(const std::filesystem::path& path, std::string_view text, uint64_t sceneHash);
	// Re-initialises the graphs and robots and runs the animation and robot passes once at step 0.
	void ApplyRestPose();

	Ref<Scene> m_Scene;
};

} // namespace Vorna
