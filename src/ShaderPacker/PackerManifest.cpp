#include "PackerManifest.h"

#include "Vorna/SimdjsonBridge/DomParser.h"

#include <fmt/format.h>

#include <set>

namespace Vorna::ShaderPacker {

bool ReadManifest(const std::filesystem::path& path, std::vector<ManifestProgram>& programs, std::string& error)
{
	SimdjsonBridge::DomParser parser;
	const SimdjsonBridge::DomElement root = parser.ParseFile(path.string());
	const SimdjsonBridge::DomArray list = root["programs"].GetArray();
	if (!list.IsValid())
	{
		error = fmt::format("{}: expected an object with a \"programs\" array", path.string());
		return false;
	}
	std::set<std::string> keys;
	bool ok = true;
	list.ForEach([&](const SimdjsonBridge::DomElement& entry) {
		ManifestProgram program{ std::string(entry["key"].GetString()), std::string(entry["source"].GetString()) };
		if (program.Key.empty() || program.Source.empty())
		{
			error = fmt::format("{}: program {} needs a \"key\" and a \"source\"", path.string(), programs.size() + 1);
			return ok = false;
		}
		if (!keys.insert(program.Key).second)
		{
			error = fmt::format("{}: key '{}' is listed twice", path.string(), program.Key);
			return ok = false;
		}
		if (program.Source.is_relative())
			program.Source = path.parent_path() / program.Source;
		programs.push_back(std::move(program));
		return true;
	});
	return ok;
}

} // namespace Vorna::ShaderPacker
