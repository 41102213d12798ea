#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Vorna {

// Turns an agent's file path (relative to the project directory, or absolute) into its weakly
// canonical absolute form in `resolved`, refusing any path that leaves the active project's
// directory once links and ".." are resolved. Returns an "ERROR: ..." text, empty when accepted.
// Never throws. Main thread (reads the active project).
std::string ResolveProjectPath(const std::string& filePath, std::filesystem::path& resolved);

// Refuses text that is plainly not source code before it lands in a source file: empty text, a
// serialised JSON structure, or text whose line feeds were escaped twice. `extension` has its dot
// and is lower case; other than source extensions pass unchecked. Returns the error text, empty
// when the content passes.
std::string ValidateSourceContent(const std::string& extension, const std::string& content);

// Non-overlapping matches of `needle`, left to right; 0 for an empty needle.
size_t CountOccurrences(std::string_view haystack, std::string_view needle);

} // namespace Vorna
