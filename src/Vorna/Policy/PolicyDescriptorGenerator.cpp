#include "Vorna/Policy/PolicyDescriptorGenerator.h"

#include "Vorna/Asset/AssetPaths.h"
#include "Vorna/Core/Log.h"
#include "Vorna/OnnxBridge/Session.h"
#include "Vorna/SimdjsonBridge/DomParser.h"
#include "Vorna/Utilities/AtomicFileWrite.h"

#include <mujoco/mujoco.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <utility>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

// The widths the generated observation layout adds up to: three base 3-vectors, joint positions,
// joint velocities and last action per joint, and three commands.
int64_t ExpectedObservationWidth(size_t jointCount)
{
	return 3 * int64_t(jointCount) + 12;
}

const std::array<const char*, 3> s_Commands = { "SetVx", "SetVy", "SetYawRate" };

// One named actuator of the robot, with the gains it gives its joint; a value counts only when its
// flag is set.
struct ActuatorInfo
{
	std::string JointName;
	float Kp = 0.0f, Kd = 0.0f, Effort = 0.0f;
	bool HasKp = false, HasKd = false, HasEffort = false;
};

bool IsSubPathOf(const fs::path& base, const fs::path& candidate)
{
	std::error_code error;
	const fs::path canonicalBase = fs::weakly_canonical(base, error);
	if (error)
		return false;
	const fs::path canonicalCandidate = fs::weakly_canonical(candidate, error);
	return !error && AssetPaths::IsInside(canonicalCandidate, canonicalBase);
}

std::string RelPathPosix(const fs::path& base, const fs::path& target)
{
	const fs::path relative = target.lexically_relative(base);
	return relative.empty() ? target.generic_string() : relative.generic_string();
}

} // namespace

std::string PolicyDescriptorGenerator::MakePolicyKey(std::string_view id)
{
	std::string key;
	for (const char c : id)
	{
		const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
		if (letterOrDigit)
			key += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
		else
			key += c == '-' ? '-' : '_';
	}
	const size_t first = key.find_first_not_of('_');
	if (first == std::string::npos)
		return "policy";
	return key.substr(first, key.find_last_not_of('_') - first + 1);
}

namespace {

std::string EscapeJsonString(std::string_view text)
{
	std::string escaped;
	for (const char c : text)
	{
		switch (c)
		{
			case '\\': escaped += "\\\\"; break;
			case '"': escaped += "\\\""; break;
			case '\b': escaped += "\\b"; break;
			case '\f': escaped += "\\f"; break;
			case '\n': escaped += "\\n"; break;
			case '\r': escaped += "\\r"; break;
			case '\t': escaped += "\\t"; break;
			default:
				if (static_cast<unsigned char>(c) < 0x20)
					escaped += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
				else
					escaped += c;
		}
	}
	return escaped;
}

std::string Quoted(std::string_view text)
{
	return "\"" + EscapeJsonString(text) + "\"";
}

// Six significant digits in the shorter of fixed and exponent form: 20, 0.5, 1e-05.
std::string FloatText(float value)
{
	return fmt::format("{:g}", value);
}

// An object of the map's entries in the order of `names`; names without an entry, and repeats of
// a name already written, are left out.
std::string JsonFloatMap(const std::string& indent, const std::map<std::string, float>& map, const std::vector<std::string>& names)
{
	std::vector<std::string> members;
	std::set<std::string_view> written;
	for (const std::string& name : names)
	{
		const auto entry = map.find(name);
		if (entry != map.end() && written.insert(name).second)
			members.push_back(fmt::format("{}  {}: {}", indent, Quoted(name), FloatText(entry->second)));
	}
	if (members.empty())
		return "{}";
	return "{\n" + fmt::format("{}", fmt::join(members, ",\n")) + "\n" + indent + "}";
}

std::string JsonStringList(const std::string& indent, const std::vector<std::string>& items)
{
	if (items.empty())
		return "[]";
	std::vector<std::string> lines;
	for (const std::string& item : items)
		lines.push_back(indent + "  " + Quoted(item));
	return "[\n" + fmt::format("{}", fmt::join(lines, ",\n")) + "\n" + indent + "]";
}

struct SpecDeleter { void operator()(mjSpec* spec) const { mj_deleteSpec(spec); } };
struct ModelDeleter { void operator()(mjModel* model) const { mj_deleteModel(model); } };

// A joint's name when the actuator drives a named joint, else the actuator's own name.
std::string DrivenJointName(const mjModel& model, int actuator, const char* actuatorName)
{
	const int type = model.actuator_trntype[actuator];
	if (type == mjTRN_JOINT || type == mjTRN_JOINTINPARENT)
	{
		const char* joint = mj_id2name(&model, mjOBJ_JOINT, model.actuator_trnid[2 * actuator]);
		if (joint && *joint)
			return joint;
	}
	return actuatorName;
}

ActuatorInfo ReadActuator(const mjModel& model, int actuator, const char* name)
{
	ActuatorInfo info;
	info.JointName = DrivenJointName(model, actuator, name);
	const mjtNum gain = model.actuator_gainprm[mjNGAIN * actuator];
	const mjtNum* bias = model.actuator_biasprm + mjNBIAS * actuator;
	// A position servo pulls toward its control with stiffness kp: force = kp * ctrl - kp * q, so
	// its bias holds -kp beside the gain. Any other gain (a motor's 1, a velocity servo's kv) is no
	// stiffness and must not become one.
	if (gain != 0.0 && bias[1] == -gain)
	{
		info.Kp = float(gain);
		info.HasKp = true;
	}
	else
		VN_CORE_WARN("PolicyDescriptorGenerator: actuator '{}' is not a position actuator; joint '{}' keeps kp_default", name, info.JointName);
	if (bias[2] != 0.0)
	{
		info.Kd = float(std::abs(bias[2]));
		info.HasKd = true;
	}
	if (model.actuator_forcelimited[actuator])
	{
		const mjtNum* range = model.actuator_forcerange + 2 * actuator;
		info.Effort = float(std::max(std::abs(range[0]), std::abs(range[1])));
		info.HasEffort = true;
	}
	return info;
}

std::vector<ActuatorInfo> ParseActuatorsFromXml(const fs::path& mjcf)
{
	std::array<char, 1024> error{};
	std::unique_ptr<mjSpec, SpecDeleter> spec(mj_parseXML(mjcf.c_str(), nullptr, error.data(), int(error.size())));
	if (!spec)
	{
		VN_CORE_ERROR("PolicyDescriptorGenerator: failed to parse MuJoCo XML '{}': {}", mjcf.string(), error.data());
		return {};
	}
	std::unique_ptr<mjModel, ModelDeleter> model(mj_compile(spec.get(), nullptr));
	if (!model)
	{
		VN_CORE_ERROR("PolicyDescriptorGenerator: failed to compile MuJoCo model from '{}'", mjcf.string());
		return {};
	}

	std::vector<ActuatorInfo> actuators;
	for (int actuator = 0; actuator < model->nu; ++actuator)
	{
		const char* name = mj_id2name(model.get(), mjOBJ_ACTUATOR, actuator);
		if (name && *name)
			actuators.push_back(ReadActuator(*model, actuator, name));
	}
	return actuators;
}

// The second dimension of the first input and output; -1 when unknown (no such tensor, fewer
// than two dimensions, or a dynamic one).
std::pair<int64_t, int64_t> GetOnnxModelDims(const fs::path& onnx)
{
	OnnxBridge::Session session;
	const OnnxBridge::SessionConfig config{ .IntraOpThreads = 1, .Deterministic = false, .UseCuda = false, .CudaDeviceId = 0 };
	if (!session.Load(onnx, config))
	{
		VN_CORE_ERROR("PolicyDescriptorGenerator: ONNX probe failed for '{}'", onnx.string());
		return { -1, -1 };
	}
	const auto width = [](const OnnxBridge::TensorInfo& info) { return info.Shape.size() >= 2 && info.Shape[1] > 0 ? info.Shape[1] : int64_t(-1); };
	const int64_t input = session.GetInputCount() >= 1 ? width(session.GetInputInfo(0)) : -1;
	const int64_t output = session.GetOutputCount() >= 1 ? width(session.GetOutputInfo(0)) : -1;
	return { input, output };
}

void ReadFloatMap(const SimdjsonBridge::DomElement& object, std::map<std::string, float>& map)
{
	object.ForEachField([&](std::string_view name, const SimdjsonBridge::DomElement& value) {
		map[std::string(name)] = float(value.GetDouble(0.0));
		return true;
	});
}

// The joint-keyed values the descriptor carries, after merging robot file and configuration.
struct JointTables
{
	std::vector<std::string> Joints;
	std::map<std::string, float> DefaultPos, ActionScales, Kp, Kd, Effort, Armature;
};

JointTables MergeJointTables(const std::vector<ActuatorInfo>& actuators, ModelConfigData config)
{
	JointTables tables;
	for (const ActuatorInfo& actuator : actuators)
	{
		tables.Joints.push_back(actuator.JointName);
		if (actuator.HasKp)
			tables.Kp[actuator.JointName] = actuator.Kp;
		if (actuator.HasKd)
			tables.Kd[actuator.JointName] = actuator.Kd;
		if (actuator.HasEffort)
			tables.Effort[actuator.JointName] = actuator.Effort;
	}
	if (!config.JointNames.empty())
		tables.Joints = std::move(config.JointNames);
	tables.DefaultPos = std::move(config.DefaultJointPos);
	tables.ActionScales = std::move(config.ActionScales);
	for (const auto& [joint, value] : config.Kp)
		tables.Kp[joint] = value;
	for (const auto& [joint, value] : config.Kd)
		tables.Kd[joint] = value;
	for (const auto& [joint, value] : config.Effort)
		tables.Effort[joint] = value;
	tables.Armature = std::move(config.Armature);
	return tables;
}

// Whether the network's widths fit the joint count and the generated observation layout; the
// mismatches are warned about and generation goes on.
bool ObservationFitsNetwork(const fs::path& network, size_t jointCount)
{
	const auto [input, output] = GetOnnxModelDims(network);
	if (output >= 1 && output != int64_t(jointCount))
		VN_CORE_WARN("PolicyDescriptorGenerator: ONNX output dim ({}) != joint count ({})", output, jointCount);
	const int64_t expected = ExpectedObservationWidth(jointCount);
	if (input > 0 && input == expected)
		return true;
	if (input <= 0)
		VN_CORE_WARN("PolicyDescriptorGenerator: could not read ONNX input dims. Observation spec will be omitted.");
	else
		VN_CORE_WARN("PolicyDescriptorGenerator: ONNX input dim ({}) != expected ({}). Observation spec omitted.", input, expected);
	return false;
}

std::string ObservationSection()
{
	std::string text = "  \"observation\": {\n    \"primary\": [\n";
	for (const char* term : { "base_lin_vel_base", "base_ang_vel_base", "projected_gravity", "joint_pos_rel", "joint_vel", "last_action" })
		text += fmt::format("      \"{}\",\n", term);
	text += "      {\n        \"type\": \"command\",\n        \"names\": [\n";
	for (size_t i = 0; i < s_Commands.size(); ++i)
		text += fmt::format("          \"{}\"{}\n", s_Commands[i], i + 1 < s_Commands.size() ? "," : "");
	text += "        ]\n      }\n    ]\n  },\n";
	return text;
}

std::string PDSection(const JointTables& tables)
{
	const std::pair<const char*, const std::map<std::string, float>*> gains[] = {
		{ "kp", &tables.Kp }, { "kd", &tables.Kd }, { "effort", &tables.Effort }, { "armature", &tables.Armature }
	};
	std::vector<std::string> members;
	for (const auto& [key, map] : gains)
	{
		if (!map->empty())
			members.push_back(fmt::format("    \"{}\": {}", key, JsonFloatMap("    ", *map, tables.Joints)));
	}
	if (members.empty())
		return {};
	return ",\n  \"pd\": {\n" + fmt::format("{}", fmt::join(members, ",\n")) + "\n  }";
}

std::string DescriptorText(const std::string& policyId, const std::string& networkPath, const std::string& configPath, bool withObservation, const JointTables& tables)
{
	std::string text = "{\n";
	text += "  \"schema\": \"pindo_policy_descriptor\",\n";
	text += fmt::format("  \"id\": {},\n", Quoted(policyId));
	text += fmt::format("  \"models\": {{\n    \"primary\": {{\n      \"path\": {}\n    }}\n  }},\n", Quoted(networkPath));
	text += fmt::format("  \"model_config\": {},\n", Quoted(configPath));
	if (withObservation)
		text += ObservationSection();
	text += "  \"joints\": {\n";
	text += fmt::format("    \"actuated\": {},\n", JsonStringList("    ", tables.Joints));
	text += fmt::format("    \"default_pos\": {},\n", JsonFloatMap("    ", tables.DefaultPos, tables.Joints));
	text += fmt::format("    \"action_scales\": {}\n", JsonFloatMap("    ", tables.ActionScales, tables.Joints));
	text += "  }";
	text += PDSection(tables);
	text += "\n}\n";
	return text;
}

// Copies a network from outside the Assets folder into the destination, with the external weights
// file beside it when there is one. The copy's path, or empty when it cannot be made.
fs::path ImportNetwork(const fs::path& network, const fs::path& destination)
{
	const fs::path copy = destination / network.filename();
	std::error_code error;
	fs::copy_file(network, copy, fs::copy_options::overwrite_existing, error);
	if (error)
		return {};
	fs::path weights = network;
	weights += ".data";
	if (fs::exists(weights, error))
	{
		fs::path weightsCopy = copy;
		weightsCopy += ".data";
		fs::copy_file(weights, weightsCopy, fs::copy_options::overwrite_existing, error);
		if (error)
			VN_CORE_WARN("PolicyDescriptorGenerator: failed to copy .data file: {}", error.message());
	}
	const fs::path canonical = fs::weakly_canonical(copy, error);
	return error ? copy : canonical;
}

fs::path ImportModelConfig(const fs::path& given, const fs::path& destination, const fs::path& assetsRoot)
{
	std::error_code error;
	fs::path config = fs::weakly_canonical(given, error);
	if (error)
		config = given;
	if (IsSubPathOf(assetsRoot, config))
		return config;
	const fs::path copy = destination / config.filename();
	fs::copy_file(config, copy, fs::copy_options::overwrite_existing, error);
	if (error)
	{
		VN_CORE_WARN("PolicyDescriptorGenerator: failed to copy model_config: {}", error.message());
		return config;
	}
	const fs::path canonical = fs::weakly_canonical(copy, error);
	return error ? copy : canonical;
}

} // namespace

bool PolicyDescriptorGenerator::ParseModelConfig(const fs::path& file, ModelConfigData& out)
{
	SimdjsonBridge::DomParser parser;
	const SimdjsonBridge::DomElement root = parser.ParseFile(file.string());
	if (!root.IsValid())
	{
		VN_CORE_ERROR("PolicyDescriptorGenerator: failed to load model_config '{}'", file.string());
		return false;
	}
	root["joint_names"].GetArray().ForEach([&](const SimdjsonBridge::DomElement& element) {
		if (const std::string_view name = element.GetString(); !name.empty())
			out.JointNames.emplace_back(name);
		return true;
	});
	ReadFloatMap(root["default_joint_pos"], out.DefaultJointPos);
	ReadFloatMap(root["action_scales"], out.ActionScales);
	ReadFloatMap(root["kp"], out.Kp);
	ReadFloatMap(root["kd"], out.Kd);
	ReadFloatMap(root["effort"], out.Effort);
	ReadFloatMap(root["armature"], out.Armature);
	return true;
}

PolicyGeneratorResult PolicyDescriptorGenerator::Generate(const PolicyGeneratorInput& input, const fs::path& assetsRoot)
{
	PolicyGeneratorResult result;
	const auto fail = [&](const char* error) {
		result.Error = error;
		return result;
	};
	std::error_code error;

	const fs::path destination = input.DestinationDir.empty() ? fs::path() : fs::weakly_canonical(input.DestinationDir, error);
	if (error || destination.empty())
		return fail("Could not resolve destination path.");
	fs::create_directories(destination, error);
	if (error)
		return fail("Failed to create destination folder.");

	fs::path network = fs::weakly_canonical(input.OnnxPath, error);
	if (error)
		return fail("Failed to resolve ONNX path.");
	if (!IsSubPathOf(assetsRoot, network))
	{
		network = ImportNetwork(network, destination);
		if (network.empty())
			return fail("Failed to import ONNX file into destination folder.");
	}
	const fs::path config = ImportModelConfig(input.ModelConfigPath, destination, assetsRoot);

	const fs::path robot = input.RobotXmlPath.empty() ? fs::path() : fs::weakly_canonical(input.RobotXmlPath, error);
	if (error || robot.empty())
		return fail("Failed to resolve Robot.xml path.");
	const std::vector<ActuatorInfo> actuators = ParseActuatorsFromXml(robot);
	if (actuators.empty())
		return fail("No actuators found in the robot XML.");

	ModelConfigData configData;
	if (!ParseModelConfig(input.ModelConfigPath, configData))
		return fail("Failed to parse model_config.json.");
	const JointTables tables = MergeJointTables(actuators, std::move(configData));
	const bool withObservation = ObservationFitsNetwork(network, tables.Joints.size());

	const fs::path file = destination / ("policy_descriptor." + MakePolicyKey(input.PolicyId) + ".json");
	const std::string text = DescriptorText(input.PolicyId, RelPathPosix(destination, network), RelPathPosix(destination, config), withObservation, tables);
	if (WriteFileAtomically(file, text, MissingFolders::Fail))
		return fail("Failed to write descriptor file.");

	result.DescriptorPath = file;
	if (!IsSubPathOf(assetsRoot, file))
		return fail("Generated descriptor but failed to compute asset-relative path.");
	result.RelativeDescriptorPath = file.lexically_relative(fs::weakly_canonical(assetsRoot, error));
	if (error || result.RelativeDescriptorPath.empty())
		return fail("Generated descriptor but failed to compute asset-relative path.");
	result.Success = true;
	VN_CORE_INFO("PolicyDescriptorGenerator: wrote '{}'", file.string());
	return result;
}

} // namespace Vorna
