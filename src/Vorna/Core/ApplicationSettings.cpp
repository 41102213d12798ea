#include "Vorna/Utilities/FileSystem.h"
#include "Vorna/Core/ApplicationSettings.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Utilities/AtomicFileWrite.h"

#include <yaml-cpp/yaml.h>

#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace Vorna {

namespace {

constexpr const char* RootKey = "Vorna Application Settings";

// The number at the start of the text, after white space and an optional '+'. Parsed without the
// process locale, so "0.5" reads the same everywhere. Nothing when no number starts there or it is
// out of range.
template<typename Number>
std::optional<Number> ParseLeadingNumber(std::string_view text)
{
	while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
		text.remove_prefix(1);
	if (text.size() > 1 && text.front() == '+' && text[1] != '-')
		text.remove_prefix(1);

	Number value{};
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
	if (error != std::errc())
		return std::nullopt;
	return value;
}


} // namespace

ApplicationSettings::ApplicationSettings(std::filesystem::path filePath)
	: m_FilePath(std::move(filePath))
{
	Deserialize();
}

bool ApplicationSettings::Deserialize()
{
	const std::optional<std::string> text = FileSystem::ReadTextFile(m_FilePath);
	if (!text)
		return false;

	// Entries are collected first so that a file found malformed halfway changes nothing.
	std::vector<std::pair<std::string, std::string>> entries;
	try
	{
		const YAML::Node document = YAML::Load(*text);
		if (!document.IsMap() || !document[RootKey])
			return false;

		const YAML::Node root = document[RootKey];
		if (root.IsNull())
			return true; // the root key with no entries
		if (!root.IsMap())
		{
			VN_CORE_WARN_TAG("Core", "Ignored application settings file '{}': \"{}\" holds no map", m_FilePath.string(), RootKey);
			return false;
		}
		for (const auto& entry : root)
		{
			const bool valueIsText = entry.second.IsScalar() || entry.second.IsNull();
			if (!entry.first.IsScalar() || !valueIsText)
			{
				VN_CORE_WARN_TAG("Core", "Ignored application settings file '{}': an entry at line {} is not a key with a text value", m_FilePath.string(), entry.first.Mark().line + 1);
				return false;
			}
			entries.emplace_back(entry.first.Scalar(), entry.second.IsNull() ? std::string() : entry.second.Scalar());
		}
	}
	catch (const YAML::Exception& exception)
	{
		VN_CORE_WARN_TAG("Core", "Ignored application settings file '{}': {}", m_FilePath.string(), exception.what());
		return false;
	}

	for (auto& [key, value] : entries)
		m_Settings.insert_or_assign(std::move(key), std::move(value));
	return true;
}

bool ApplicationSettings::Serialize() const
{
	YAML::Emitter out;
	out << YAML::BeginMap << YAML::Key << RootKey << YAML::Value << YAML::BeginMap;
	for (const auto& [key, value] : m_Settings)
		out << YAML::Key << key << YAML::Value << value;
	out << YAML::EndMap << YAML::EndMap;

	if (const std::error_code error = WriteFileAtomically(m_FilePath, std::string_view(out.c_str(), out.size())))
	{
		VN_CORE_ERROR_TAG("Core", "Could not write application settings file '{}': {}", m_FilePath.string(), error.message());
		return false;
	}
	return true;
}

bool ApplicationSettings::HasKey(std::string_view key) const
{
	return m_Settings.contains(key);
}

std::string ApplicationSettings::Get(std::string_view key, std::string_view defaultValue) const
{
	const auto it = m_Settings.find(key);
	return it != m_Settings.end() ? it->second : std::string(defaultValue);
}

float ApplicationSettings::GetFloat(std::string_view key, float defaultValue) const
{
	const auto it = m_Settings.find(key);
	return it != m_Settings.end() ? ParseLeadingNumber<float>(it->second).value_or(defaultValue) : defaultValue;
}

int ApplicationSettings::GetInt(std::string_view key, int defaultValue) const
{
	const auto it = m_Settings.find(key);
	return it != m_Settings.end() ? ParseLeadingNumber<int>(it->second).value_or(defaultValue) : defaultValue;
}

void ApplicationSettings::Set(std::string_view key, std::string_view value)
{
	m_Settings.insert_or_assign(std::string(key), std::string(value));
}

void ApplicationSettings::SetFloat(std::string_view key, float value)
{
	Set(key, fmt::format("{:.6f}", value));
}

void ApplicationSettings::SetInt(std::string_view key, int value)
{
	Set(key, fmt::format("{}", value));
}

} // namespace Vorna
