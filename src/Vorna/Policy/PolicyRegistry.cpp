#include "Vorna/Policy/PolicyRegistry.h"

#include "Vorna/Project/Project.h"
#include "Vorna/Utilities/AtomicFileWrite.h"

#include <yaml-cpp/yaml.h>

#include <fmt/format.h>

#include <fstream>

namespace Vorna {

namespace {

constexpr const char* RegistryKey = "PolicyRegistry";

// A missing value or an explicit null holds no entries and may become an empty mapping; any
// other value that is not a mapping is the user's and must not be overwritten.
bool IsEmptyValue(const YAML::Node& node)
{
	return !node.IsDefined() || node.IsNull();
}

bool WriteThroughTemporary(const std::filesystem::path& file, const std::string& text, std::string& error)
{
	const ReplacementFile temporary = CreateReplacementFile(file);
	if (temporary.Error)
	{
		error = "Failed to open temp PolicyRegistry file for writing";
		return false;
	}
	{
		std::ofstream stream(temporary.Path, std::ios::binary | std::ios::trunc);
		stream << text;
		stream.close();
		if (!stream)
		{
			std::error_code ignored;
			std::filesystem::remove(temporary.Path, ignored);
			error = "Failed to open temp PolicyRegistry file for writing";
			return false;
		}
	}
	if (CommitReplacementFile(temporary.Path, file))
	{
		error = "Failed to replace PolicyRegistry.yaml";
		return false;
	}
	return true;
}

} // namespace

std::filesystem::path GetPolicyRegistryPath()
{
	return Project::GetActive() ? Project::GetProjectDirectory() / PolicyRegistryFileName : std::filesystem::path();
}

bool UpsertPolicyRegistry(const std::string& id, const std::filesystem::path& descriptorPath, std::string& error)
{
	const std::filesystem::path file = GetPolicyRegistryPath();
	if (file.empty())
	{
		error = "No active project to hold PolicyRegistry.yaml";
		return false;
	}
	if (id.empty())
	{
		error = "A policy id may not be empty";
		return false;
	}

	YAML::Node root;
	std::error_code existsError;
	if (std::filesystem::exists(file, existsError))
	{
		try
		{
			root = YAML::LoadFile(file.string());
		}
		catch (const YAML::Exception& exception)
		{
			error = std::string("Failed to read PolicyRegistry.yaml: ") + exception.what();
			return false;
		}
	}

	if (IsEmptyValue(root))
		root = YAML::Node(YAML::NodeType::Map);
	else if (!root.IsMap())
	{
		error = fmt::format("'{}' does not hold a mapping; it is left unchanged", file.string());
		return false;
	}
	if (IsEmptyValue(root[RegistryKey]))
		root[RegistryKey] = YAML::Node(YAML::NodeType::Map);
	else if (!root[RegistryKey].IsMap())
	{
		error = fmt::format("The {} value in '{}' is not a mapping; the file is left unchanged", RegistryKey, file.string());
		return false;
	}
	root[RegistryKey][id] = descriptorPath.generic_string();

	YAML::Emitter out;
	out << root;
	if (!out.good())
	{
		error = "Failed to emit YAML for PolicyRegistry.yaml";
		return false;
	}
	return WriteThroughTemporary(file, std::string(out.c_str()) + "\n", error);
}

} // namespace Vorna
