#pragma once

#include <filesystem>

namespace Vorna {

// The editor-wide, per-user settings record ("EditorApplicationSettings.yaml"). Only the value the
// application itself reads is modelled so far; the editor adds its own fields with the editor.
// Main thread.
struct EditorApplicationSettings
{
	float UiScale = 1.0f; // additional scaling factor of the main window

	// The one record, created with the defaults on first use.
	static EditorApplicationSettings& Get();
};

// Binds the settings record to its file. Sections and keys of the file that the record does not
// model are kept as they were when the file is written back. Main thread.
class EditorApplicationSettingsSerializer
{
public:
	// Sets the file path and loads the file (see LoadSettings).
	static void Init(const std::filesystem::path& filePath);
	// Reads the file into the record; a missing file is written with the current values. A file
	// that cannot be parsed is logged and leaves the record as it was. Returns false on either failure.
	static bool LoadSettings();
	// Writes the record to the file, replacing it whole through a temporary sibling. Returns false
	// (logged) when it cannot be written, and false without a message before Init.
	static bool SaveSettings();
	// Empty before Init.
	static const std::filesystem::path& GetFilePath();
};

} // namespace Vorna
