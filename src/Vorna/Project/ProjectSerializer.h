#pragma once

#include "Vorna/Core/Ref.h"

#include <filesystem>
#include <string>

namespace Vorna {

class Project;

// Writes and reads the project file (".vproj"): the project's configuration together with the
// engine-wide state a project carries: the physics settings and layers, the audio engine's
// streaming threshold and the log tag table. Made for one read or write. Main thread.
class ProjectSerializer
{
public:
	explicit ProjectSerializer(Ref<Project> project);

	// Writes the project file through a temporary sibling renamed over `path`, then the project's
	// audio command registry (written even when the project file was not). False, logged, when the
	// project file could not be written; an earlier file is then left as it was.
	bool Serialize(const std::filesystem::path& path);
	// Reads the project file into the project and the engine-wide state. The whole file is read and
	// checked before anything changes, so false (logged) leaves the project and the engine as they were.
	bool Deserialize(const std::filesystem::path& path);

	// Writes the runtime project file ("Project.vdat": start scene handle, audio streaming
	// threshold, physics settings and layers, log tags) through a temporary sibling renamed over
	// `path`. False (logged, nothing written) when the start scene has no registered handle or the
	// file could not be written. Needs the editor asset manager.
	bool SerializeRuntime(const std::filesystem::path& path);
	// Reads a runtime project file, then the log tags of a "Project.yaml" beside it, which win.
	// Everything is read and checked first: false (logged unless the file cannot be opened)
	// leaves the project, the physics settings and layers and the log tags as they were.
	bool DeserializeRuntime(const std::filesystem::path& path);

	// True when the file opens, parses as YAML and has a "Project" map with a "Name" entry;
	// otherwise false, with the reason in `error` when it is not null. Changes nothing, logs nothing.
	static bool IsValidProjectFile(const std::filesystem::path& path, std::string* error);

private:
	Ref<Project> m_Project;
};

} // namespace Vorna
