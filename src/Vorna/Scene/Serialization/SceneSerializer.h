#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Scene/Entity.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace YAML {
class Emitter;
}

namespace Vorna {

class Scene;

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

	// Saves with the scene's current hash: Serialize(path, ComputeSerializedHash()).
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

private:
	// Re-initialises the graphs and robots and runs the animation and robot passes once at step 0.
	void ApplyRestPose();

	Ref<Scene> m_Scene;
};

} // namespace Vorna
