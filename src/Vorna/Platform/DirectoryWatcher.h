#pragma once

#include <filesystem>
#include <functional>
#include <memory>

namespace Vorna {

// What happened to a file in a watched folder.
enum class DirectoryWatchEvent
{
	Added,
	Removed,
	Modified,  // the file's contents were written
	RenamedOld, // the file was moved away under this name
	RenamedNew  // a file was moved here under this name
};

// Watches the files directly inside one folder (not its sub-folders) on a thread of its own and
// reports each change to a call-back. Destroying the watcher stops the thread; once the destructor
// returns the call-back is never called again.
class DirectoryWatcher
{
public:
	// Runs on the watcher's thread with the changed file's full path; must not block for long.
	using Callback = std::function<void(const std::filesystem::path& path, DirectoryWatchEvent event)>;

	virtual ~DirectoryWatcher() = default;

	// Starts watching `folder`; null (logged) when the folder cannot be watched. Any thread.
	static std::unique_ptr<DirectoryWatcher> Create(const std::filesystem::path& folder, Callback callback);

	virtual const std::filesystem::path& GetFolder() const = 0;
};

} // namespace Vorna
