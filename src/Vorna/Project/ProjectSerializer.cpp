#include "Vorna/Utilities/FileSystem.h"
#include "Vorna/Project/ProjectSerializer.h"

#include "Vorna/Audio/MiniAudioEngine.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Physics/PhysicsLayerManager.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Serialization/MemoryStreamReader.h"
#include "Vorna/Serialization/MemoryStreamWriter.h"
#include "Vorna/Utilities/AtomicFileWrite.h"
#include "Vorna/Utilities/NumberText.h"
#include "Vorna/Utilities/StringUtils.h"

#include <spdlog/logger.h>
#include <yaml-cpp/yaml.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

constexpr const char* LogTag = "Project";

// A project file entry that cannot be used; the text names the entry.
class ProjectFileError : public std::runtime_error
{
public:
	using std::runtime_error::runtime_error;
};

// Everything a project file holds, read and checked before any of it is applied.
struct ProjectFileContents
{
	ProjectConfig Config;
	std::optional<double> FileStreamingDurationThreshold; // empty: the engine keeps its value
	std::optional<PhysicsSettings> Physics;               // empty: the settings stay as they are
	PhysicsLayerTable Layers;
	std::vector<std::pair<std::string, Log::TagDetails>> Tags;
};

// --- Reading YAML entries ---

// The entry of a map; an undefined node when the node is not a map or has no such key. Unlike the
// library's own lookup result, the undefined node may be asked its kind without throwing.
YAML::Node Entry(const YAML::Node& map, const std::string& key)
{
	if (map.IsMap())
	{
		if (YAML::Node node = map[key])
			return node;
	}
	return YAML::Node(YAML::NodeType::Undefined);
}

std::optional<std::string> OptionalText(const YAML::Node& map, const std::string& key)
{
	const YAML::Node node = Entry(map, key);
	if (!node.IsScalar())
		return std::nullopt;
	return node.Scalar();
}

// `where` names the entry in the error ("Project/Name").
std::string RequireText(const YAML::Node& map, const std::string& key, const std::string& where)
{
	std::optional<std::string> text = OptionalText(map, key);
	if (!text)
		throw ProjectFileError(fmt::format("{} is missing or not text", where));
	return std::move(*text);
}

// Empty when the entry is missing or does not convert.
template<typename T>
std::optional<T> OptionalValue(const YAML::Node& map, const std::string& key)
{
	const YAML::Node node = Entry(map, key);
	if (!node)
		return std::nullopt;
	try
	{
		return node.as<T>();
	}
	catch (const YAML::Exception&)
	{
		return std::nullopt;
	}
}

// An integer entry, which the file holds in unsigned decimal (leading zeros are still decimal).
// Missing: empty. In any other form (a sign, hexadecimal, letters) or beyond the field's range:
// empty, with a line naming the entry, rather than a guess at what was meant.
template<typename T>
std::optional<T> OptionalDecimal(const YAML::Node& map, const std::string& key, std::string_view where)
{
	const YAML::Node node = Entry(map, key);
	if (!node)
		return std::nullopt;
	const std::optional<uint64_t> value = node.IsScalar() ? NumberText::ParseInteger<uint64_t>(node.Scalar()) : std::nullopt;
	if (!value || *value > uint64_t(std::numeric_limits<T>::max()))
	{
		VN_CORE_WARN_TAG(LogTag, "{}/{} '{}' is not an unsigned decimal number of at most {}; it is ignored", where, key, node.IsScalar() ? node.Scalar() : "(not a number)",
			std::numeric_limits<T>::max());
		return std::nullopt;
	}
	return T(*value);
}

// A list entry: empty for a missing or null entry; an entry of another kind is unusable.
std::vector<YAML::Node> OptionalList(const YAML::Node& map, const std::string& key, const std::string& where)
{
	const YAML::Node node = Entry(map, key);
	if (!node || node.IsNull())
		return {};
	if (!node.IsSequence())
		throw ProjectFileError(fmt::format("{} is not a list", where));
	return { node.begin(), node.end() };
}

// --- Project configuration ---

// Folders and files of a project are relative to its folder; a path that is absolute or climbs
// out of it would make the editor read and write files of someone else's choosing.
fs::path InsideProject(const fs::path& path, std::string_view key)
{
	const fs::path normal = path.lexically_normal();
	if (normal.has_root_path() || (!normal.empty() && *normal.begin() == ".."))
		throw ProjectFileError(fmt::format("Project/{} leaves the project folder: {}", key, path.generic_string()));
	return path;
}

fs::path RequirePath(const YAML::Node& project, const std::string& key)
{
	return InsideProject(RequireText(project, key, "Project/" + key), key);
}

void ReadOptionalPath(const YAML::Node& project, const std::string& key, fs::path& field)
{
	if (std::optional<std::string> text = OptionalText(project, key))
		field = InsideProject(*text, key);
}

ProjectConfig ReadConfig(const YAML::Node& project, ProjectConfig config, const fs::path& projectFile)
{
	config.Name = RequireText(project, "Name", "Project/Name");
	config.Version = OptionalText(project, "Version").value_or("");
	config.AssetDirectory = RequirePath(project, "AssetDirectory");
	config.AssetRegistryPath = RequirePath(project, "AssetRegistry");
	config.ProjectFileName = projectFile.filename().string();
	config.ProjectDirectory = projectFile.parent_path();

	if (Entry(project, "AudioCommandsRegistryPath"))
		config.AudioCommandsRegistryPath = RequirePath(project, "AudioCommandsRegistryPath");
	config.StartScene = RequireText(project, "StartScene", "Project/StartScene");
	InsideProject(config.AssetDirectory / config.StartScene, "StartScene"); // relative to the asset folder
	config.MeshPath = RequirePath(project, "MeshPath");
	config.MeshSourcePath = RequirePath(project, "MeshSourcePath");
	config.AnimationPath = fs::path("Assets") / "Animation";
	ReadOptionalPath(project, "AnimationPath", config.AnimationPath);
	ReadOptionalPath(project, "ScriptClientProjectPath", config.ScriptClientProjectPath);
	ReadOptionalPath(project, "ScriptServerProjectPath", config.ScriptServerProjectPath);
	ReadOptionalPath(project, "ScriptModulePath", config.ScriptModulePath);

	const std::string nameAsNamespace = Utils::String::ToValidCSharpNamespace(config.Name);
	config.DefaultNamespace = OptionalText(project, "DefaultNamespace").value_or(nameAsNamespace);
	config.ScriptAssemblyName = OptionalText(project, "ScriptAssemblyName").value_or(nameAsNamespace);
	config.AutomaticallyReloadAssembly = OptionalValue<bool>(project, "AutomaticallyReloadAssembly").value_or(true);
	config.AutoSave = OptionalValue<bool>(project, "AutoSave").value_or(true);
	config.AutoSaveInterval = OptionalDecimal<int32_t>(project, "AutoSaveInterval", "Project").value_or(60);
	return config;
}

// --- Engine-wide state ---

std::optional<double> ReadFileStreamingDurationThreshold(const YAML::Node& project)
{
	const YAML::Node threshold = Entry(Entry(project, "Audio"), "FileStreamingDurationThreshold");
	if (!threshold)
		return std::nullopt;
	try
	{
		return threshold.as<double>();
	}
	catch (const YAML::Exception& exception)
	{
		// Not worth refusing the project for: the user sees it and the engine keeps its value.
		if (const auto& logger = Log::GetEditorAppLogger())
			logger->error(exception.what());
		return std::nullopt;
	}
}

// The settings of a "Physics" map; a key that is missing or does not convert gets its default.
PhysicsSettings ReadPhysicsSettings(const YAML::Node& physics)
{
	PhysicsSettings settings;
	settings.FixedTimestep = OptionalValue<float>(physics, "FixedTimestep").value_or(1.0f / 60.0f);
	settings.Gravity = { 0.0f, -9.81f, 0.0f };
	const YAML::Node gravity = Entry(physics, "Gravity");
	if (gravity.IsSequence() && gravity.size() == 3)
	{
		try
		{
			settings.Gravity = { gravity[0].as<float>(), gravity[1].as<float>(), gravity[2].as<float>() };
		}
		catch (const YAML::Exception&)
		{
		}
	}
	settings.SolverPositionIterations = OptionalDecimal<uint32_t>(physics, "SolverPositionIterations", "Physics").value_or(8);
	settings.SolverVelocityIterations = OptionalDecimal<uint32_t>(physics, "SolverVelocityIterations", "Physics").value_or(2);
	settings.MaxBodies = OptionalDecimal<uint32_t>(physics, "MaxBodies", "Physics").value_or(1000);
	settings.CaptureOnPlay = OptionalValue<bool>(physics, "CaptureOnPlay").value_or(true);
	settings.CaptureMethod = OptionalDecimal<int32_t>(physics, "CaptureMethod", "Physics").value_or(1);
	return settings;
}

// The layers of a "Physics" map, on a table that starts with the Default layer alone. Layers keep
// the id the file stores, so bodies on a layer stay on it after another layer was removed; a layer
// without a usable id (files written before ids were stored) takes the lowest free id, in file
// order, once the others have theirs. Older files name the list "PhysicsLayers". A fresh table
// rather than the cleared live one, so that what the previous project connected to the Default
// layer does not leak into this one.
PhysicsLayerTable ReadPhysicsLayers(const YAML::Node& physics)
{
	const std::string key = Entry(physics, "Layers") ? "Layers" : "PhysicsLayers";
	const std::string where = "Physics/" + key;
	const std::vector<YAML::Node> elements = OptionalList(physics, key, where);

	PhysicsLayerTable table;
	std::vector<std::string> withoutID;
	for (const YAML::Node& element : elements)
	{
		std::string name = RequireText(element, "Name", where + "/Name");
		if (table.GetLayer(name).LayerID != PhysicsLayerTable::NullLayerID)
			continue; // a name already in the table keeps its layer
		const std::optional<uint32_t> layerID = OptionalDecimal<uint32_t>(element, "ID", fmt::format("{}/{}", where, name));
		if (layerID && table.AddLayer(*layerID, name, false) == *layerID)
			continue;
		if (layerID)
			VN_CORE_WARN_TAG(LogTag, "{}/{}/ID {} is 0, {} or more, or another layer's; the layer takes the lowest free id", where, name, *layerID, PhysicsLayerTable::MaxLayers);
		withoutID.push_back(std::move(name));
	}
	for (const std::string& name : withoutID)
	{
		if (table.AddLayer(name, false) == PhysicsLayerTable::NullLayerID)
			throw ProjectFileError(fmt::format("{} holds more than {} layers", where, PhysicsLayerTable::MaxLayers));
	}
	for (const YAML::Node& element : elements)
	{
		const uint32_t layerID = table.GetLayer(RequireText(element, "Name", where + "/Name")).LayerID;
		table.SetCollidesWithSelf(layerID, OptionalValue<bool>(element, "CollidesWithSelf").value_or(true));
		for (const YAML::Node& other : OptionalList(element, "CollidesWith", where + "/CollidesWith"))
			table.SetLayerCollision(layerID, table.GetLayer(RequireText(other, "Name", where + "/CollidesWith/Name")).LayerID, true);
	}
	return table;
}

std::vector<std::pair<std::string, Log::TagDetails>> ReadLogTags(const YAML::Node& project)
{
	const YAML::Node log = Entry(project, "Log");
	if (!log || log.IsNull())
		return {};
	if (!log.IsMap())
		throw ProjectFileError("Project/Log is not a map");

	std::vector<std::pair<std::string, Log::TagDetails>> tags;
	for (const auto& entry : log)
	{
		if (!entry.first.IsScalar())
			throw ProjectFileError("Project/Log holds a tag whose name is not text");
		const std::string tag = entry.first.Scalar();
		const std::optional<bool> enabled = OptionalValue<bool>(entry.second, "Enabled");
		if (!enabled)
			throw ProjectFileError(fmt::format("Project/Log/{}/Enabled is missing or not a boolean", tag));
		const std::string level = RequireText(entry.second, "LevelFilter", fmt::format("Project/Log/{}/LevelFilter", tag));
		tags.emplace_back(tag, Log::TagDetails{ *enabled, Log::LevelFromString(level) });
	}
	return tags;
}

ProjectFileContents ReadProjectFile(const YAML::Node& project, const ProjectConfig& currentConfig, const fs::path& projectFile)
{
	ProjectFileContents contents;
	contents.Config = ReadConfig(project, currentConfig, projectFile);
	contents.FileStreamingDurationThreshold = ReadFileStreamingDurationThreshold(project);
	if (const YAML::Node physics = Entry(project, "Physics"))
	{
		if (!physics.IsMap())
			throw ProjectFileError("Project/Physics is not a map");
		contents.Physics = ReadPhysicsSettings(physics);
		contents.Layers = ReadPhysicsLayers(physics);
	}
	contents.Tags = ReadLogTags(project);
	return contents;
}

void ApplyEngineState(ProjectFileContents& contents)
{
	if (MiniAudioEngine* audioEngine = MiniAudioEngine::Get(); audioEngine && contents.FileStreamingDurationThreshold)
	{
		MiniAudioEngine::UserConfiguration configuration = audioEngine->GetUserConfiguration();
		configuration.FileStreamingDurationThreshold = *contents.FileStreamingDurationThreshold;
		audioEngine->SetUserConfiguration(configuration);
	}
	if (contents.Physics)
		PhysicsSystem::GetSettings() = *contents.Physics;
	PhysicsLayerManager::SetTable(std::move(contents.Layers));
	for (const auto& [tag, details] : contents.Tags)
		Log::SetTagDetails(tag, details);
}

// --- Writing ---

// Integers go out through the number text functions: the emitter's own number output follows the
// process locale, which may group digits.
void EmitPhysics(YAML::Emitter& out, const PhysicsSettings& settings, const PhysicsLayerTable& layers)
{
	out << YAML::Key << "Physics" << YAML::Value << YAML::BeginMap;
	out << YAML::Key << "FixedTimestep" << YAML::Value << settings.FixedTimestep;
	out << YAML::Key << "Gravity" << YAML::Value << YAML::Flow << YAML::BeginSeq << settings.Gravity.x << settings.Gravity.y << settings.Gravity.z << YAML::EndSeq;
	out << YAML::Key << "SolverPositionIterations" << YAML::Value << NumberText::FormatInteger(settings.SolverPositionIterations);
	out << YAML::Key << "SolverVelocityIterations" << YAML::Value << NumberText::FormatInteger(settings.SolverVelocityIterations);
	out << YAML::Key << "MaxBodies" << YAML::Value << NumberText::FormatInteger(settings.MaxBodies);
	out << YAML::Key << "CaptureOnPlay" << YAML::Value << settings.CaptureOnPlay;
	out << YAML::Key << "CaptureMethod" << YAML::Value << NumberText::FormatInteger(settings.CaptureMethod);

	// Every project has the Default layer, so it is never stored.
	if (layers.GetLayers().size() > 1)
	{
		out << YAML::Key << "Layers" << YAML::Value << YAML::BeginSeq;
		for (const PhysicsLayer& layer : layers.GetLayers())
		{
			if (layer.LayerID == 0)
				continue;
			out << YAML::BeginMap;
			out << YAML::Key << "Name" << YAML::Value << layer.Name;
			out << YAML::Key << "ID" << YAML::Value << NumberText::FormatInteger(layer.LayerID);
			out << YAML::Key << "CollidesWithSelf" << YAML::Value << layer.CollidesWithSelf;
			out << YAML::Key << "CollidesWith" << YAML::Value << YAML::BeginSeq;
			for (const PhysicsLayer& other : layers.GetLayerCollisions(layer.LayerID))
				out << YAML::BeginMap << YAML::Key << "Name" << YAML::Value << other.Name << YAML::EndMap;
			out << YAML::EndSeq;
			out << YAML::EndMap;
		}
		out << YAML::EndSeq;
	}
	out << YAML::EndMap;
}

void EmitLogTags(YAML::Emitter& out, const Log::TagTable& tags)
{
	out << YAML::Key << "Log" << YAML::Value << YAML::BeginMap;
	for (const auto& [tag, details] : tags)
	{
		// The entry without a name filters untagged messages; it is the program's, not the project's.
		if (tag.empty())
			continue;
		out << YAML::Key << tag << YAML::Value << YAML::BeginMap;
		out << YAML::Key << "Enabled" << YAML::Value << details.Enabled;
		out << YAML::Key << "LevelFilter" << YAML::Value << Log::LevelToString(details.LevelFilter);
		out << YAML::EndMap;
	}
	out << YAML::EndMap;
}

// The whole project file; empty when the emitter refused the document.
std::string EmitProjectFile(const ProjectConfig& config, double fileStreamingDurationThreshold)
{
	YAML::Emitter out;
	out << YAML::BeginMap << YAML::Key << "Project" << YAML::Value << YAML::BeginMap;
	out << YAML::Key << "Name" << YAML::Value << config.Name;
	out << YAML::Key << "Version" << YAML::Value << config.Version;
	out << YAML::Key << "AssetDirectory" << YAML::Value << config.AssetDirectory.generic_string();
	out << YAML::Key << "AssetRegistry" << YAML::Value << config.AssetRegistryPath.generic_string();
	out << YAML::Key << "AudioCommandsRegistryPath" << YAML::Value << config.AudioCommandsRegistryPath.generic_string();
	out << YAML::Key << "MeshPath" << YAML::Value << config.MeshPath.generic_string();
	out << YAML::Key << "MeshSourcePath" << YAML::Value << config.MeshSourcePath.generic_string();
	out << YAML::Key << "AnimationPath" << YAML::Value << config.AnimationPath.generic_string();
	out << YAML::Key << "ScriptClientProjectPath" << YAML::Value << config.ScriptClientProjectPath.generic_string();
	out << YAML::Key << "ScriptServerProjectPath" << YAML::Value << config.ScriptServerProjectPath.generic_string();
	out << YAML::Key << "ScriptModulePath" << YAML::Value << config.ScriptModulePath.generic_string();
	out << YAML::Key << "DefaultNamespace" << YAML::Value << config.DefaultNamespace;
	out << YAML::Key << "ScriptAssemblyName" << YAML::Value << config.ScriptAssemblyName;
	out << YAML::Key << "StartScene" << YAML::Value << config.StartScene.generic_string();
	out << YAML::Key << "AutomaticallyReloadAssembly" << YAML::Value << config.AutomaticallyReloadAssembly;
	out << YAML::Key << "AutoSave" << YAML::Value << config.AutoSave;
	out << YAML::Key << "AutoSaveInterval" << YAML::Value << NumberText::FormatInteger(config.AutoSaveInterval);

	out << YAML::Key << "Audio" << YAML::Value << YAML::BeginMap;
	out << YAML::Key << "FileStreamingDurationThreshold" << YAML::Value << fileStreamingDurationThreshold;
	out << YAML::EndMap;
	EmitPhysics(out, PhysicsSystem::GetSettings(), PhysicsLayerManager::GetTable());
	EmitLogTags(out, Log::GetTagSettings());
	out << YAML::EndMap << YAML::EndMap;

	if (!out.good())
		return {};
	return std::string(out.c_str()) + "\n";
}

// --- Runtime project file ---

constexpr uint32_t RuntimeFileVersion = 1;
constexpr char RuntimeFileMagic[4] = { 'V', 'D', 'A', 'T' };

// The header of "Project.vdat", written and read byte for byte.
struct RuntimeFileHeader
{
	char Magic[4] = { 'V', 'D', 'A', 'T' };
	uint32_t Version = RuntimeFileVersion;
	uint64_t StartSceneHandle = 0;
	double FileStreamingDurationThreshold = 30.0; // seconds
};
static_assert(sizeof(RuntimeFileHeader) == 24);

// Everything a runtime project file holds, read and checked before any of it is applied.
struct RuntimeFileContents
{
	RuntimeFileHeader Header;
	PhysicsSettings Physics;
	PhysicsLayerTable Layers;
	std::vector<std::pair<std::string, Log::TagDetails>> Tags;
};

// Counts and lengths are checked against the bytes left before anything is allocated or looped
// over: every stored name takes at least its 8-byte length.
bool CountFits(StreamReader& stream, uint64_t count, uint64_t elementSize)
{
	return count <= stream.GetRemainingBytes() / elementSize;
}

bool WriteRuntimeLayers(StreamWriter& stream, const PhysicsLayerTable& table)
{
	std::vector<const PhysicsLayer*> layers;
	for (const PhysicsLayer& layer : table.GetLayers())
	{
		if (layer.LayerID != 0)
			layers.push_back(&layer);
	}
	stream.WriteRaw(uint32_t(layers.size()));
	for (const PhysicsLayer* layer : layers)
		stream.WriteString(layer->Name);
	for (const PhysicsLayer* layer : layers)
	{
		stream.WriteRaw(uint8_t(layer->CollidesWithSelf ? 1 : 0));
		const std::vector<PhysicsLayer> others = table.GetLayerCollisions(layer->LayerID);
		stream.WriteRaw(uint32_t(others.size()));
		for (const PhysicsLayer& other : others)
			stream.WriteString(other.Name);
	}
	return stream.IsStreamGood();
}

bool ReadRuntimeLayers(StreamReader& stream, PhysicsLayerTable& table)
{
	uint32_t count = 0;
	if (!stream.ReadRaw(count) || !CountFits(stream, count, sizeof(uint64_t)))
		return false;
	std::vector<std::string> names(count);
	for (std::string& name : names)
	{
		if (!stream.ReadString(name) || name.empty() || table.GetLayer(name).LayerID != PhysicsLayerTable::NullLayerID)
			return false;
		if (table.AddLayer(name, false) == PhysicsLayerTable::NullLayerID)
			return false;
	}
	for (const std::string& name : names)
	{
		const uint32_t layerID = table.GetLayer(name).LayerID;
		uint8_t collidesWithSelf = 0;
		uint32_t otherCount = 0;
		if (!stream.ReadRaw(collidesWithSelf) || collidesWithSelf > 1 || !stream.ReadRaw(otherCount) || !CountFits(stream, otherCount, sizeof(uint64_t)))
			return false;
		table.SetCollidesWithSelf(layerID, collidesWithSelf == 1);
		for (uint32_t i = 0; i < otherCount; i++)
		{
			std::string other;
			if (!stream.ReadString(other))
				return false;
			const uint32_t otherID = table.GetLayer(other).LayerID;
			if (otherID == PhysicsLayerTable::NullLayerID)
				return false;
			table.SetLayerCollision(layerID, otherID, true);
		}
	}
	return true;
}

bool ReadRuntimeTags(StreamReader& stream, std::vector<std::pair<std::string, Log::TagDetails>>& tags)
{
	uint32_t count = 0;
	if (!stream.ReadRaw(count) || !CountFits(stream, count, sizeof(uint64_t) + 2))
		return false;
	for (uint32_t i = 0; i < count; i++)
	{
		std::string name;
		uint8_t enabled = 0;
		uint8_t level = 0;
		if (!stream.ReadString(name) || !stream.ReadRaw(enabled) || !stream.ReadRaw(level) || enabled > 1 || level > uint8_t(Log::Level::Fatal))
			return false;
		tags.emplace_back(std::move(name), Log::TagDetails{ enabled == 1, Log::Level(level) });
	}
	return true;
}

// The body of the file after the header; false when it ends early or holds impossible values.
bool ReadRuntimeBody(StreamReader& stream, RuntimeFileContents& contents)
{
	PhysicsSettings& physics = contents.Physics;
	if (!stream.ReadRaw(physics.FixedTimestep) || !stream.ReadRaw(physics.Gravity.x) || !stream.ReadRaw(physics.Gravity.y) || !stream.ReadRaw(physics.Gravity.z)
		|| !stream.ReadRaw(physics.SolverPositionIterations) || !stream.ReadRaw(physics.SolverVelocityIterations) || !stream.ReadRaw(physics.MaxBodies))
		return false;
	return ReadRuntimeLayers(stream, contents.Layers) && ReadRuntimeTags(stream, contents.Tags);
}

// The tags of "Project.yaml" beside the runtime file, appended to `tags` so they win. False
// (logged) when the file exists but cannot be read or used.
bool ReadRuntimeTagOverrides(const fs::path& path, std::vector<std::pair<std::string, Log::TagDetails>>& tags)
{
	std::error_code error;
	if (!fs::exists(path, error))
		return !error;
	const std::optional<std::string> text = FileSystem::ReadTextFile(path);
	if (!text)
	{
		VN_CORE_ERROR_TAG(LogTag, "Could not read {}", path.string());
		return false;
	}
	try
	{
		const YAML::Node root = YAML::Load(*text);
		const YAML::Node project = Entry(root, "Project");
		if (!project)
		{
			VN_CORE_ERROR_TAG(LogTag, "{} has no \"Project\" entry", path.string());
			return false;
		}
		for (auto& tag : ReadLogTags(project))
			tags.push_back(std::move(tag));
		return true;
	}
	catch (const std::exception& exception) // ours and the YAML library's
	{
		VN_CORE_ERROR_TAG(LogTag, "Could not read the log tags of {}: {}", path.string(), exception.what());
		return false;
	}
}

// --- Files ---


bool Refuse(std::string* error, std::string reason)
{
	if (error)
		*error = std::move(reason);
	return false;
}

} // namespace

ProjectSerializer::ProjectSerializer(Ref<Project> project) : m_Project(std::move(project))
{
}

bool ProjectSerializer::Serialize(const fs::path& path)
{
	const MiniAudioEngine* audioEngine = MiniAudioEngine::Get();
	const MiniAudioEngine::UserConfiguration audioConfiguration = audioEngine ? audioEngine->GetUserConfiguration() : MiniAudioEngine::UserConfiguration();
	const std::string text = EmitProjectFile(m_Project->GetConfig(), audioConfiguration.FileStreamingDurationThreshold);
	const std::error_code error = text.empty() ? std::make_error_code(std::errc::invalid_argument) : WriteFileAtomically(path, text);
	m_Project->OnSerialized();
	if (error)
	{
		VN_CORE_ERROR_TAG(LogTag, "Could not write the project file {}: {}", path.string(), error.message());
		return false;
	}
	return true;
}

bool ProjectSerializer::SerializeRuntime(const fs::path& path)
{
	const ProjectConfig& config = m_Project->GetConfig();
	const Ref<EditorAssetManager> manager = Project::GetEditorAssetManager();
	const AssetHandle startScene = config.StartScene.empty() || !manager ? AssetHandle(0) : manager->GetAssetHandleFromFilePath(config.StartScene);
	if (startScene == 0)
	{
		VN_CORE_ERROR_TAG(LogTag, "Error building runtime project - no start scene could be found! (StartScene: {})", config.StartScene.generic_string());
		return false;
	}

	RuntimeFileHeader header;
	header.StartSceneHandle = startScene;
	if (const MiniAudioEngine* audioEngine = MiniAudioEngine::Get())
		header.FileStreamingDurationThreshold = audioEngine->GetUserConfiguration().FileStreamingDurationThreshold;
	const PhysicsSettings& physics = PhysicsSystem::GetSettings();
	const PhysicsLayerTable& layers = PhysicsLayerManager::GetTable();
	const Log::TagTable tags = Log::GetTagSettings();

	// Measured first, so the buffer the memory writer fills is exactly the file.
	uint64_t size = sizeof(RuntimeFileHeader) + 28 + 4 + 4;
	for (const PhysicsLayer& layer : layers.GetLayers())
	{
		if (layer.LayerID == 0)
			continue;
		size += 8 + layer.Name.size() + 1 + 4;
		for (const PhysicsLayer& other : layers.GetLayerCollisions(layer.LayerID))
			size += 8 + other.Name.size();
	}
	for (const auto& [tag, details] : tags)
	{
		if (!tag.empty())
			size += 8 + tag.size() + 2;
	}

	Buffer bytes;
	MemoryStreamWriter stream(bytes, size);
	stream.WriteRaw(header);
	stream.WriteRaw(physics.FixedTimestep);
	stream.WriteRaw(physics.Gravity.x);
	stream.WriteRaw(physics.Gravity.y);
	stream.WriteRaw(physics.Gravity.z);
	stream.WriteRaw(physics.SolverPositionIterations);
	stream.WriteRaw(physics.SolverVelocityIterations);
	stream.WriteRaw(physics.MaxBodies);
	WriteRuntimeLayers(stream, layers);
	uint32_t tagCount = 0;
	for (const auto& [tag, details] : tags)
		tagCount += tag.empty() ? 0 : 1;
	stream.WriteRaw(tagCount);
	for (const auto& [tag, details] : tags)
	{
		if (tag.empty())
			continue;
		stream.WriteString(tag);
		stream.WriteRaw(uint8_t(details.Enabled ? 1 : 0));
		stream.WriteRaw(uint8_t(details.LevelFilter));
	}

	std::error_code error = stream.IsStreamGood() && stream.GetStreamPosition() == size ? std::error_code() : std::make_error_code(std::errc::invalid_argument);
	if (!error)
		error = WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.Data), size));
	bytes.Release();
	if (error)
	{
		VN_CORE_ERROR_TAG(LogTag, "Could not write the runtime project file {}: {}", path.string(), error.message());
		return false;
	}
	return true;
}

bool ProjectSerializer::DeserializeRuntime(const fs::path& path)
{
	VN_CORE_TRACE_TAG(LogTag, "Deserializing Project from {}", path.string());
	Buffer bytes = FileSystem::ReadBytes(path);
	if (!bytes.Data && !fs::exists(path))
		return false;

	RuntimeFileContents contents;
	MemoryStreamReader stream(bytes);
	bool read = stream.ReadRaw(contents.Header);
	if (read && std::string_view(contents.Header.Magic, 4) != std::string_view(RuntimeFileMagic, 4))
	{
		VN_CORE_ERROR_TAG(LogTag, "Project file has invalid header ({})", std::string_view(contents.Header.Magic, 4));
		bytes.Release();
		return false;
	}
	if (read && contents.Header.Version != RuntimeFileVersion)
	{
		VN_CORE_ERROR_TAG(LogTag, "Project version {} is not compatible with current version {}", contents.Header.Version, RuntimeFileVersion);
		bytes.Release();
		return false;
	}
	read = read && ReadRuntimeBody(stream, contents);
	bytes.Release();
	if (!read)
	{
		VN_CORE_ERROR_TAG(LogTag, "The runtime project file {} is cut short or damaged; nothing was changed", path.string());
		return false;
	}
	if (!ReadRuntimeTagOverrides(path.parent_path() / "Project.yaml", contents.Tags))
		return false;

	ProjectConfig& config = m_Project->GetConfig();
	config.ProjectDirectory = path.parent_path();
	config.StartSceneHandle = contents.Header.StartSceneHandle;
	if (MiniAudioEngine* audioEngine = MiniAudioEngine::Get())
	{
		MiniAudioEngine::UserConfiguration configuration = audioEngine->GetUserConfiguration();
		configuration.FileStreamingDurationThreshold = contents.Header.FileStreamingDurationThreshold;
		audioEngine->SetUserConfiguration(configuration);
	}
	// The capture settings are not in the file and keep their values.
	PhysicsSettings& physics = PhysicsSystem::GetSettings();
	physics.FixedTimestep = contents.Physics.FixedTimestep;
	physics.Gravity = contents.Physics.Gravity;
	physics.SolverPositionIterations = contents.Physics.SolverPositionIterations;
	physics.SolverVelocityIterations = contents.Physics.SolverVelocityIterations;
	physics.MaxBodies = contents.Physics.MaxBodies;
	PhysicsLayerManager::SetTable(std::move(contents.Layers));
	for (const auto& [tag, details] : contents.Tags)
		Log::SetTagDetails(tag, details);
	return true;
}

bool ProjectSerializer::Deserialize(const fs::path& path)
{
	const std::optional<std::string> text = FileSystem::ReadTextFile(path);
	std::error_code canonicalError;
	const fs::path projectFile = fs::canonical(path, canonicalError);
	if (!text || canonicalError)
	{
		VN_CORE_ERROR_TAG(LogTag, "ProjectSerializer::Deserialize - Failed to open project file: {}", path.string());
		return false;
	}

	YAML::Node root;
	try
	{
		root = YAML::Load(*text);
	}
	catch (const YAML::Exception& exception)
	{
		VN_CORE_ERROR_TAG(LogTag, "ProjectSerializer::Deserialize - Failed to parse YAML in '{}': {}", path.string(), exception.what());
		return false;
	}

	const YAML::Node project = Entry(root, "Project");
	if (!Entry(project, "Name"))
		return false;

	ProjectFileContents contents;
	try
	{
		contents = ReadProjectFile(project, m_Project->GetConfig(), projectFile);
	}
	catch (const std::exception& exception) // ours and the YAML library's
	{
		VN_CORE_ERROR_TAG(LogTag, "ProjectSerializer::Deserialize - Error reading project config from '{}': {}", path.string(), exception.what());
		return false;
	}

	m_Project->GetConfig() = std::move(contents.Config);
	ApplyEngineState(contents);
	m_Project->OnDeserialized();
	return true;
}

bool ProjectSerializer::IsValidProjectFile(const fs::path& path, std::string* error)
{
	const std::optional<std::string> text = FileSystem::ReadTextFile(path);
	if (!text)
		return Refuse(error, "Failed to open file");

	YAML::Node root;
	try
	{
		root = YAML::Load(*text);
	}
	catch (const YAML::Exception& exception)
	{
		return Refuse(error, fmt::format("YAML parse error: {}", exception.what()));
	}

	if (!Entry(Entry(root, "Project"), "Name"))
		return Refuse(error, "Missing required Project/Name node");
	return true;
}

} // namespace Vorna
