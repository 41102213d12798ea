#include "Vorna/Policy/ProjectGeneratedSources.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Policy/PolicyCommandsEnum.h"
#include "Vorna/Policy/PolicyIdsEnum.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Serialization/SceneYaml.h"
#include "Vorna/Utilities/FileSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

struct ScenePolicies
{
	std::vector<PolicyIdEntry> Slots;
	std::vector<fs::path> Descriptors; // absolute, as written in the scene
};

// Scene files in the order the walk yields them. A folder that cannot be read is passed over: the
// scenes found elsewhere are still refreshed and the build goes on.
std::vector<fs::path> FindSceneFiles(const fs::path& assets)
{
	std::vector<fs::path> scenes;
	std::error_code error;
	fs::recursive_directory_iterator it(assets, fs::directory_options::skip_permission_denied, error);
	for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error))
	{
		std::error_code typeError;
		if (it->is_regular_file(typeError) && it->path().extension() == ".vscene")
			scenes.push_back(it->path());
	}
	if (error)
		VN_CORE_WARN("RegenerateProjectGeneratedSources: stopped scanning '{}': {}", assets.string(), error.message());
	return scenes;
}

// Throws what the YAML reader throws for a file that is not YAML.
ScenePolicies ReadScenePolicies(const fs::path& sceneFile, const fs::path& assets)
{
	const std::optional<std::string> text = FileSystem::ReadTextFile(sceneFile);
	if (!text)
		throw std::runtime_error("the file cannot be read");

	ScenePolicies policies;
	const YAML::Node document = YAML::Load(*text);
	if (!document.IsMap())
		return policies;
	const YAML::Node entities = document["Entities"];
	if (!entities.IsDefined() || !entities.IsSequence())
		return policies;
	for (const YAML::Node& entity : entities)
	{
		// A missing key yields a node that throws on anything but IsDefined.
		if (!entity.IsMap())
			continue;
		const YAML::Node controller = entity["RobotControllerComponent"];
		if (!controller.IsDefined() || !controller.IsMap())
			continue;
		const YAML::Node slots = controller["Policies"];
		if (!slots.IsDefined() || !slots.IsSequence())
			continue;
		for (const YAML::Node& slot : slots)
		{
			if (!slot.IsMap())
				continue;
			const std::string name = SceneYaml::TryAs<std::string>(slot["Name"]).value_or("");
			const uint32_t id = SceneYaml::TryAs<uint32_t>(slot["Id"]).value_or(0);
			std::string descriptor = SceneYaml::TryAs<std::string>(slot["DescriptorPath"]).value_or("");
			if (!name.empty() && id != 0)
				policies.Slots.emplace_back(name, id);
			if (!descriptor.empty())
			{
				std::replace(descriptor.begin(), descriptor.end(), '\\', '/');
				policies.Descriptors.push_back(assets / descriptor);
			}
		}
	}
	return policies;
}

void AddOnce(std::vector<fs::path>& list, const fs::path& path)
{
	std::error_code error;
	fs::path canonical = fs::weakly_canonical(path, error);
	if (error)
		canonical = path;
	if (std::find(list.begin(), list.end(), canonical) == list.end())
		list.push_back(std::move(canonical));
}

} // namespace

bool RegenerateProjectGeneratedSources(const Ref<Project>& project, std::string& error)
{
	error.clear();
	if (!project)
	{
		error = "No active project.";
		return false;
	}
	const ProjectConfig& config = project->GetConfig();
	const fs::path assets = config.ProjectDirectory / config.AssetDirectory;
	std::error_code existsError;
	if (!fs::is_directory(assets, existsError))
		return true;

	int failures = 0;
	std::vector<fs::path> descriptors;
	for (const fs::path& sceneFile : FindSceneFiles(assets))
	{
		ScenePolicies policies;
		try
		{
			policies = ReadScenePolicies(sceneFile, assets);
		}
		catch (const std::exception& exception)
		{
			VN_CORE_WARN("RegenerateProjectGeneratedSources: failed to parse '{}': {}", sceneFile.string(), exception.what());
			++failures;
			continue;
		}

		std::string writeError;
		if (!policies.Slots.empty() && !WriteScenePolicyIdsEnum(project, sceneFile.stem().string(), policies.Slots, writeError))
		{
			VN_CORE_WARN("RegenerateProjectGeneratedSources: {}", writeError);
			++failures;
		}
		for (const fs::path& descriptor : policies.Descriptors)
			AddOnce(descriptors, descriptor);
	}

	for (const fs::path& descriptor : descriptors)
	{
		std::error_code missingError;
		if (!fs::exists(descriptor, missingError))
		{
			VN_CORE_WARN("RegenerateProjectGeneratedSources: descriptor not found at '{}' (referenced by scene PolicySlot.DescriptorPath)", descriptor.string());
			++failures;
			continue;
		}
		std::string emitError;
		if (!EmitCommandsEnumFromDescriptor(project, descriptor, emitError))
		{
			VN_CORE_WARN("RegenerateProjectGeneratedSources: {}", emitError);
			++failures;
		}
	}

	if (failures != 0)
	{
		error = fmt::format("{} generated source(s) failed to refresh (see log).", failures);
		return false;
	}
	return true;
}

} // namespace Vorna
