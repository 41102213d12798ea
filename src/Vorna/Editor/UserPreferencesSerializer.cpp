#include "Vorna/Editor/UserPreferencesSerializer.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/UserPreferences.h"
#include "Vorna/Utilities/FileSystem.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <fstream>
#include <sstream>

namespace Vorna {

namespace {

// Numbers are written and read as text by us, never through the stream locale, so a user locale
// with digit grouping cannot change the file.
std::string FormatTime(int64_t time)
{
	return fmt::format("{}", time);
}

int64_t ParseTime(const YAML::Node& node)
{
	if (!node)
		return int64_t(std::time(nullptr));
	const std::string text = node.as<std::string>();
	int64_t time = 0;
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), time);
	if (error != std::errc() || end != text.data() + text.size())
		throw YAML::TypedBadConversion<int64_t>(node.Mark());
	return time;
}

std::string OptionalString(const YAML::Node& node)
{
	return node ? node.as<std::string>() : std::string();
}

// Entries read replace entries of the same path; the list ends newest first, entries of the same
// time in the order they came.
template<typename Entry>
void MergeRecent(std::vector<Entry>& list, std::vector<Entry> read)
{
	for (Entry& entry : read)
	{
		std::erase_if(list, [&entry](const Entry& existing) { return existing.FilePath == entry.FilePath; });
		list.push_back(std::move(entry));
	}
	std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.LastOpened > b.LastOpened; });
}

std::vector<RecentProject> ReadRecentProjects(const YAML::Node& node)
{
	std::vector<RecentProject> projects;
	if (!node || !node.IsSequence())
		return projects;
	for (const YAML::Node& entry : node)
		projects.push_back({ entry["Name"].as<std::string>(), OptionalString(entry["Version"]), entry["ProjectPath"].as<std::string>(), ParseTime(entry["LastOpened"]) });
	return projects;
}

std::vector<RecentScene> ReadRecentScenes(const YAML::Node& node)
{
	std::vector<RecentScene> scenes;
	if (!node || !node.IsSequence())
		return scenes;
	for (const YAML::Node& entry : node)
		scenes.push_back({ entry["Name"].as<std::string>(), entry["ScenePath"].as<std::string>(), ParseTime(entry["LastOpened"]) });
	return scenes;
}

std::string EmitPreferences(const UserPreferences& preferences)
{
	YAML::Emitter out;
	out << YAML::BeginMap << YAML::Key << "UserPrefs" << YAML::Value << YAML::BeginMap;
	out << YAML::Key << "ShowWelcomeScreen" << YAML::Value << preferences.ShowWelcomeScreen;
	if (!preferences.StartupProject.empty())
		out << YAML::Key << "StartupProject" << YAML::Value << preferences.StartupProject;

	// Empty lists read better as "[]" on the key's own line.
	out << YAML::Key << "RecentProjects" << YAML::Value;
	if (preferences.RecentProjects.empty())
		out << YAML::Flow;
	out << YAML::BeginSeq;
	for (const RecentProject& project : preferences.RecentProjects)
	{
		out << YAML::BeginMap;
		out << YAML::Key << "Name" << YAML::Value << project.Name;
		out << YAML::Key << "Version" << YAML::Value << project.Version;
		out << YAML::Key << "ProjectPath" << YAML::Value << project.FilePath;
		out << YAML::Key << "LastOpened" << YAML::Value << FormatTime(project.LastOpened);
		out << YAML::EndMap;
	}
	out << YAML::EndSeq;

	out << YAML::Key << "RecentScenes" << YAML::Value;
	if (preferences.RecentScenes.empty())
		out << YAML::Flow;
	out << YAML::BeginSeq;
	for (const RecentScene& scene : preferences.RecentScenes)
	{
		out << YAML::BeginMap;
		out << YAML::Key << "Name" << YAML::Value << scene.Name;
		out << YAML::Key << "ScenePath" << YAML::Value << scene.FilePath;
		out << YAML::Key << "LastOpened" << YAML::Value << FormatTime(scene.LastOpened);
		out << YAML::EndMap;
	}
	out << YAML::EndSeq;
	out << YAML::EndMap << YAML::EndMap;
	if (!out.good())
		return {};
	return std::string(out.c_str()) + "\n";
}

} // namespace

UserPreferencesSerializer::UserPreferencesSerializer(const Ref<UserPreferences>& preferences)
	: m_Preferences(preferences)
{
}

bool UserPreferencesSerializer::Serialize(const std::filesystem::path& file)
{
	m_Preferences->FilePath = file.string();
	const std::string text = EmitPreferences(*m_Preferences);
	if (text.empty() || !FileSystem::WriteBytes(file, text.data(), text.size()))
	{
		VN_CORE_WARN_TAG("UserPreferences", "Could not write the user preferences to {}", file.string());
		return false;
	}
	return true;
}

bool UserPreferencesSerializer::Deserialize(const std::filesystem::path& file)
{
	std::ifstream stream(file);
	if (!stream)
		return false;
	std::stringstream text;
	text << stream.rdbuf();

	UserPreferences& preferences = *m_Preferences;
	try
	{
		const YAML::Node root = YAML::Load(text.str());
		if (!root.IsMap() || !root["UserPrefs"])
			return false;
		const YAML::Node data = root["UserPrefs"];

		// Everything is read before anything changes, so a bad entry leaves the record whole.
		const bool showWelcomeScreen = data["ShowWelcomeScreen"].as<bool>();
		std::string startupProject = OptionalString(data["StartupProject"]);
		std::vector<RecentProject> projects = ReadRecentProjects(data["RecentProjects"]);
		std::vector<RecentScene> scenes = ReadRecentScenes(data["RecentScenes"]);

		preferences.ShowWelcomeScreen = showWelcomeScreen;
		preferences.StartupProject = std::move(startupProject);
		MergeRecent(preferences.RecentProjects, std::move(projects));
		MergeRecent(preferences.RecentScenes, std::move(scenes));
		preferences.FilePath = file.string();
		return true;
	}
	catch (const YAML::Exception& exception)
	{
		VN_CORE_WARN_TAG("UserPreferences", "Ignoring unreadable user preferences {} ({}); using defaults", file.string(), exception.what());
		preferences.FilePath = file.string();
		return false;
	}
}

} // namespace Vorna
