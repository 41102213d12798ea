#include "Vorna/Policy/PolicyIdsEnum.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"

#include <algorithm>

namespace Vorna {

namespace {

// First occurrence of each usable name, in order.
std::vector<PolicyIdEntry> KeepUsableNames(const std::vector<PolicyIdEntry>& slots)
{
	std::vector<PolicyIdEntry> kept;
	for (const auto& [name, id] : slots)
	{
		if (name.empty())
			continue;
		if (!IsCSharpIdentifier(name))
		{
			VN_CORE_ERROR_TAG("Policy", "WriteScenePolicyIdsEnum: slot name '{}' is not a C# identifier; it is left out of the generated enumeration.", WithoutLineBreaks(name));
			continue;
		}
		auto existing = std::find_if(kept.begin(), kept.end(), [&](const PolicyIdEntry& entry) { return entry.first == name; });
		if (existing == kept.end())
			kept.emplace_back(name, id);
		else if (existing->second != id)
			VN_CORE_WARN("WriteScenePolicyIdsEnum: slot name '{}' collides with different Ids ({} vs {}); keeping {}.", name, existing->second, id, existing->second);
	}
	return kept;
}

} // namespace

bool WriteScenePolicyIdsEnum(const Ref<Project>& project, std::string_view sceneName, const std::vector<PolicyIdEntry>& slots, std::string& error)
{
	error.clear();
	if (slots.empty())
		return true;
	if (!project)
	{
		error = "WriteScenePolicyIdsEnum: project is null.";
		return false;
	}

	GeneratedEnumText text;
	text.EnumName = ToPascalCase(sceneName) + "PolicyIds";
	if (!IsCSharpIdentifier(text.EnumName))
	{
		error = "WriteScenePolicyIdsEnum: '" + text.EnumName + "' is not a C# identifier.";
		VN_CORE_ERROR_TAG("Policy", "{}", error);
		return false;
	}
	text.Members = KeepUsableNames(slots);
	if (text.Members.empty())
		return true;
	text.SourceLine = "Generated from scene \"" + WithoutLineBreaks(sceneName) + "\".";
	text.Regenerator = "SceneSerializer on save";

	const std::filesystem::path target = ResolveProjectGeneratedDir(*project) / (text.EnumName + ".cs");
	return WriteGeneratedFileIfChanged(target, BuildGeneratedEnumText(text), error);
}

} // namespace Vorna
