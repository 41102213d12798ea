// The folder watcher over inotify: one inotify instance and one thread per watched folder, and an
// eventfd that wakes the thread when the watcher is destroyed.

#include "Vorna/Platform/DirectoryWatcher.h"

#include "Vorna/Core/Log.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace Vorna {

namespace {

constexpr const char* LogTag = "DirectoryWatcher";
constexpr uint32_t WatchedEvents = IN_CREATE | IN_DELETE | IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO;

std::optional<DirectoryWatchEvent> ToWatchEvent(uint32_t mask)
{
	if (mask & IN_CREATE)
		return DirectoryWatchEvent::Added;
	if (mask & IN_DELETE)
		return DirectoryWatchEvent::Removed;
	if (mask & IN_MODIFY)
		return DirectoryWatchEvent::Modified;
	if (mask & IN_MOVED_FROM)
		return DirectoryWatchEvent::RenamedOld;
	if (mask & IN_MOVED_TO)
		return DirectoryWatchEvent::RenamedNew;
	return std::nullopt;
}

class LinuxDirectoryWatcher final : public DirectoryWatcher
{
public:
	LinuxDirectoryWatcher(std::filesystem::path folder, Callback callback, int inotifyFd, int stopFd)
		: m_Folder(std::move(folder)), m_Callback(std::move(callback)), m_InotifyFd(inotifyFd), m_StopFd(stopFd)
	{
		m_Thread = std::thread([this] { Run(); });
	}

	~LinuxDirectoryWatcher() override
	{
		const uint64_t one = 1;
		[[maybe_unused]] const ssize_t written = write(m_StopFd, &one, sizeof(one));
		m_Thread.join();
		close(m_InotifyFd);
		close(m_StopFd);
	}

	const std::filesystem::path& GetFolder() const override { return m_Folder; }

private:
	void Run()
	{
		// Large enough for many events with file names up to NAME_MAX; aligned for inotify_event.
		alignas(inotify_event) std::array<char, 64 * 1024> buffer;
		while (true)
		{
			std::array<pollfd, 2> fds = { pollfd{ m_InotifyFd, POLLIN, 0 }, pollfd{ m_StopFd, POLLIN, 0 } };
			if (poll(fds.data(), fds.size(), -1) < 0)
			{
				if (errno == EINTR)
					continue;
				VN_CORE_ERROR_TAG(LogTag, "Watching '{}' stopped: {}", m_Folder.string(), std::strerror(errno));
				return;
			}
			if (fds[1].revents != 0)
				return;
			const ssize_t length = read(m_InotifyFd, buffer.data(), buffer.size());
			if (length <= 0)
				continue;
			Dispatch(buffer.data(), size_t(length));
		}
	}

	void Dispatch(const char* data, size_t length)
	{
		for (size_t offset = 0; offset + sizeof(inotify_event) <= length;)
		{
			const auto* event = reinterpret_cast<const inotify_event*>(data + offset);
			offset += sizeof(inotify_event) + event->len;
			if (event->len == 0 || (event->mask & IN_ISDIR))
				continue;
			if (const std::optional<DirectoryWatchEvent> kind = ToWatchEvent(event->mask))
				m_Callback(m_Folder / event->name, *kind);
		}
	}

	std::filesystem::path m_Folder;
	Callback m_Callback;
	int m_InotifyFd;
	int m_StopFd;
	std::thread m_Thread;
};

} // namespace

std::unique_ptr<DirectoryWatcher> DirectoryWatcher::Create(const std::filesystem::path& folder, Callback callback)
{
	const int inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
	if (inotifyFd < 0)
	{
		VN_CORE_ERROR_TAG(LogTag, "Cannot watch '{}': {}", folder.string(), std::strerror(errno));
		return nullptr;
	}
	if (inotify_add_watch(inotifyFd, folder.c_str(), WatchedEvents | IN_ONLYDIR) < 0)
	{
		VN_CORE_ERROR_TAG(LogTag, "Cannot watch '{}': {}", folder.string(), std::strerror(errno));
		close(inotifyFd);
		return nullptr;
	}
	const int stopFd = eventfd(0, EFD_CLOEXEC);
	if (stopFd < 0)
	{
		VN_CORE_ERROR_TAG(LogTag, "Cannot watch '{}': {}", folder.string(), std::strerror(errno));
		close(inotifyFd);
		return nullptr;
	}
	return std::make_unique<LinuxDirectoryWatcher>(folder, std::move(callback), inotifyFd, stopFd);
}

} // namespace Vorna
