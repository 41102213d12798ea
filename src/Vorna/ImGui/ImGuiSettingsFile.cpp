#include "Vorna/ImGui/ImGuiSettingsFile.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Utilities/AtomicFileWrite.h"
#include "Vorna/Utilities/FileSystem.h"

#include <optional>
#include <string>

namespace Vorna {

namespace {

constexpr const char* LogTag = "ImGui";

} // namespace

std::filesystem::path PrepareImGuiSettingsFile(const std::filesystem::path& persistentStorage, const std::filesystem::path& engineRoot)
{
	const std::filesystem::path folder = persistentStorage / "PindoEditor";
	std::error_code error;
	std::filesystem::create_directories(folder, error);
	if (error)
	{
		VN_CORE_ERROR_TAG(LogTag, "Cannot create the settings folder '{}': {}; window layouts will not be saved", folder.string(), error.message());
		return {};
	}

	const std::filesystem::path settings = folder / "imgui.ini";
	if (std::filesystem::exists(settings, error) || error)
		return settings;

	const std::filesystem::path defaults = engineRoot / "imgui.ini";
	if (std::optional<std::string> text = FileSystem::ReadTextFile(defaults))
	{
		// Written whole or not at all: a half-copied layout would be read as the user's.
		if (std::error_code writeError = WriteFileAtomically(settings, *text))
			VN_CORE_ERROR_TAG(LogTag, "Cannot copy the default window layout to '{}': {}", settings.string(), writeError.message());
	}
	return settings;
}

const char* KeepImGuiSettingsPath(const std::filesystem::path& path)
{
	static const std::string s_Path = path.string();
	return s_Path.empty() ? nullptr : s_Path.c_str();
}

} // namespace Vorna
