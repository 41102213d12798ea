#include "Vorna/Policy/PolicyCommandsEnum.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Policy/GeneratedEnum.h"
#include "Vorna/Project/Project.h"
#include "Vorna/SimdjsonBridge/DomParser.h"
#include "Vorna/Utilities/FileSystem.h"

#include <fmt/format.h>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view s_DescriptorPrefix = "policy_descriptor.";

struct DescriptorCommands
{
	std::string PolicyName;
	std::vector<std::string> Commands;
};

// The names of the first command block that has "names"; a command block without them is passed by.
std::vector<std::string> ReadFirstCommandNames(const SimdjsonBridge::DomElement& root)
{
	std::vector<std::string> names;
	bool found = false;
	root["observation"]["primary"].GetArray().ForEach([&](const SimdjsonBridge::DomElement& element) {
		if (!element.IsObject() || element["type"].GetString() != "command" || !element.HasField("names"))
			return true;
		element["names"].GetArray().ForEach([&](const SimdjsonBridge::DomElement& name) {
			if (const std::string_view text = name.GetString(); !text.empty())
				names.emplace_back(text);
			return true;
		});
		found = true;
		return false;
	});
	return found ? names : std::vector<std::string>();
}

DescriptorCommands ReadDescriptorCommands(const fs::path& descriptorPath)
{
	DescriptorCommands result;
	if (const std::optional<std::string> text = FileSystem::ReadTextFile(descriptorPath))
	{
		SimdjsonBridge::DomParser parser;
		const SimdjsonBridge::DomElement root = parser.Parse(*text);
		if (root.IsObject())
		{
			result.PolicyName = std::string(root["id"].GetString());
			result.Commands = ReadFirstCommandNames(root);
		}
	}
	if (result.PolicyName.empty())
	{
		result.PolicyName = descriptorPath.stem().string();
		if (result.PolicyName.size() > s_DescriptorPrefix.size() && result.PolicyName.starts_with(s_DescriptorPrefix))
			result.PolicyName.erase(0, s_DescriptorPrefix.size());
	}
	return result;
}

// Commands that can stand as enumeration members, in order; the rest are logged by name.
std::vector<GeneratedEnumMember> CommandMembers(const std::vector<std::string>& commands)
{
	std::vector<GeneratedEnumMember> members;
	for (size_t i = 0; i < commands.size(); ++i)
	{
		if (IsCSharpIdentifier(commands[i]))
			members.emplace_back(commands[i], uint32_t(i + 1));
		else
			VN_CORE_ERROR_TAG("Policy", "WritePolicyCommandsEnum: command name '{}' is not a C# identifier; it is left out of the generated enumeration.", WithoutLineBreaks(commands[i]));
	}
	return members;
}

// The engine ships some command enumerations itself; a project copy would define the type twice.
bool RemoveIfEngineProvides(const std::string& enumName, const fs::path& target)
{
	const fs::path canonicalDir = ResolveScriptCoreGeneratedDir();
	std::error_code error;
	if (canonicalDir.empty() || !fs::exists(canonicalDir / (enumName + ".cs"), error))
		return false;
	if (fs::remove(target, error))
		VN_CORE_INFO("PolicyDescriptorGenerator: removed stale '{}' (engine provides canonical type)", target.string());
	return true;
}

} // namespace

bool EmitCommandsEnumFromDescriptor(const Ref<Project>& project, const fs::path& descriptorPath, std::string& error)
{
	error.clear();
	if (!project)
	{
		error = "EmitCommandsEnumFromDescriptor: project is null.";
		return false;
	}
	std::error_code existsError;
	if (descriptorPath.empty() || !fs::exists(descriptorPath, existsError))
	{
		error = "Descriptor not found: " + descriptorPath.string();
		return false;
	}

	const DescriptorCommands descriptor = ReadDescriptorCommands(descriptorPath);
	if (descriptor.Commands.empty())
	{
		error = fmt::format("descriptor '{}' has no observation.primary entry with type='command' \xE2\x80\x94 cannot generate {}Commands.cs. Add the command-name "
		                    "block to the descriptor, or point the scene's PolicySlot.DescriptorPath at a descriptor that includes it.",
		                    descriptorPath.string(), ToPascalCase(descriptor.PolicyName));
		return false;
	}
	return WritePolicyCommandsEnum(project, descriptor.PolicyName, descriptor.Commands, error);
}

bool WritePolicyCommandsEnum(const Ref<Project>& project, std::string_view policyName, const std::vector<std::string>& commands, std::string& error)
{
	error.clear();
	if (commands.empty())
		return true;
	if (!project)
	{
		error = "WritePolicyCommandsEnum: project is null.";
		return false;
	}

	GeneratedEnumText text;
	text.EnumName = ToPascalCase(policyName) + "Commands";
	if (!IsCSharpIdentifier(text.EnumName))
	{
		error = "WritePolicyCommandsEnum: '" + text.EnumName + "' is not a C# identifier.";
		VN_CORE_ERROR_TAG("Policy", "{}", error);
		return false;
	}
	const fs::path target = ResolveProjectGeneratedDir(*project) / (text.EnumName + ".cs");
	if (RemoveIfEngineProvides(text.EnumName, target))
		return true;

	text.Members = CommandMembers(commands);
	if (text.Members.empty())
		return true;
	text.SourceLine = "Generated from policy descriptor \"" + WithoutLineBreaks(policyName) + "\".";
	text.Regenerator = "PolicyDescriptorGenerator";
	return WriteGeneratedFileIfChanged(target, BuildGeneratedEnumText(text), error);
}

} // namespace Vorna
