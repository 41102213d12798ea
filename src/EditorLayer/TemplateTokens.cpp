#include "EditorLayer/TemplateTokens.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Utilities/StringUtils.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Vorna {

namespace {

constexpr const char* LogTag = "EditorLayer";

// The whole file as bytes; nullopt when it cannot be opened.
std::optional<std::string> ReadBytes(const std::filesystem::path& path)
{
	std::ifstream stream(path, std::ios::binary);
	if (!stream)
		return std::nullopt;
	return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

} // namespace

void ReplaceToken(std::string& text, const char* token, const std::string& value)
{
	const size_t tokenLength = std::strlen(token);
	for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
		text.replace(at, tokenLength, value);
}

std::vector<TemplateToken> MakeProjectTemplateTokens(const std::string& projectName)
{
	const std::string nameAsNamespace = Utils::String::ToValidCSharpNamespace(projectName);
	return {
		{ "$PROJECT_NAME$", projectName },
		{ "$DEFAULT_NAMESPACE$", nameAsNamespace },
		{ "$SCRIPT_ASSEMBLY_NAME$", nameAsNamespace },
	};
}

void ApplyTemplateTokens(std::string& text, const std::vector<TemplateToken>& tokens)
{
	for (const TemplateToken& token : tokens)
		ReplaceToken(text, token.Token, token.Value);
}

void ApplyTemplateTokensToTree(const std::filesystem::path& folder, const std::vector<TemplateToken>& tokens)
{
	// Collected first: renaming while walking would let the walk see a renamed file again.
	std::vector<std::filesystem::path> files;
	for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(folder))
	{
		if (entry.is_regular_file())
			files.push_back(entry.path());
	}

	for (const std::filesystem::path& file : files)
	{
		const std::optional<std::string> content = ReadBytes(file);
		if (!content)
			continue;
		std::string replaced = *content;
		ApplyTemplateTokens(replaced, tokens);
		if (replaced != *content)
			std::ofstream(file, std::ios::binary | std::ios::trunc).write(replaced.data(), std::streamsize(replaced.size()));

		std::string name = file.filename().string();
		ApplyTemplateTokens(name, tokens);
		if (name == file.filename().string())
			continue;
		const std::filesystem::path renamed = file.parent_path() / name;
		std::error_code error;
		std::filesystem::rename(file, renamed, error);
		if (error)
			VN_CORE_ERROR_TAG(LogTag, "Failed to rename {} -> {}: {}", file.string(), renamed.string(), error.message());
	}
}

} // namespace Vorna
