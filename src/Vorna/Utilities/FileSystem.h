#pragma once

#include <filesystem>

namespace Vorna {

// Static file and folder services and the well-known folders other parts build paths from.
class FileSystem
{
public:
	// The per-user temporary storage folder (it holds the Logs folder): the system's temporary
	// directory joined with "PindoEngine-<uid>", created on first use with mode 0700. The system
	// temporary directory is shared between users, so a folder that is a symbolic link, belongs to
	// someone else or is open to others is never used; then the folder falls back to
	// $XDG_STATE_HOME/PindoEngine (or ~/.local/state/PindoEngine). Computed once; any thread.
	static std::filesystem::path GetTempStoragePath();
};

} // namespace Vorna
