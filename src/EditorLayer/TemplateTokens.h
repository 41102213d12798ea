#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Vorna {

// Replaces every occurrence of `token` in `text` by `value`, from left to right. The search goes on
// after the inserted value, so each occurrence of the original text is replaced once and a value
// that holds the token cannot make the replacement run without end. `token` is never empty.
void ReplaceToken(std::string& text, const char* token, const std::string& value);

// One token of the project template and what replaces it.
struct TemplateToken
{
	const char* Token;
	std::string Value;
};

// The tokens of a new project named `projectName`, in the order they are applied:
// "$PROJECT_NAME$" (the name), "$DEFAULT_NAMESPACE$" and "$SCRIPT_ASSEMBLY_NAME$" (both the name
// as a C# namespace).
std::vector<TemplateToken> MakeProjectTemplateTokens(const std::string& projectName);

// Applies the tokens in order to `text`.
void ApplyTemplateTokens(std::string& text, const std::vector<TemplateToken>& tokens);

// The pass over a copied template: every regular file below `folder` has the tokens applied to its
// bytes (rewritten only when that changed them) and to its name (renamed when that changed it). A
// file that cannot be opened is skipped; a failed rename is logged and skipped. Walking the folder
// throws std::filesystem::filesystem_error when it fails. Main thread.
void ApplyTemplateTokensToTree(const std::filesystem::path& folder, const std::vector<TemplateToken>& tokens);

} // namespace Vorna
