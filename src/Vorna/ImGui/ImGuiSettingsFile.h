#pragma once

#include <filesystem>

namespace Vorna {

// ImGui's settings file "<storage>/PindoEditor/imgui.ini". The folder is created when missing; on
// the first use a copy of "<engine root>/imgui.ini" (the default layout) becomes the file, and an
// existing file is never replaced. Returns the file's path, or empty (logged) when the folder
// cannot be created: ImGui then runs without a settings file. Main thread.
std::filesystem::path PrepareImGuiSettingsFile(const std::filesystem::path& persistentStorage, const std::filesystem::path& engineRoot);

// The path ImGui keeps a pointer to as io.IniFilename: made from the first call's argument and kept,
// unchanged, until the process ends (later calls return the same characters). Null for an empty
// path. Main thread.
const char* KeepImGuiSettingsPath(const std::filesystem::path& path);

} // namespace Vorna
