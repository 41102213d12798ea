#include "Vorna/Policy/PolicyDescriptorGenerator.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Asset/ScriptFileAsset.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Policy/GeneratedEnum.h"
#include "Vorna/Policy/PolicyCommandsEnum.h"
#include "Vorna/Policy/PolicyRegistry.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptBuilder.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptHost.h"
#include "Vorna/SimdjsonBridge/DomParser.h"
#include "Vorna/Utilities/AtomicFileWrite.h"
#include "Vorna/Utilities/FileSystem.h"

#include <fmt/format.h>

#include <algorithm>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

constexpr const char* s_ModelConfigName = "model_config.json";

bool Exists(const fs::path& path)
{
	std::error_code error;
	return !path.empty() && fs::exists(path, error);
}

bool IsInside(const fs::path& root, const fs::path& path)
{
	std::error_code error;
	const fs::path canonical = fs::weakly_canonical(path, error);
	if (error)
		return false;
	const fs::path relative = canonical.lexically_relative(root);
	return !relative.empty() && *relative.begin() != "..";
}

// Beside the network, else beside the robot file, else whatever the user picks.
fs::path FindModelConfig(const fs::path& onnxPath, const fs::path& robotFile)
{
	for (const fs::path& candidate : { onnxPath.parent_path() / s_ModelConfigName, robotFile.parent_path() / s_ModelConfigName })
	{
		if (Exists(candidate))
			return candidate;
	}
	return FileSystem::OpenFileDialog({ { "JSON (*.json)", "json" } });
}

// Every command block's names, in order; the example script lists them all.
std::vector<std::string> ReadAllCommandNames(const fs::path& descriptor)
{
	std::vector<std::string> names;
	const std::optional<std::string> text = FileSystem::ReadTextFile(descriptor);
	if (!text)
		return names;
	SimdjsonBridge::DomParser parser;
	const SimdjsonBridge::DomElement root = parser.Parse(*text);
	root["observation"]["primary"].GetArray().ForEach([&](const SimdjsonBridge::DomElement& element) {
		if (!element.IsObject() || element["type"].GetString() != "command")
			return true;
		element["names"].GetArray().ForEach([&](const SimdjsonBridge::DomElement& name) {
			if (const std::string_view value = name.GetString(); !value.empty())
				names.emplace_back(value);
			return true;
		});
		return true;
	});
	return names;
}

std::string ExampleScriptText(const std::string& className, const std::string& policyName, const std::vector<std::string>& commands, const ModelConfigData& config)
{
	std::string text;
	const auto line = [&](int tabs, std::string_view content) { text += std::string(size_t(tabs), '\t') + std::string(content) + "\n"; };
	line(0, "using System;");
	line(0, "using Vorna;");
	line(0, "");
	line(0, "namespace " + className);
	line(0, "{");
	line(1, "public class " + className + " : Entity");
	line(1, "{");
	line(2, "// Match this to the PolicySlot.Id you see for '" + WithoutLineBreaks(policyName) + "' in the RobotControllerComponent inspector.");
	line(2, "private const uint k_SlotId = 1;");
	line(0, "");
	line(2, "void OnCreate()");
	line(2, "{");
	line(3, "RobotControllerComponent robot = GetComponent<RobotControllerComponent>();");
	line(3, "robot.SetPolicyActive(k_SlotId, true);");
	line(2, "}");
	line(0, "");
	line(2, "void OnUpdate(float ts)");
	line(2, "{");
	line(3, "RobotControllerComponent robot = GetComponent<RobotControllerComponent>();");
	line(0, "");
	line(3, "// --- Policy Commands (1-based ids, declaration order in descriptor) ---");
	if (commands.empty())
	{
		line(3, "robot.SetFloat(k_SlotId, 1u, 0.5f);  // SetVx");
		line(3, "robot.SetFloat(k_SlotId, 2u, 0.0f);  // SetVy");
		line(3, "robot.SetFloat(k_SlotId, 3u, 0.0f);  // SetYawRate");
	}
	for (size_t i = 0; i < commands.size(); ++i)
		line(3, fmt::format("robot.SetFloat(k_SlotId, {}u, {});  // {}", i + 1, commands[i] == "SetVx" ? "0.5f" : "0.0f", WithoutLineBreaks(commands[i])));
	if (!config.JointNames.empty())
	{
		line(0, "");
		line(3, fmt::format("// --- Actuated Joints ({}) ---", config.JointNames.size()));
		for (const std::string& joint : config.JointNames)
		{
			const auto defaultPos = config.DefaultJointPos.find(joint);
			line(3, "// " + WithoutLineBreaks(joint) + (defaultPos != config.DefaultJointPos.end() ? fmt::format("  (default: {:g})", defaultPos->second) : ""));
		}
	}
	line(2, "}");
	line(1, "}");
	line(0, "}");
	return text;
}

// Builds the project's scripts and binds the example class to the entity. Without a script host
// nothing can compile the script yet; the component waits for the user to assign the class.
void BuildAndBindScript(Entity entity, const std::string& className)
{
	ScriptEngine& engine = ScriptEngine::GetMutable();
	ScriptHost* host = engine.GetHost();
	if (!host)
	{
		VN_CORE_WARN_TAG("Policy", "AddPolicyToEntity: no script host is available to build scripts \xE2\x80\x94 script component added but not bound.");
		return;
	}

	const Ref<Project> project = Project::GetActive();
	ScriptBuilder::RegenerateProjectScriptSolution(project->GetConfig().ProjectDirectory);
	if (!ScriptBuilder::BuildScriptAssembly(project, BuildNotify::No, BuildRestore::Restore).Succeeded)
	{
		VN_CORE_WARN("AddPolicyToEntity: C# build failed \xE2\x80\x94 script component added but not bound. Fix build errors and assign manually.");
		return;
	}
	engine.LoadProjectAssembly();
	const std::string fullName = className + "." + className;
	const UUID scriptClass = host->FindClass(fullName);
	if (scriptClass == 0)
		return;
	entity.GetComponent<ScriptComponent>().ScriptID = scriptClass;
	entity.GetScene()->GetScriptStorage().InitializeEntityStorage(scriptClass, entity.GetUUID());
	VN_CORE_INFO("AddPolicyToEntity: bound script class '{}'", fullName);
}

void WriteExampleScript(Entity entity, const std::string& policyName, const fs::path& scriptFile, const fs::path& assetsRoot,
                        const fs::path& descriptor, const fs::path& modelConfig)
{
	const std::string className = policyName + "_Policy";
	// The class name becomes code: a name that is not an identifier would break or alter it.
	if (!IsCSharpIdentifier(className))
	{
		VN_CORE_ERROR_TAG("Policy", "AddPolicyToEntity: '{}' is not a C# identifier; no example script is written.", WithoutLineBreaks(className));
		return;
	}

	const Ref<EditorAssetManager> assets = Project::GetEditorAssetManager();
	const AssetHandle existing = assets ? assets->GetAssetHandleFromFilePath(scriptFile.lexically_relative(assetsRoot)) : AssetHandle(0);
	if (existing != 0 && AssetManager::IsAssetHandleValid(existing))
		VN_CORE_INFO("AddPolicyToEntity: reusing existing script '{}'", scriptFile.string());
	else
	{
		if (assets)
			assets->CreateOrReplaceAsset<ScriptFileAsset>(scriptFile, className.c_str(), className.c_str());
		std::vector<std::string> commands = ReadAllCommandNames(descriptor);
		std::erase_if(commands, [](const std::string& name) {
			if (IsCSharpIdentifier(name))
				return false;
			VN_CORE_ERROR_TAG("Policy", "AddPolicyToEntity: command name '{}' is not a C# identifier; it is left out of the example script.", WithoutLineBreaks(name));
			return true;
		});
		ModelConfigData config;
		if (!PolicyDescriptorGenerator::ParseModelConfig(modelConfig, config))
			config = {};
		if (const std::error_code error = WriteFileAtomically(scriptFile, ExampleScriptText(className, policyName, commands, config)))
			VN_CORE_WARN("AddPolicyToEntity: could not write '{}': {}", scriptFile.string(), error.message());
		else
			VN_CORE_INFO("AddPolicyToEntity: created script '{}'", scriptFile.string());
	}

	if (!entity.HasComponent<ScriptComponent>())
		entity.AddComponent<ScriptComponent>();
	BuildAndBindScript(entity, className);
}

PolicySlot NewSlot(const std::vector<PolicySlot>& slots, const std::string& name, const std::string& descriptorPath)
{
	PolicySlot slot;
	for (const PolicySlot& existing : slots)
		slot.Id = std::max(slot.Id, existing.Id);
	++slot.Id;
	slot.Name = name;
	slot.DescriptorPath = descriptorPath;
	slot.ClampObservationForUnclaimedJoints = true;
	return slot;
}

} // namespace

std::string PolicyDescriptorGenerator::AddPolicyToEntity(Entity entity, const fs::path& onnxPath, UUID, bool allowExampleScript)
{
	const Ref<Project> project = Project::GetActive();
	if (!entity || !project)
		return "No active entity or project.";
	if (!entity.HasComponent<MujocoSceneComponent>())
		return "Entity does not have a MujocoSceneComponent.";
	const Ref<MujocoSceneAsset> robot = AssetManager::GetAsset<MujocoSceneAsset>(entity.GetComponent<MujocoSceneComponent>().MujocoScene);
	if (!robot)
		return "Could not load MuJoCo scene asset.";
	const fs::path robotFile = robot->GetFilePath();

	const fs::path modelConfig = FindModelConfig(onnxPath, robotFile);
	if (!Exists(modelConfig))
		return "Could not find or select model_config.json.";

	std::error_code error;
	const ProjectConfig& projectConfig = project->GetConfig();
	const fs::path assetsRoot = fs::weakly_canonical(projectConfig.ProjectDirectory / projectConfig.AssetDirectory, error);
	if (error || assetsRoot.empty())
		return "Could not resolve Assets directory.";

	PolicyGeneratorInput input;
	input.PolicyId = onnxPath.stem().string();
	input.OnnxPath = onnxPath;
	input.ModelConfigPath = modelConfig;
	input.RobotXmlPath = robotFile;
	// A freshly trained network usually lies outside the project; it is imported into a folder of
	// its own rather than beside itself, where the descriptor could not be addressed from Assets.
	input.DestinationDir = IsInside(assetsRoot, onnxPath) ? onnxPath.parent_path() : assetsRoot / "Policies" / MakePolicyKey(input.PolicyId);
	const PolicyGeneratorResult generated = Generate(input, assetsRoot);
	if (!generated.Success)
		return "Descriptor generation failed: " + generated.Error;
	const std::string relativeDescriptor = generated.RelativeDescriptorPath.generic_string();

	std::string stepError;
	if (!UpsertPolicyRegistry(input.PolicyId, generated.RelativeDescriptorPath, stepError))
		VN_CORE_WARN("AddPolicyToEntity: {}", stepError);
	if (!EmitCommandsEnumFromDescriptor(project, generated.DescriptorPath, stepError))
		VN_CORE_WARN("AddPolicyToEntity: {}", stepError);

	if (!entity.HasComponent<RobotControllerComponent>())
		entity.AddComponent<RobotControllerComponent>();
	std::vector<PolicySlot>& slots = entity.GetComponent<RobotControllerComponent>().Policies;
	const bool firstSlot = slots.empty();
	const bool hasScript = entity.HasComponent<ScriptComponent>();
	if (std::none_of(slots.begin(), slots.end(), [&](const PolicySlot& slot) { return slot.DescriptorPath == relativeDescriptor; }))
		slots.push_back(NewSlot(slots, input.PolicyId, relativeDescriptor));

	if (!allowExampleScript || !firstSlot || hasScript)
	{
		const char* reason = !allowExampleScript ? "caller suppressed example script (e.g. pack-declared script)"
		                     : hasScript         ? "entity already has a ScriptComponent"
		                                         : "not the first policy slot on this entity";
		VN_CORE_INFO("AddPolicyToEntity: PolicySlot '{}' registered. Skipping example script ({}). Use robot.SetPolicyActive({}) from your existing script to drive it.",
		             input.PolicyId, reason, input.PolicyId);
	}
	else
	{
		// Beside the network as the project holds it (the imported copy for an outside network).
		const fs::path scriptFile = fs::weakly_canonical(input.DestinationDir, error) / (input.PolicyId + "_Policy.cs");
		WriteExampleScript(entity, input.PolicyId, scriptFile, assetsRoot, generated.DescriptorPath, modelConfig);
	}
	VN_CORE_INFO("AddPolicyToEntity: completed for policy '{}'", input.PolicyId);
	return {};
}

} // namespace Vorna
