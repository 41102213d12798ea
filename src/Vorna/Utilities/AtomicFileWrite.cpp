#include "Vorna/Utilities/AtomicFileWrite.h"

#include <cerrno>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

// The kernel gives up on a path after 40 links too; more is a loop.
constexpr int MaxLinkHops = 40;
constexpr int MaxNameAttempts = 100;

std::error_code LastError()
{
	// A call that failed without saying why still failed.
	return { errno != 0 ? errno : EIO, std::generic_category() };
}

fs::path FolderOf(const fs::path& file)
{
	return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Writes everything, retrying short writes and interruptions.
std::error_code WriteAll(int descriptor, std::string_view bytes)
{
	while (!bytes.empty())
	{
		errno = 0;
		const ssize_t written = write(descriptor, bytes.data(), bytes.size());
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0)
			return LastError();
		bytes.remove_prefix(size_t(written));
	}
	return {};
}

std::error_code SyncFolder(const fs::path& folder)
{
	const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (descriptor < 0)
		return LastError();
	const std::error_code error = fsync(descriptor) == 0 ? std::error_code() : LastError();
	close(descriptor);
	return error;
}

// An existing file may be replaced only by a user allowed to write it, a new one created only
// where the user may write the folder. Renaming would get past a read-only file, since the rename
// asks only the folder.
std::error_code CheckWritable(const fs::path& resolved)
{
	const fs::path& checked = access(resolved.c_str(), F_OK) == 0 ? resolved : FolderOf(resolved);
	return access(checked.c_str(), W_OK) == 0 ? std::error_code() : LastError();
}

// Six random letters or digits; a clash with another writer is caught by the exclusive create.
std::string RandomSuffix()
{
	static constexpr std::string_view Alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
	thread_local std::mt19937_64 s_Generator(std::random_device{}());
	std::uniform_int_distribution<size_t> pick(0, Alphabet.size() - 1);
	std::string suffix(6, '0');
	for (char& letter : suffix)
		letter = Alphabet[pick(s_Generator)];
	return suffix;
}

// The replacement takes the replaced file's owner and group where the user may give them (root
// may; others may keep a group they belong to), then its permission bits: a change of owner clears
// the set-id bits, so the mode comes last. Done once the text is written, since the replaced
// file's mode may not let the writer write (a user who may write only through the group).
std::error_code TakeOverAttributes(int descriptor, const fs::path& replaced)
{
	struct stat existing{};
	if (stat(replaced.c_str(), &existing) != 0)
		return {}; // a new file keeps the mode it was created with
	if ((existing.st_uid != geteuid() || existing.st_gid != getegid()) && fchown(descriptor, existing.st_uid, existing.st_gid) != 0)
		(void)fchown(descriptor, uid_t(-1), existing.st_gid);
	return fchmod(descriptor, existing.st_mode & 07777) == 0 ? std::error_code() : LastError();
}

// Gives the finished temporary file the replaced file's attributes and flushes it to disk.
std::error_code FinishReplacementFile(const fs::path& temporary, const fs::path& replaced)
{
	const int descriptor = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
	if (descriptor < 0)
		return LastError();
	std::error_code error = TakeOverAttributes(descriptor, replaced);
	if (!error && fsync(descriptor) != 0)
		error = LastError();
	close(descriptor);
	return error;
}

} // namespace

std::error_code ResolveReplacementTarget(const fs::path& target, fs::path& resolved)
{
	resolved = target;
	for (int hop = 0; hop <= MaxLinkHops; ++hop)
	{
		struct stat status{};
		if (lstat(resolved.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
			return {};

		std::error_code error;
		const fs::path next = fs::read_symlink(resolved, error);
		if (error)
			return error;
		resolved = next.is_absolute() ? next : FolderOf(resolved) / next;
	}
	return std::make_error_code(std::errc::too_many_symbolic_link_levels);
}

ReplacementFile CreateReplacementFile(const fs::path& target)
{
	fs::path resolved;
	if (const std::error_code error = ResolveReplacementTarget(target, resolved))
		return { {}, error };
	if (const std::error_code error = CheckWritable(resolved))
		return { {}, error };

	// While it is written, a replacement is private: the file it replaces may be private too.
	// A new file gets 0666 narrowed by the umask (and a default access list) as any new file does.
	const mode_t mode = access(resolved.c_str(), F_OK) == 0 ? 0600 : 0666;
	const std::string extension = resolved.extension().string();
	std::string prefix = (FolderOf(resolved) / ".").string();
	prefix.append(resolved.stem().string()).append(".tmp-");
	for (int attempt = 0; attempt < MaxNameAttempts; ++attempt)
	{
		fs::path candidate = prefix + RandomSuffix() + extension;
		const int descriptor = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
		if (descriptor < 0 && errno == EEXIST)
			continue;
		if (descriptor < 0)
			return { {}, LastError() };
		close(descriptor);
		return { std::move(candidate), {} };
	}
	return { {}, std::make_error_code(std::errc::file_exists) };
}

std::error_code CommitReplacementFile(const fs::path& temporary, const fs::path& target)
{
	fs::path resolved;
	std::error_code error = ResolveReplacementTarget(target, resolved);
	if (!error)
		error = FinishReplacementFile(temporary, resolved);
	if (!error && rename(temporary.c_str(), resolved.c_str()) != 0)
		error = LastError();
	if (error)
	{
		unlink(temporary.c_str());
		return error;
	}

	// The rename itself reaches the disk only with its folder; the file is in place either way.
	SyncFolder(FolderOf(resolved));
	return {};
}

std::error_code WriteFileAtomically(const fs::path& path, std::string_view bytes, MissingFolders folders)
{
	if (folders == MissingFolders::Create && path.has_parent_path())
	{
		std::error_code error;
		fs::create_directories(path.parent_path(), error);
		if (error)
			return error;
	}

	const ReplacementFile temporary = CreateReplacementFile(path);
	if (temporary.Error)
		return temporary.Error;

	const int descriptor = open(temporary.Path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
	std::error_code error = descriptor >= 0 ? WriteAll(descriptor, bytes) : LastError();
	if (descriptor >= 0 && close(descriptor) != 0 && !error)
		error = LastError();
	if (error)
	{
		unlink(temporary.Path.c_str());
		return error;
	}
	return CommitReplacementFile(temporary.Path, path);
}

} // namespace Vorna
