#include "Vorna/Asset/AssetYAML.h"

#include "Vorna/Project/Project.h"

#include <fstream>
#include <sstream>

namespace Vorna {

std::string GetYAML(const AssetMetadata& metadata)
{
	std::ifstream stream(Project::GetActiveAssetDirectory() / metadata.FilePath, std::ios::in | std::ios::binary);
	if (!stream)
		return {};
	std::stringstream text;
	text << stream.rdbuf();
	return text.str();
}

} // namespace Vorna
