#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace Vorna {

// Replaces the file's content with `text` so that readers only ever see the old or the new file:
// missing parent folders are created, the text is written and synced to a temporary sibling,
// which is then renamed over the target (keeping the target's permission bits, 0644 for a new
// file). On failure the target is untouched, no temporary file remains and the error is returned
// (empty on success). Any thread; two writers of one path must not overlap.
std::error_code WriteFileAtomically(const std::filesystem::path& path, std::string_view text);

} // namespace Vorna
