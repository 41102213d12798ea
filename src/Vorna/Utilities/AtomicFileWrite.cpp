#include "Vorna/Utilities/AtomicFileWrite.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vorna {

namespace {

std::error_code LastError()
{
	return { errno, std::generic_category() };
}

// Writes everything, retrying short writes and interruptions.
bool WriteAll(int fd, std::string_view text)
{
	while (!text.empty())
	{
		const ssize_t written = ::write(fd, text.data(), text.size());
		if (written < 0)
		{
			if (errno == EINTR)
				continue;
			return false;
		}
		text.remove_prefix(size_t(written));
	}
	return true;
}

} // namespace

std::error_code WriteFileAtomically(const std::filesystem::path& path, std::string_view text)
{
	std::error_code error;
	if (path.has_parent_path())
	{
		std::filesystem::create_directories(path.parent_path(), error);
		if (error)
			return error;
	}

	mode_t mode = 0644;
	struct stat existing{};
	if (::stat(path.c_str(), &existing) == 0)
		mode = existing.st_mode & 07777;

	std::string temporary = path.string() + ".XXXXXX";
	const int fd = ::mkstemp(temporary.data());
	if (fd < 0)
		return LastError();

	const bool written = WriteAll(fd, text) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
	error = written ? std::error_code() : LastError();
	if (::close(fd) != 0 && !error)
		error = LastError();
	if (!error && ::rename(temporary.c_str(), path.c_str()) != 0)
		error = LastError();
	if (error)
		::unlink(temporary.c_str());
	return error;
}

} // namespace Vorna
