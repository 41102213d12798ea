#include "Vorna/Script/GeneratedSourcesDrift.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>

namespace Vorna {

namespace {

namespace fs = std::filesystem;

std::set<std::string> ListGeneratedFiles(const fs::path& generatedFolder)
{
	std::set<std::string> names;
	std::error_code error;
	if (!fs::is_directory(generatedFolder, error))
		return names;
	for (fs::directory_iterator it(generatedFolder, error), end; !error && it != end; it.increment(error))
	{
		if (it->is_regular_file(error) && it->path().extension() == ".cs")
			names.insert(it->path().filename().string());
	}
	return names;
}

} // namespace

std::optional<fs::path> FindClientProject(const fs::path& clientFolder)
{
	std::error_code error;
	if (!fs::exists(clientFolder, error))
		return std::nullopt;
	for (fs::directory_iterator it(clientFolder, error), end; !error && it != end; it.increment(error))
	{
		if (it->path().extension() == ".csproj")
			return it->path();
	}
	return std::nullopt;
}

bool IsClientProjectInSync(const fs::path& clientFolder, const fs::path& generatedFolder)
{
	const std::set<std::string> generated = ListGeneratedFiles(generatedFolder);
	const std::optional<fs::path> clientProject = FindClientProject(clientFolder);
	if (!clientProject)
		return generated.empty();

	std::ifstream stream(*clientProject, std::ios::binary);
	if (!stream)
		return false;
	const std::string text(std::istreambuf_iterator<char>(stream), {});
	static const std::regex compiledGenerated(R"(Generated[\\/]([^\\/"<>]+\.cs))");
	std::set<std::string> listed;
	for (std::sregex_iterator it(text.begin(), text.end(), compiledGenerated), end; it != end; ++it)
		listed.insert((*it)[1].str());
	return listed == generated;
}

} // namespace Vorna
