#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace Vorna {

// Every file that replaces a user's file (scenes, the asset registry, the project file, settings,
// generated sources, downloads, archives) goes through these functions, so links, protection and
// permissions are treated alike everywhere. A replacement is written to a temporary sibling of
// the real file and renamed over it: readers only ever see the old file or the new one.
//
// - A target that is a symbolic link (or a chain of them) is replaced where the links lead, so
//   the link stays a link and every path to the file sees the save.
// - A target the user may not write (the file, or for a new file its folder) is refused with
//   `std::errc::permission_denied`; a read-only file is never replaced behind the user's back.
// - An existing file keeps its permission bits (and its owner and group where the user may set
//   them); a new file gets 0666 less the process's umask, as any program creating a file would.
//
// Any thread; two writers of one path must not overlap.

// A temporary sibling created for a replacement.
struct ReplacementFile
{
	std::filesystem::path Path; // empty on failure
	std::error_code Error;
};

// The file a replacement of `target` goes to: `target` itself, or the file its symbolic links
// lead to (relative link targets are taken from the link's folder; the file need not exist).
// Fails with `too_many_symbolic_link_levels` for a loop.
std::error_code ResolveReplacementTarget(const std::filesystem::path& target, std::filesystem::path& resolved);

// Creates an empty hidden file beside the file `target` resolves to (".<stem>.tmp-XXXXXX<ext>",
// keeping the extension for programs that go by it): private (0600) while it replaces an existing
// file, with a new file's mode otherwise. Refuses a target the user may not write. Returns the
// error with an empty path on failure.
ReplacementFile CreateReplacementFile(const std::filesystem::path& target);

// Gives `temporary` the attributes of the file it replaces, flushes it to disk, renames it over the
// file `target` resolves to and flushes the folder, so the rename survives a crash. On failure the temporary file is removed, the target is
// untouched and the error is returned.
std::error_code CommitReplacementFile(const std::filesystem::path& temporary, const std::filesystem::path& target);

enum class MissingFolders
{
	Create, // missing folders on the way to the target are created
	Fail    // a missing folder fails the write
};

// Replaces the file's content with `bytes` through a temporary sibling as described above. On
// failure the target is untouched, no temporary file remains and the error is returned (empty on
// success).
std::error_code WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, MissingFolders folders = MissingFolders::Create);

} // namespace Vorna
