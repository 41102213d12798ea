#include "Vorna/Utilities/FileSystem.h"
#include "Vorna/Policy/PolicyDescriptor.h"

#include "Vorna/Asset/AssetPaths.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Policy/PolicyRegistry.h"
#include "Vorna/Project/Project.h"
#include "Vorna/SimdjsonBridge/DomParser.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <exception>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <utility>

namespace Vorna::Policy {

namespace fs = std::filesystem;
using SimdjsonBridge::DomArray;
using SimdjsonBridge::DomElement;

namespace {

std::optional<double> ReadNumber(const DomElement& element)
{
	const double value = element.GetDouble(std::numeric_limits<double>::quiet_NaN());
	return std::isnan(value) ? std::nullopt : std::optional<double>(value);
}

std::optional<bool> ReadBool(const DomElement& element)
{
	// Only a JSON boolean ignores the default.
	const bool value = element.GetBool(false);
	return value == element.GetBool(true) ? std::optional<bool>(value) : std::nullopt;
}

// A count in the file rounds to the nearest integer, halves away from zero; below 0 is 0 and the
// top is the int32 range.
int32_t ToCount(double value)
{
	const double rounded = std::round(value);
	if (!(rounded > 0.0))
		return 0;
	return rounded >= double(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max() : int32_t(rounded);
}

// Each member's number, or `def` for a member that is not a number; an entry already there is
// overwritten.
void ReadFloatMap(const DomElement& object, float def, std::unordered_map<std::string, float>& map)
{
	object.ForEachField([&](std::string_view name, const DomElement& value) {
		map[std::string(name)] = float(value.GetDouble(def));
		return true;
	});
}

// Each element's text; an element that is not a string adds an empty name.
void AppendStrings(const DomArray& array, std::vector<std::string>& list)
{
	array.ForEach([&](const DomElement& element) {
		list.emplace_back(element.GetString());
		return true;
	});
}

void AppendNonEmptyStrings(const DomArray& array, std::vector<std::string>& list)
{
	array.ForEach([&](const DomElement& element) {
		if (const std::string_view text = element.GetString(); !text.empty())
			list.emplace_back(text);
		return true;
	});
}

void ParseJointsSection(const DomElement& joints, PolicyDescriptor& descriptor)
{
	if (joints.HasField("actuated"))
	{
		descriptor.ActuatedJoints.clear();
		AppendStrings(joints["actuated"].GetArray(), descriptor.ActuatedJoints);
	}
	ReadFloatMap(joints["default_pos"], 0.0f, descriptor.DefaultPos);
	ReadFloatMap(joints["action_scales"], 1.0f, descriptor.ActionScales);
	AppendStrings(joints["freeze_joints"].GetArray(), descriptor.FreezeJoints);
}

// Returns whether the section set "freeze_arms" with a boolean; that choice then stands.
bool ParseBehaviorSection(const DomElement& behavior, PolicyDescriptor& descriptor)
{
	const std::optional<bool> freezeArms = ReadBool(behavior["freeze_arms"]);
	descriptor.FreezeArms = freezeArms.value_or(false);
	if (const std::optional<double> ticks = ReadNumber(behavior["settle_control_ticks"]))
		descriptor.SettleControlTicks = ToCount(*ticks);
	if (const std::optional<double> decimation = ReadNumber(behavior["decimation"]))
		descriptor.Decimation = ToCount(*decimation);
	AppendStrings(behavior["freeze_joints"].GetArray(), descriptor.FreezeJoints);
	return freezeArms.has_value();
}

void ParsePDSection(const DomElement& pd, PolicyDescriptor& descriptor)
{
	// The defaults first: a per-joint value that is not a number takes the default of this file.
	const std::pair<const char*, float*> defaults[] = {
		{ "kp_default", &descriptor.KpDefault },
		{ "kd_default", &descriptor.KdDefault },
		{ "effort_default", &descriptor.EffortDefault },
		{ "armature_default", &descriptor.ArmatureDefault },
	};
	for (const auto& [key, value] : defaults)
		*value = float(pd[key].GetDouble(*value));
	ReadFloatMap(pd["kp"], descriptor.KpDefault, descriptor.Kp);
	ReadFloatMap(pd["kd"], descriptor.KdDefault, descriptor.Kd);
	ReadFloatMap(pd["effort"], descriptor.EffortDefault, descriptor.Effort);
	ReadFloatMap(pd["armature"], descriptor.ArmatureDefault, descriptor.Armature);
}

std::optional<ObsFieldType> ObsFieldTypeFromString(std::string_view text)
{
	static constexpr std::array<std::pair<std::string_view, ObsFieldType>, 7> s_Names = { {
		{ "base_lin_vel_base", ObsFieldType::BaseLinVelBase },
		{ "base_ang_vel_base", ObsFieldType::BaseAngVelBase },
		{ "projected_gravity", ObsFieldType::ProjectedGravity },
		{ "joint_pos_rel", ObsFieldType::JointPosRel },
		{ "joint_vel", ObsFieldType::JointVel },
		{ "last_action", ObsFieldType::LastAction },
		{ "base_pos_z", ObsFieldType::BasePosZ },
	} };
	const auto entry = std::find_if(s_Names.begin(), s_Names.end(), [&](const auto& named) { return named.first == text; });
	return entry != s_Names.end() ? std::optional<ObsFieldType>(entry->second) : std::nullopt;
}

// The field an object element of the layout stands for; none for an unknown or missing type.
std::optional<ObsField> ObsFieldFromObject(const DomElement& object)
{
	const std::string_view type = object["type"].GetString();
	ObsField field;
	if (type == "const")
	{
		field.Type = ObsFieldType::Const;
		field.Value = float(object["value"].GetDouble(0.0));
	}
	else if (type == "command")
	{
		field.Type = ObsFieldType::Command;
		AppendNonEmptyStrings(object["names"].GetArray(), field.Names);
	}
	else if (type == "base_pos_z")
		field.Type = ObsFieldType::BasePosZ;
	else
		return std::nullopt;
	return field;
}

void ParseObservationArray(const DomArray& array, std::vector<ObsField>& fields)
{
	fields.clear();
	array.ForEach([&](const DomElement& element) {
		if (const std::string_view text = element.GetString(); !text.empty())
		{
			if (const std::optional<ObsFieldType> type = ObsFieldTypeFromString(text))
				fields.push_back(ObsField{ *type, {}, 0.0f });
		}
		else if (element.IsObject())
		{
			if (std::optional<ObsField> field = ObsFieldFromObject(element))
				fields.push_back(std::move(*field));
		}
		return true;
	});
}

void ParseAliases(const DomElement& aliases, PolicyDescriptor& descriptor)
{
	aliases.ForEachField([&](std::string_view alias, const DomElement& target) {
		descriptor.Aliases[std::string(alias)] = std::string(target.GetString());
		return true;
	});
}

// The raw text's member `key`, quoted, followed by a colon: the position just after the colon and
// the blanks behind it, for each occurrence in turn from `from`; npos when there is none.
size_t FindMemberValue(std::string_view text, std::string_view quotedKey, size_t from)
{
	for (size_t at = text.find(quotedKey, from); at != std::string_view::npos; at = text.find(quotedKey, at + 1))
	{
		size_t next = text.find_first_not_of(" \t\r\n", at + quotedKey.size());
		if (next == std::string_view::npos || text[next] != ':')
			continue;
		next = text.find_first_not_of(" \t\r\n", next + 1);
		if (next != std::string_view::npos)
			return next;
	}
	return std::string_view::npos;
}

bool AnyMemberValue(std::string_view text, std::string_view quotedKey, bool (*accept)(std::string_view value))
{
	for (size_t at = FindMemberValue(text, quotedKey, 0); at != std::string_view::npos; at = FindMemberValue(text, quotedKey, at))
	{
		if (accept(text.substr(at)))
			return true;
	}
	return false;
}

// The switches may be written where the sections are not read (at the top level, say). The scan
// looks for them as members: "freeze_arms" must have the value true, and a "freeze_joints" that
// is an empty list asks for nothing.
void ScanRawTextForFreezing(std::string_view text, PolicyDescriptor& descriptor)
{
	const auto isTrue = [](std::string_view value) {
		return value.starts_with("true") && (value.size() == 4 || !std::isalnum(static_cast<unsigned char>(value[4])));
	};
	const auto isNonEmptyList = [](std::string_view value) {
		if (!value.starts_with('['))
			return true;
		const size_t next = value.find_first_not_of(" \t\r\n", 1);
		return next != std::string_view::npos && value[next] != ']';
	};
	if (AnyMemberValue(text, "\"freeze_arms\"", isTrue))
	{
		descriptor.FreezeArms = true;
		VN_CORE_INFO("PolicyDescriptor: detected freeze_arms in descriptor (raw scan)");
	}
	else if (AnyMemberValue(text, "\"freeze_joints\"", isNonEmptyList))
	{
		descriptor.FreezeArms = true;
		VN_CORE_INFO("PolicyDescriptor: detected freeze_joints in descriptor (raw scan), enabling arm freeze heuristic as fallback");
	}
}

// The registry's descriptor path for the id; the id itself when the registry has no usable entry.
std::string ResolveThroughRegistry(std::string_view policyId)
{
	const fs::path registryPath = GetPolicyRegistryPath();
	std::error_code error;
	if (registryPath.empty() || !fs::exists(registryPath, error))
		return std::string(policyId);
	try
	{
		const YAML::Node root = YAML::LoadFile(registryPath.string());
		const YAML::Node registry = root.IsMap() ? root["PolicyRegistry"] : YAML::Node();
		const YAML::Node entry = registry.IsMap() ? registry[std::string(policyId)] : YAML::Node();
		const std::string resolved = entry.IsScalar() ? entry.as<std::string>("") : std::string();
		if (resolved.empty())
			return std::string(policyId);
		VN_CORE_INFO("PolicyDescriptor: resolved policy name '{}' -> '{}'", policyId, resolved);
		return resolved;
	}
	catch (const YAML::Exception& exception)
	{
		VN_CORE_ERROR("PolicyDescriptor: failed to parse PolicyRegistry.yaml at '{}': {}", registryPath.string(), exception.what());
		return std::string(policyId);
	}
}

fs::path Normalised(const fs::path& path)
{
	std::error_code error;
	const fs::path absolute = fs::absolute(path, error);
	return (error ? path : absolute).lexically_normal();
}

// Files a descriptor names must stay in the project: a descriptor from elsewhere must not point
// the editor at other places on the machine.
bool IsInsideProjectFolder(const fs::path& path, std::string_view what)
{
	if (AssetPaths::IsInside(Normalised(path), Normalised(Project::GetProjectDirectory())))
		return true;
	VN_CORE_ERROR("PolicyDescriptor: the {} '{}' lies outside the project folder; it is refused", what, Normalised(path).string());
	return false;
}


std::string_view WithoutByteOrderMark(std::string_view text)
{
	return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

// A path the file gives relative to the descriptor's folder; an absolute one stands as it is.
fs::path PathFromFile(const DomElement& value, const fs::path& baseDir)
{
	const std::string_view text = value.GetString();
	return text.empty() ? fs::path() : baseDir / fs::path(text);
}

// Step after the file is read: fills the record from the parsed root. False when a named file
// lies outside the project.
bool FillDescriptor(const DomElement& root, std::string_view rawText, PolicyDescriptor& descriptor)
{
	descriptor.ModelConfigPath = PathFromFile(root["model_config"], descriptor.BaseDir);
	descriptor.ModelPath = PathFromFile(root["models"]["primary"]["path"], descriptor.BaseDir);
	if (!descriptor.ModelConfigPath.empty() && !IsInsideProjectFolder(descriptor.ModelConfigPath, "model configuration"))
		return false;
	if (!descriptor.ModelPath.empty() && !IsInsideProjectFolder(descriptor.ModelPath, "network"))
		return false;

	if (const DomElement joints = root["joints"]; joints.IsObject())
		ParseJointsSection(joints, descriptor);
	bool freezeArmsChosen = false;
	if (const DomElement behavior = root["behavior"]; behavior.IsObject())
		freezeArmsChosen = ParseBehaviorSection(behavior, descriptor);
	if (const DomElement pd = root["pd"]; pd.IsObject())
		ParsePDSection(pd, descriptor);
	if (const DomElement observation = root["observation"]; observation.HasField("primary"))
		ParseObservationArray(observation["primary"].GetArray(), descriptor.Observation);
	ParseAliases(root["aliases"], descriptor);

	if (!freezeArmsChosen && descriptor.FreezeJoints.empty() && !descriptor.FreezeArms)
		ScanRawTextForFreezing(rawText, descriptor);
	return true;
}

} // namespace

bool HasJsonExtension(const fs::path& path)
{
	std::string extension = path.extension().string();
	std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
	return extension == ".json";
}

bool LoadPolicyDescriptor(std::string_view policyId, PolicyDescriptor& descriptor)
{
	if (policyId.empty())
	{
		VN_CORE_ERROR("PolicyDescriptor: empty policy id provided.");
		return false;
	}
	if (!Project::GetActive())
	{
		VN_CORE_ERROR("PolicyDescriptor: no active project to load '{}' from", policyId);
		return false;
	}

	const std::string resolved = HasJsonExtension(fs::path(policyId)) ? std::string(policyId) : ResolveThroughRegistry(policyId);
	if (!HasJsonExtension(fs::path(resolved)))
	{
		VN_CORE_ERROR("PolicyDescriptor: PolicySlot.DescriptorPath expects an asset-relative descriptor .json path, got '{}'", policyId);
		return false;
	}

	const fs::path fullPath = Project::GetActiveAssetDirectory() / fs::path(resolved);
	if (!IsInsideProjectFolder(fullPath, "descriptor"))
		return false;
	descriptor.BaseDir = fullPath.parent_path();

	std::error_code error;
	if (!fs::exists(fullPath, error))
	{
		VN_CORE_ERROR("PolicyDescriptor: descriptor not found at '{}' (requested '{}')", fullPath.string(), policyId);
		return false;
	}
	const std::optional<std::string> text = FileSystem::ReadTextFile(fullPath);
	if (!text)
	{
		VN_CORE_ERROR("PolicyDescriptor: failed to load descriptor '{}'", fullPath.string());
		return false;
	}

	SimdjsonBridge::DomParser parser;
	const DomElement root = parser.Parse(std::string(WithoutByteOrderMark(*text)));
	if (!root.IsObject())
	{
		const std::string_view reason = root.IsValid() ? std::string_view("the text is not a JSON object") : parser.GetLastError();
		VN_CORE_ERROR("PolicyDescriptor: failed to parse '{}': {}", fullPath.string(), reason);
		return false;
	}

	try
	{
		if (!FillDescriptor(root, *text, descriptor))
			return false;
	}
	catch (const std::exception& exception)
	{
		VN_CORE_ERROR("PolicyDescriptor: descriptor parse error: {}", exception.what());
		return false;
	}
	descriptor.Id = std::string(policyId);
	return true;
}

bool LoadModelConfig(const fs::path& path, PolicyDescriptor& descriptor)
{
	std::error_code error;
	if (!fs::exists(path, error))
	{
		VN_CORE_ERROR("PolicyDescriptor: model_config.json not found at '{}'", path.string());
		return false;
	}

	SimdjsonBridge::DomParser parser;
	const DomElement root = parser.ParseFile(path.string());
	if (!root.IsObject())
	{
		const std::string_view reason = root.IsValid() ? std::string_view("the text is not a JSON object") : parser.GetLastError();
		VN_CORE_ERROR("PolicyDescriptor: failed to parse '{}': {}", path.string(), reason);
		return false;
	}

	try
	{
		if (descriptor.ActuatedJoints.empty())
		{
			AppendNonEmptyStrings(root["joint_names"].GetArray(), descriptor.ActuatedJoints);
			if (descriptor.ActuatedJoints.empty())
			{
				VN_CORE_ERROR("PolicyDescriptor: joint_names empty in '{}'", path.string());
				return false;
			}
		}
		ReadFloatMap(root["default_joint_pos"], 0.0f, descriptor.DefaultPos);
		ReadFloatMap(root["action_scales"], 1.0f, descriptor.ActionScales);
	}
	catch (const std::exception& exception)
	{
		VN_CORE_ERROR("PolicyDescriptor: model_config parse error: {}", exception.what());
		return false;
	}
	return true;
}

} // namespace Vorna::Policy
