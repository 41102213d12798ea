#pragma once

#include "Vorna/Core/Buffer.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

// Static file and folder services and the well-known folders other parts build paths from.
// Ordinary failures come back as values (false, 0, an empty path) with a log line on the editor
// application logger; CreateDirectory, SetWorkingDirectory and IsNewer let the standard
// filesystem error through. Every function may run on any thread unless it says otherwise.
// A path "exists" when the status query that follows links finds it (a dangling link is missing).
class FileSystem
{
public:
	// One entry of a file dialog's type list: the name shown and a comma-separated list of
	// extensions without dots ("vscene" or "png,jpg"). The strings must outlive the call.
	struct FileDialogFilterItem
	{
		const char* Name;
		const char* Spec;
	};

	enum class FileAccessStatus : int32_t
	{
		Ok = 0,
		NotFound = 1,
		Denied = 2, // refused by the system; callers treat it as a lock that may soon be released
		Failed = 3
	};

	struct CommandResult
	{
		int32_t Status = -1; // the program's exit code; minus the signal number; -1 when it did not run
		std::string Output;  // standard output and standard error, interleaved as written
	};

	// Called on the downloading thread with the bytes received so far and the total (0 while unknown).
	using DownloadProgressFunction = std::function<void(uint64_t downloadedBytes, uint64_t totalBytes)>;

	// How one download runs. A download with a time-out or a size limit never falls back to wget,
	// which could not honour them.
	struct DownloadOptions
	{
		DownloadProgressFunction Progress;
		std::shared_ptr<std::atomic<bool>> Cancel; // set to abort, with false and no fallback
		std::string ExpectedSha256;                // 64 hex digits; content with another digest is refused
		long ConnectTimeoutSeconds = 0;            // 0: libcurl's default
		long TotalTimeoutSeconds = 0;              // the whole transfer; 0: none
		uint64_t MaxBytes = 0;                     // a larger body is refused; 0: no limit
	};

	// --- Queries and simple operations ---

	static std::filesystem::path GetWorkingDirectory();
	// Throws the standard filesystem error when the folder cannot be entered.
	static void SetWorkingDirectory(const std::filesystem::path& path);
	// Creates the folder and its missing parents: true when something was created, false when it
	// already existed; throws the standard filesystem error on failure.
	static bool CreateDirectory(const std::filesystem::path& directory);
	static bool Exists(const std::filesystem::path& path);
	static bool IsDirectory(const std::filesystem::path& path);
	// True when a was written strictly later than b; throws when either is missing.
	static bool IsNewer(const std::filesystem::path& a, const std::filesystem::path& b);

	// Renames; false, with nothing changed, when anything exists at the new path or the rename failed.
	static bool Move(const std::filesystem::path& oldPath, const std::filesystem::path& newPath);
	static bool Rename(const std::filesystem::path& oldPath, const std::filesystem::path& newPath);
	// Move / Copy into `folder`, keeping the file name.
	static bool MoveFile(const std::filesystem::path& file, const std::filesystem::path& folder);
	static bool CopyFile(const std::filesystem::path& file, const std::filesystem::path& folder);
	// Copies a file, or a folder with everything below it (links copied as links, never followed).
	// False when anything exists at the destination or any part of the copy failed.
	static bool Copy(const std::filesystem::path& source, const std::filesystem::path& destination);
	// Moves the path to the same folder under `newName` plus its old extension. False as Move.
	static bool RenameFilename(const std::filesystem::path& path, const std::string& newName);
	// Removes a file, or a folder with everything in it. False when nothing was there or removal failed.
	static bool DeleteFile(const std::filesystem::path& path);

	// Copies the tree under `source` into `destination`, overwriting files, leaving out every
	// relative path for which `filter` returns true (a left-out folder with all it holds).
	// Symbolic links are recreated as links and never followed, so the copy never reaches out
	// of the tree. True only when everything was copied; otherwise `error` (when not null) gets
	// the reason and what was copied so far stays.
	static bool CopyDirectory(const std::filesystem::path& source, const std::filesystem::path& destination,
		const std::function<bool(const std::filesystem::path&)>& filter, std::string* error);

	// TryOpenFile, and once more after `milliseconds` when the first answer was Denied.
	static FileAccessStatus TryOpenFileAndWait(const std::filesystem::path& path, uint64_t milliseconds);
	// Last write time in whole seconds since the epoch; 0 for a missing or unreachable file.
	static uint64_t GetLastWriteTime(const std::filesystem::path& path);
	// Opens an existing file or folder in the desktop's default program (not waited for).
	// False when it does not exist or the opener could not be started.
	static bool OpenExternally(const std::filesystem::path& path);

	// A folder path under `base` that can be created even where files are in the way: each
	// component blocked by a non-folder becomes "<component>_<n>" with the first free n.
	// Nothing is created.
	static std::filesystem::path GetSafeApproximateDirectoryPath(const std::filesystem::path& base, const std::filesystem::path& relative);
	// The path itself when free, else "<name> (NN)<extension>" with the first free NN from 01.
	static std::filesystem::path GetUniqueFileName(const std::filesystem::path& path);
	// The path itself when it is an existing folder, else its nearest existing ancestor; empty
	// when no part of it exists.
	static std::filesystem::path GetNearestExistingFolder(const std::filesystem::path& path);

	// --- Native dialogs (zenity, else kdialog). Main thread. Empty when cancelled or when no
	// dialog program could be shown (logged). ---

	static std::string OpenFileDialog(std::initializer_list<FileDialogFilterItem> filters = {});
	// Opens at the nearest existing folder on the way up from `initialFolder` (may be null).
	static std::string OpenFolderDialog(const char* initialFolder = nullptr);
	static std::string SaveFileDialog(std::initializer_list<FileDialogFilterItem> filters = {}, const char* initialFolder = nullptr);

	// --- Well-known folders (computed once) ---

	// The per-user temporary storage folder (it holds the Logs folder): the system's temporary
	// directory joined with "PindoEngine-<uid>", created on first use with mode 0700. The system
	// temporary directory is shared between users, so a folder that is a symbolic link, belongs to
	// someone else or is open to others is never used; then the folder falls back to
	// $XDG_STATE_HOME/PindoEngine (or ~/.local/state/PindoEngine).
	static std::filesystem::path GetTempStoragePath();
	// $OVERRIDE_SOLUTION_DIR/PindoEditor when set, else <exe folder>/../Resources/Data, else
	// <exe folder>/Data; fatal when none exists.
	static std::filesystem::path GetEngineRoot();
	// The same folder, looked up afresh, or empty where GetEngineRoot would stop the program: for
	// optional lookups (tools bundled beside the engine) that must work in programs without one.
	static std::filesystem::path TryGetEngineRoot();
	// $XDG_CONFIG_HOME/PindoEngine, else $HOME/.config/PindoEngine, else the private temporary
	// storage folder; created on first use (throws the standard filesystem error when it cannot be).
	static std::filesystem::path GetPersistentStoragePath();
	// The same with $XDG_CACHE_HOME and ~/.cache.
	static std::filesystem::path GetCachePath();
	// $HOME; empty when unset.
	static std::filesystem::path GetUserDirectory();
	// XDG_DOCUMENTS_DIR from user-dirs.dirs, else ~/Documents; empty without a home.
	static std::filesystem::path GetUserDocumentsDirectory();
	// <documents>/PindoEngine/Projects; empty without a documents folder. Nothing is created.
	static std::filesystem::path GetDefaultProjectsDirectory();
	// The running executable, canonical.
	static std::filesystem::path GetExePath();

	// --- Whole-file reads and writes ---

	static FileAccessStatus TryOpenFile(const std::filesystem::path& path);
	// Replaces the file's contents through a temporary sibling that is flushed to disk and renamed
	// over it, so a reader (or a crash) sees the old file or the new one, never a part (see
	// AtomicFileWrite.h: links are followed, a file the user may not write is refused, modes are
	// kept). The folder must exist. False, logged and with the old file untouched, on any failure.
	static bool WriteBytes(const std::filesystem::path& path, const void* data, uint64_t size);
	static bool WriteBytes(const std::filesystem::path& path, Buffer buffer);
	// The whole file in a new block the caller owns (Buffer::Release); empty {null, 0} when it
	// cannot be opened or read in full.
	static Buffer ReadBytes(const std::filesystem::path& path);
	// The whole of a regular file as text; nullopt when it is not one or cannot be read in full.
	static std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

	// Creates an empty file beside `target` (beside the file its links lead to) with a unique name,
	// for writing a replacement of `target`; empty path, logged, when it cannot be created or the
	// user may not write `target`.
	static std::filesystem::path CreateTemporarySibling(const std::filesystem::path& target);
	// Flushes `temporary` to disk and renames it over `target` (over the file its links lead to).
	// On failure the temporary file is removed, `target` is untouched and the result is false.
	static bool ReplaceWithTemporary(const std::filesystem::path& temporary, const std::filesystem::path& target);

	// --- Desktop and outside programs ---

	// Shows the folder that holds the path in the file manager. False when the path does not
	// exist or the file manager could not be started.
	static bool ShowFileInExplorer(const std::filesystem::path& path);
	static bool OpenDirectoryInExplorer(const std::filesystem::path& path);

	// Downloads an http or https address to `destination` (libcurl, then wget), through a
	// temporary sibling: on success it replaces the destination, on any failure the destination
	// stays as it was. When `expectedSha256` (64 hex digits) is given, content with another digest
	// is refused. Setting the cancel flag aborts with false and no fallback. Addresses are logged
	// without their query. Blocks; any thread but the main one.
	static bool DownloadToFile(const std::string& url, const std::filesystem::path& destination,
		const DownloadProgressFunction& progress = {}, const std::shared_ptr<std::atomic<bool>>& cancel = {},
		std::string_view expectedSha256 = {});
	// The same with every option; the destination stays as it was on any failure.
	static bool DownloadToFile(const std::string& url, const std::filesystem::path& destination, const DownloadOptions& options);

	// Unpacks the archive into the folder (created when missing) with unzip; warnings count as success.
	static bool ExtractZip(const std::filesystem::path& archive, const std::filesystem::path& destination);
	// Packs the folder into the archive with zip, the folder's own name as the top entry.
	static bool CreateZip(const std::filesystem::path& sourceFolder, const std::filesystem::path& archive);
	// Runs the program (arguments[0], searched on PATH) with the arguments, no shell, and returns
	// its exit status and its joined standard output and error. Blocks.
	static CommandResult RunCommandCapture(const std::vector<std::string>& arguments);
};

} // namespace Vorna
