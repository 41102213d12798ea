#include "Vorna/Editor/EditorApplicationSettings.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Platform/CredentialStore.h"
#include "Vorna/Scene/Serialization/SceneYaml.h"
#include "Vorna/Utilities/AtomicFileWrite.h"
#include "Vorna/Utilities/FileSystem.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <span>
#include <sstream>
#include <variant>

namespace Vorna {

namespace {

using Settings = EditorApplicationSettings;

constexpr const char* RootKey = "EditorApplicationSettings";
constexpr const char* ApiKeyKey = "ApiKey";
constexpr const char* BackendKey = "Backend";
constexpr int32_t MinThumbnailSize = 96;
constexpr int32_t MaxThumbnailSize = 512;

// One file key and the record member it binds. AgentBackend is written as its name and read by
// the back-end rules; the 16-bit port is read as 32 bits and cut to its low 16.
using MemberPointer = std::variant<bool Settings::*, float Settings::*, int32_t Settings::*, uint32_t Settings::*, uint16_t Settings::*,
	std::string Settings::*, AgentBackend Settings::*>;

struct KeyBinding
{
	const char* Key;
	MemberPointer Member;
};

struct SectionBinding
{
	const char* Name;
	// A guarded section is read only when present; a missing one leaves its members as they are.
	bool Guarded;
	std::span<const KeyBinding> Keys;
};

// Keys in the order they are written.
constexpr KeyBinding EditorKeys[] = {
	{ "SimpleUX", &Settings::SimpleUX },
	{ "AdvancedMode", &Settings::AdvancedMode },
	{ "HighlightUnsetMeshes", &Settings::HighlightUnsetMeshes },
	{ "InstantiatePrefabOnCreation", &Settings::InstantiatePrefabOnCreation },
	{ "UiScale", &Settings::UiScale },
	{ "TranslationSnapValue", &Settings::TranslationSnapValue },
	{ "RotationSnapValue", &Settings::RotationSnapValue },
	{ "ScaleSnapValue", &Settings::ScaleSnapValue },
	{ "MujocoForceToolEnabled", &Settings::MujocoForceToolEnabled },
	{ "MujocoForcePerMeter", &Settings::MujocoForcePerMeter },
	{ "MujocoForceToolDragCoefficient", &Settings::MujocoForceToolDragCoefficient },
	{ "MujocoMaxForce", &Settings::MujocoMaxForce },
	{ "MujocoTorquePerMeter", &Settings::MujocoTorquePerMeter },
	{ "MujocoMaxTorque", &Settings::MujocoMaxTorque },
	{ "MujocoDrawForceDebug", &Settings::MujocoDrawForceDebug },
	{ "MujocoRelativeForce", &Settings::MujocoRelativeForce },
	{ "MujocoImpulseStrength", &Settings::MujocoImpulseStrength },
};
constexpr KeyBinding BarKeys[] = {
	{ "SidebarOpen", &Settings::SidebarOpen },
	{ "BottomBarOpen", &Settings::BottomBarOpen },
	{ "RightBarOpen", &Settings::RightBarOpen },
	{ "SidebarWidth", &Settings::SidebarWidth },
	{ "RightPanelWidth", &Settings::RightPanelWidth },
	{ "BottomPanelHeight", &Settings::BottomPanelHeight },
};
constexpr KeyBinding ScriptingKeys[] = {
	{ "ShowHiddenFields", &Settings::ShowHiddenFields },
	{ "DebuggerListenPort", &Settings::DebuggerListenPort },
};
constexpr KeyBinding ContentBrowserKeys[] = {
	{ "ShowAssetTypes", &Settings::ShowAssetTypes },
	{ "ThumbnailSize", &Settings::ThumbnailSize },
};
constexpr KeyBinding TextEditorKeys[] = {
	{ "WordWrap", &Settings::WordWrap },
	{ "ShowWhitespace", &Settings::ShowWhitespace },
	{ "ShowMinimap", &Settings::ShowMinimap },
	{ "TabSize", &Settings::TabSize },
	{ "FontName", &Settings::FontName },
};
constexpr KeyBinding AgentKeys[] = {
	{ BackendKey, &Settings::Backend },
	{ ApiKeyKey, &Settings::ApiKey },
	{ "ApiUrl", &Settings::ApiUrl },
	{ "Model", &Settings::Model },
	{ "HubUrl", &Settings::HubUrl },
	{ "ClaudeExe", &Settings::ClaudeExe },
	{ "ClaudeAppendSystem", &Settings::ClaudeAppendSystem },
	{ "ClaudeTimeoutSeconds", &Settings::ClaudeTimeoutSeconds },
	{ "ClaudeShimPort", &Settings::ClaudeShimPort },
};
constexpr KeyBinding ServiceKeys[] = {
	{ "ContentServerUrl", &Settings::ContentServerUrl },
	{ "DocumentationUrl", &Settings::DocumentationUrl },
	{ "IssueFormUrl", &Settings::IssueFormUrl },
	{ "ProductSiteUrl", &Settings::ProductSiteUrl },
};

constexpr std::array<SectionBinding, 7> Sections = { {
	{ "PindoEditor", false, EditorKeys },
	{ "SimpleUXBarStates", true, BarKeys },
	{ "Scripting", false, ScriptingKeys },
	{ "ContentBrowser", false, ContentBrowserKeys },
	{ "TextEditor", true, TextEditorKeys },
	{ "Agent", true, AgentKeys },
	{ "Services", true, ServiceKeys },
} };

// Values a missing or unreadable key loads as: the record's defaults, except the force tool's
// spring, whose load fallback has always been stronger than a new record's value.
const Settings& LoadFallbacks()
{
	static const Settings s_Fallbacks = [] {
		Settings fallbacks;
		fallbacks.MujocoForcePerMeter = 150.0f;
		return fallbacks;
	}();
	return s_Fallbacks;
}

const char* BackendName(AgentBackend backend)
{
	switch (backend)
	{
		case AgentBackend::DirectApi: return "DirectApi";
		case AgentBackend::LocalClaude: return "LocalClaude";
		case AgentBackend::DevDemo: return "DevDemo";
		default: return "None";
	}
}

AgentBackend BackendFromName(const YAML::Node& node)
{
	const std::string name = SceneYaml::As<std::string>(node, "");
	for (const AgentBackend backend : { AgentBackend::DirectApi, AgentBackend::LocalClaude, AgentBackend::DevDemo })
	{
		if (name == BackendName(backend))
			return backend;
	}
	return AgentBackend::None;
}

// The chat key of a file without a back end chooses it: "demo" is the demonstration back end
// (and no key at all), any other key the chat-completions service.
void DeriveBackendFromKey(Settings& settings)
{
	if (settings.ApiKey == "demo")
	{
		settings.Backend = AgentBackend::DevDemo;
		settings.ApiKey.clear();
	}
	else
		settings.Backend = settings.ApiKey.empty() ? AgentBackend::None : AgentBackend::DirectApi;
}

// Safe on the invalid node that a const lookup of a missing key returns (its type query throws).
bool IsMapNode(const YAML::Node& node)
{
	return node.IsDefined() && node.IsMap();
}

void ReadKey(const YAML::Node& section, const KeyBinding& binding, Settings& settings)
{
	const YAML::Node node = IsMapNode(section) ? section[binding.Key] : YAML::Node();
	std::visit(
		[&](auto member) {
			using Value = std::remove_cvref_t<decltype(settings.*member)>;
			if constexpr (std::is_same_v<Value, AgentBackend>)
				return; // read after the key, by the back-end rules
			else if constexpr (std::is_same_v<Value, uint16_t>)
			{
				const uint32_t wide = SceneYaml::TryAs<uint32_t>(node).value_or(LoadFallbacks().*member);
				settings.*member = uint16_t(wide & 0xFFFFu);
			}
			else
				settings.*member = SceneYaml::TryAs<Value>(node).value_or(LoadFallbacks().*member);
		},
		binding.Member);
}

void ReadAgentSection(const YAML::Node& section, Settings& settings)
{
	const std::string keyBefore = settings.ApiKey;
	for (const KeyBinding& binding : AgentKeys)
		ReadKey(section, binding, settings);
	// A key in the file replaces the stored one (it moves to the store at the next save).
	if (!SceneYaml::TryAs<std::string>(section[ApiKeyKey]))
		settings.ApiKey = keyBefore;

	const YAML::Node backend = section[BackendKey];
	if (backend.IsDefined() && !backend.IsNull())
		settings.Backend = BackendFromName(backend);
	else
		DeriveBackendFromKey(settings);
}

void ReadSection(const YAML::Node& root, const SectionBinding& binding, Settings& settings)
{
	const YAML::Node section = root[binding.Name];
	const bool present = section.IsDefined() && !section.IsNull();
	if (binding.Guarded && !present)
		return;

	if (binding.Keys.data() == AgentKeys)
		ReadAgentSection(section, settings);
	else
	{
		for (const KeyBinding& key : binding.Keys)
			ReadKey(section, key, settings);
	}

	if (binding.Keys.data() == ContentBrowserKeys)
		settings.ThumbnailSize = std::clamp(settings.ThumbnailSize, MinThumbnailSize, MaxThumbnailSize);
	if (binding.Keys.data() == EditorKeys && !(settings.UiScale > 0.0f && std::isfinite(settings.UiScale)))
		settings.UiScale = LoadFallbacks().UiScale; // sizes are divided by the scale
}

// A document that is not ours to read: the root, the settings or one of the sections is not a
// map. Writing the record over it would lose what the user had, so it is kept aside first.
bool IsDamaged(const YAML::Node& document)
{
	if (document.IsNull())
		return false;
	if (!document.IsMap())
		return true;
	const YAML::Node root = document[RootKey];
	if (!root.IsDefined() || root.IsNull())
		return false;
	if (!root.IsMap())
		return true;
	return std::ranges::any_of(Sections, [&root](const SectionBinding& section) {
		const YAML::Node node = root[section.Name];
		return node.IsDefined() && !node.IsNull() && !node.IsMap();
	});
}

void EmitValue(YAML::Emitter& out, const KeyBinding& binding, const Settings& settings)
{
	std::visit(
		[&](auto member) {
			using Value = std::remove_cvref_t<decltype(settings.*member)>;
			if constexpr (std::is_same_v<Value, AgentBackend>)
				out << BackendName(settings.*member);
			else if constexpr (std::is_same_v<Value, uint16_t>)
				SceneYaml::Emit(out, uint32_t(settings.*member));
			else
				SceneYaml::Emit(out, settings.*member);
		},
		binding.Member);
}

bool IsModelledKey(const SectionBinding& section, const std::string& key)
{
	return std::ranges::any_of(section.Keys, [&key](const KeyBinding& binding) { return key == binding.Key; });
}

// The map entries of `map` whose keys `isModelled` rejects, as they were read.
template<typename Predicate>
void EmitUnmodelledEntries(YAML::Emitter& out, const YAML::Node& map, Predicate isModelled)
{
	if (!IsMapNode(map))
		return;
	for (const auto& entry : map)
	{
		if (entry.first.IsScalar() && isModelled(entry.first.Scalar()))
			continue;
		out << YAML::Key << entry.first << YAML::Value << entry.second;
	}
}

struct SerializerState
{
	std::filesystem::path FilePath;
	// The document as last read, so that writing the record back keeps what it does not model.
	YAML::Node Document;
	std::unique_ptr<CredentialStore> KeyStore;
	std::string StoredKey; // what the key store holds, as far as we know
	bool KeepDamagedCopy = false;
	bool ForceFileKeyStore = false;
};

SerializerState& State()
{
	static SerializerState s_State;
	return s_State;
}

std::string EmitDocument(const Settings& settings, const YAML::Node& previous)
{
	const YAML::Node previousRoot = IsMapNode(previous) ? previous[RootKey] : YAML::Node();
	YAML::Emitter out;
	out << YAML::BeginMap << YAML::Key << RootKey << YAML::Value << YAML::BeginMap;
	for (const SectionBinding& section : Sections)
	{
		out << YAML::Key << section.Name << YAML::Value << YAML::BeginMap;
		for (const KeyBinding& key : section.Keys)
		{
			if (std::string_view(key.Key) == ApiKeyKey)
				continue; // the credential store holds it
			out << YAML::Key << key.Key << YAML::Value;
			EmitValue(out, key, settings);
		}
		if (IsMapNode(previousRoot))
			EmitUnmodelledEntries(out, previousRoot[section.Name], [&section](const std::string& key) { return IsModelledKey(section, key); });
		out << YAML::EndMap;
	}
	EmitUnmodelledEntries(out, previousRoot, [](const std::string& key) {
		return std::ranges::any_of(Sections, [&key](const SectionBinding& section) { return key == section.Name; });
	});
	out << YAML::EndMap;
	EmitUnmodelledEntries(out, previous, [](const std::string& key) { return key == RootKey; });
	out << YAML::EndMap;
	return std::string(out.c_str(), out.size());
}

void KeepDamagedFile(const std::filesystem::path& path)
{
	std::filesystem::path copy = path;
	copy += ".bad";
	std::error_code error;
	std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, error);
	if (error)
		VN_CORE_ERROR_TAG("Core", "Could not keep the damaged editor settings as '{}': {}", copy.string(), error.message());
}

void StoreChatKey(SerializerState& state, const std::string& key)
{
	if (!state.KeyStore || key == state.StoredKey)
		return;
	if (state.KeyStore->Write(EditorApplicationSettingsSerializer::ChatKeyAccount, key))
		state.StoredKey = key;
}

} // namespace

EditorApplicationSettings& EditorApplicationSettings::Get()
{
	static EditorApplicationSettings settings;
	return settings;
}

std::filesystem::path EditorApplicationSettingsSerializer::GetDefaultFilePath()
{
	try
	{
		return FileSystem::GetPersistentStoragePath() / "PindoEditor" / "EditorApplicationSettings.yaml";
	}
	catch (const std::exception& exception)
	{
		VN_CORE_ERROR_TAG("Core", "No folder for the editor settings: {}", exception.what());
		return {};
	}
}

void EditorApplicationSettingsSerializer::Init()
{
	Init(GetDefaultFilePath());
}

void EditorApplicationSettingsSerializer::Init(const std::filesystem::path& filePath)
{
	SerializerState& state = State();
	state.FilePath = filePath;
	state.Document = YAML::Node();
	state.KeepDamagedCopy = false;
	state.StoredKey.clear();
	state.KeyStore.reset();
	if (!filePath.empty())
		state.KeyStore = std::make_unique<CredentialStore>("PindoEditor", filePath.parent_path(), state.ForceFileKeyStore);
	LoadSettings();
}

bool EditorApplicationSettingsSerializer::LoadSettings()
{
	SerializerState& state = State();
	if (state.FilePath.empty())
		return false;

	Settings& settings = Settings::Get();
	if (state.KeyStore)
	{
		state.StoredKey = state.KeyStore->Read(ChatKeyAccount);
		settings.ApiKey = state.StoredKey;
	}

	std::error_code error;
	if (!std::filesystem::exists(state.FilePath, error))
		return SaveSettings();

	std::ifstream stream(state.FilePath, std::ios::binary);
	std::stringstream text;
	if (!stream || !(text << stream.rdbuf()))
	{
		// An empty file reads as nothing; only a file that refuses to be read is a failure.
		if (std::filesystem::file_size(state.FilePath, error) != 0 || error)
		{
			VN_CORE_WARN_TAG("Core", "Could not read editor settings '{}'; using the defaults", state.FilePath.string());
			return false;
		}
	}

	YAML::Node document;
	try
	{
		document = YAML::Load(text.str());
	}
	catch (const YAML::Exception& exception)
	{
		VN_CORE_WARN_TAG("Core", "Editor settings '{}' are not valid YAML ({}); using the defaults", state.FilePath.string(), exception.what());
		state.KeepDamagedCopy = true;
		return false;
	}
	if (IsDamaged(document))
	{
		VN_CORE_WARN_TAG("Core", "Editor settings '{}' are not laid out as settings; using the defaults", state.FilePath.string());
		state.KeepDamagedCopy = true;
		return false;
	}

	state.Document = document;
	// An empty file, or one without the settings key, loads nothing; the next save fills it in.
	if (!IsMapNode(document))
		return true;
	const YAML::Node root = document[RootKey];
	if (!root.IsDefined())
		return true;
	const YAML::Node sections = IsMapNode(root) ? root : YAML::Node(YAML::NodeType::Map);
	for (const SectionBinding& section : Sections)
		ReadSection(sections, section, settings);
	return true;
}

bool EditorApplicationSettingsSerializer::SaveSettings()
{
	SerializerState& state = State();
	if (state.FilePath.empty())
		return false;

	const Settings& settings = Settings::Get();
	const std::string text = EmitDocument(settings, state.Document);
	if (state.KeepDamagedCopy)
	{
		KeepDamagedFile(state.FilePath);
		state.KeepDamagedCopy = false;
	}
	StoreChatKey(state, settings.ApiKey);
	if (const std::error_code error = WriteFileAtomically(state.FilePath, text, MissingFolders::Create))
	{
		VN_CORE_ERROR_TAG("Core", "Could not write editor settings '{}': {}", state.FilePath.string(), error.message());
		return false;
	}
	return true;
}

const std::filesystem::path& EditorApplicationSettingsSerializer::GetFilePath()
{
	return State().FilePath;
}

void EditorApplicationSettingsSerializer::ForceFileKeyStore(bool force)
{
	State().ForceFileKeyStore = force;
}

} // namespace Vorna
