#include "Vorna/Script/PremakeScriptUpgrade.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Utilities/AtomicFileWrite.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace Vorna {

namespace {

constexpr std::string_view UpgradedMarker = R"(_OPTIONS["vorna-dir"])";
constexpr std::string_view OldRootLine = R"(VornaRootDirectory = os.getenv("VORNA_DIR"))";
constexpr std::string_view NewRootBlock =
	"-- Resolve the engine root for ProjectReference paths.\n"
	"-- Precedence: --vorna-dir=<path> CLI arg > VORNA_DIR env var > global VORNA_DIR > cwd.\n"
	"-- The editor always passes --vorna-dir, anchored to the running binary, so regenerations\n"
	"-- stay pinned to the editor's own clone even when multiple clones share VORNA_DIR.\n"
	"newoption {\n"
	"\ttrigger     = \"vorna-dir\",\n"
	"\tvalue       = \"PATH\",\n"
	"\tdescription = \"Absolute path to the PindoEngine clone this project belongs to\"\n"
	"}\n"
	"VornaRootDirectory = _OPTIONS[\"vorna-dir\"] or os.getenv(\"VORNA_DIR\") or VORNA_DIR or \".\"";
constexpr std::string_view OldLinkPath = R"("PindoEditor", "Resources", "Scripts")";
constexpr std::string_view NewLinkPath = R"("Resources", "Scripts")";

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path)
{
	std::ifstream stream(path, std::ios::binary);
	if (!stream)
		return std::nullopt;
	return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Never truncates in place: a failed or interrupted write leaves the user's script whole.
bool WriteBack(const std::filesystem::path& path, std::string_view text)
{
	if (std::error_code error = WriteFileAtomically(path, text, MissingFolders::Fail))
	{
		VN_CORE_ERROR_TAG("ScriptBuilder", "Failed to upgrade {}: cannot open for writing", path.string());
		return false;
	}
	return true;
}

} // namespace

void UpgradePremakeEngineRoot(const std::filesystem::path& premakeScript)
{
	std::optional<std::string> text = ReadWholeFile(premakeScript);
	if (!text || text->find(UpgradedMarker) != std::string::npos)
		return;
	const size_t at = text->find(OldRootLine);
	if (at == std::string::npos)
		return;
	text->replace(at, OldRootLine.size(), NewRootBlock);
	if (WriteBack(premakeScript, *text))
		VN_CORE_INFO_TAG("ScriptBuilder", "Upgraded project premake5.lua to support --vorna-dir: {}", premakeScript.string());
}

void UpgradePremakeLinkPaths(const std::filesystem::path& premakeScript)
{
	std::optional<std::string> text = ReadWholeFile(premakeScript);
	if (!text)
		return;
	size_t at = text->find(OldLinkPath);
	if (at == std::string::npos)
		return;
	for (; at != std::string::npos; at = text->find(OldLinkPath, at + NewLinkPath.size()))
		text->replace(at, OldLinkPath.size(), NewLinkPath);
	if (WriteBack(premakeScript, *text))
		VN_CORE_INFO_TAG("ScriptBuilder", "Upgraded project premake5.lua DLL link paths: {}", premakeScript.string());
}

} // namespace Vorna
