// The panel layout file: which panels are open, and what each chose to keep, between runs.
#include "Vorna/Editor/PanelManager.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Utilities/AtomicFileWrite.h"
#include "Vorna/Utilities/FileSystem.h"

#include <yaml-cpp/yaml.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace Vorna {

namespace {

constexpr const char* LogTag = "PanelManager";

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path)
{
	std::ifstream stream(path, std::ios::binary);
	if (!stream)
		return std::nullopt;
	std::ostringstream text;
	text << stream.rdbuf();
	if (stream.bad())
		return std::nullopt;
	return std::move(text).str();
}

// The "Panels" sequence of a layout document; none when the text is not a layout file. yaml-cpp
// throws on malformed text, so the parse is guarded here and nowhere else.
std::optional<YAML::Node> ParsePanelsSequence(const std::string& text)
{
	try
	{
		const YAML::Node root = YAML::Load(text);
		if (!root.IsMap())
			return std::nullopt;
		YAML::Node panels = root["Panels"];
		if (!panels.IsSequence())
			return std::nullopt;
		return panels;
	}
	catch (const YAML::Exception&)
	{
		return std::nullopt;
	}
}

template<typename T>
std::optional<T> ReadScalar(const YAML::Node& element, const char* key)
{
	try
	{
		const YAML::Node node = element[key];
		if (!node.IsDefined() || !node.IsScalar())
			return std::nullopt;
		return node.as<T>();
	}
	catch (const YAML::Exception&)
	{
		return std::nullopt;
	}
}

// Hands the element's "State" map to its panel. A panel that reads a damaged state gets it
// skipped rather than ending the load.
void ApplyPanelState(PanelData& data, const YAML::Node& element)
{
	try
	{
		const YAML::Node state = element["State"];
		if (state.IsDefined())
			data.Panel->DeserializeState(state);
	}
	catch (const YAML::Exception& error)
	{
		VN_CORE_WARN_TAG(LogTag, "The saved state of panel '{}' was skipped: {}", data.ID, error.what());
	}
}

} // namespace

std::filesystem::path PanelManager::GetDefaultLayoutFile() const
{
	try
	{
		return FileSystem::GetPersistentStoragePath() / "PindoEditor" / "EditorLayout.yaml";
	}
	catch (const std::filesystem::filesystem_error& error)
	{
		VN_CORE_WARN_TAG(LogTag, "No folder for the panel layout: {}", error.what());
		return {};
	}
}

std::filesystem::path PanelManager::GetLayoutFile() const
{
	return m_LayoutFileOverride.empty() ? GetDefaultLayoutFile() : m_LayoutFileOverride;
}

void PanelManager::Serialize() const
{
	YAML::Emitter out;
	out << YAML::BeginMap << YAML::Key << "Panels" << YAML::Value << YAML::BeginSeq;
	for (const PanelMap& panels : m_Panels)
	{
		for (const auto& [id, data] : panels)
		{
			out << YAML::BeginMap;
			out << YAML::Key << "ID" << YAML::Value << id;
			out << YAML::Key << "Name" << YAML::Value << data.Name;
			out << YAML::Key << "IsOpen" << YAML::Value << data.IsOpen;
			if (data.Panel)
			{
				out << YAML::Key << "State" << YAML::Value << YAML::BeginMap;
				data.Panel->SerializeState(out);
				out << YAML::EndMap;
			}
			out << YAML::EndMap;
		}
	}
	out << YAML::EndSeq << YAML::EndMap;

	const std::filesystem::path target = GetLayoutFile();
	if (target.empty())
		return;
	if (const std::error_code error = WriteFileAtomically(target, std::string_view(out.c_str(), out.size())))
		VN_CORE_WARN_TAG(LogTag, "Couldn't write the panel layout '{}': {}", target.string(), error.message());
}

void PanelManager::Deserialize()
{
	const std::filesystem::path source = GetLayoutFile();
	std::error_code existsError;
	if (source.empty() || !std::filesystem::exists(source, existsError))
		return;

	const std::optional<std::string> text = ReadWholeFile(source);
	const std::optional<YAML::Node> panels = text ? ParsePanelsSequence(*text) : std::nullopt;
	if (!panels)
	{
		EditorAppLog::Error("Failed to load {} because the file appears to be corrupted!", source.filename().string());
		return;
	}

	// Every element is checked before any flag changes, so a damaged file leaves all as it was.
	for (const YAML::Node& element : *panels)
	{
		if (!element.IsMap())
		{
			EditorAppLog::Error("Failed to load {} because the file appears to be corrupted!", source.filename().string());
			return;
		}
	}

	for (const YAML::Node& element : *panels)
	{
		PanelData* data = GetPanelData(ReadScalar<uint32_t>(element, "ID").value_or(0));
		if (!data)
			continue;
		if (const std::optional<bool> isOpen = ReadScalar<bool>(element, "IsOpen"))
			data->IsOpen = *isOpen;
		if (data->Panel)
			ApplyPanelState(*data, element);
	}
}

} // namespace Vorna
