#include "Vorna/Editor/EditorApplicationSettings.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Utilities/AtomicFileWrite.h"

#include <yaml-cpp/yaml.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace Vorna {

namespace {

constexpr const char* RootKey = "EditorApplicationSettings";
constexpr const char* EditorSection = "PindoEditor";

std::filesystem::path s_FilePath;
// The whole document as last read, so that writing the record back keeps what it does not model.
YAML::Node s_Document;

} // namespace

EditorApplicationSettings& EditorApplicationSettings::Get()
{
	static EditorApplicationSettings settings;
	return settings;
}

void EditorApplicationSettingsSerializer::Init(const std::filesystem::path& filePath)
{
	s_FilePath = filePath;
	s_Document = YAML::Node();
	LoadSettings();
}

bool EditorApplicationSettingsSerializer::LoadSettings()
{
	std::error_code error;
	if (!std::filesystem::exists(s_FilePath, error))
		return SaveSettings();

	std::ifstream stream(s_FilePath, std::ios::binary);
	std::stringstream text;
	text << stream.rdbuf();
	try
	{
		YAML::Node document = YAML::Load(text.str());
		if (!document.IsMap() || !document[RootKey])
			return true;
		EditorApplicationSettings& settings = EditorApplicationSettings::Get();
		const YAML::Node section = document[RootKey][EditorSection];
		const float uiScale = section && section["UiScale"] ? section["UiScale"].as<float>(1.0f) : 1.0f;
		// Sizes are divided by the scale, so only a positive finite one is usable.
		settings.UiScale = uiScale > 0.0f && std::isfinite(uiScale) ? uiScale : 1.0f;
		s_Document = document;
		return true;
	}
	catch (const YAML::Exception& exception)
	{
		VN_CORE_WARN_TAG("Core", "Could not read editor settings '{}': {}", s_FilePath.string(), exception.what());
		return false;
	}
}

bool EditorApplicationSettingsSerializer::SaveSettings()
{
	if (s_FilePath.empty())
		return false;

	YAML::Node document = s_Document.IsMap() ? YAML::Clone(s_Document) : YAML::Node(YAML::NodeType::Map);
	if (!document[RootKey].IsMap())
		document[RootKey] = YAML::Node(YAML::NodeType::Map);
	if (!document[RootKey][EditorSection].IsMap())
		document[RootKey][EditorSection] = YAML::Node(YAML::NodeType::Map);
	document[RootKey][EditorSection]["UiScale"] = EditorApplicationSettings::Get().UiScale;

	YAML::Emitter out;
	out << document;
	if (const std::error_code error = WriteFileAtomically(s_FilePath, std::string_view(out.c_str(), out.size())))
	{
		VN_CORE_ERROR_TAG("Core", "Could not write editor settings '{}': {}", s_FilePath.string(), error.message());
		return false;
	}
	s_Document = document;
	return true;
}

const std::filesystem::path& EditorApplicationSettingsSerializer::GetFilePath()
{
	return s_FilePath;
}

} // namespace Vorna
