#include "Vorna/CrashReporter/SupervisorPipes.h"

#include "Vorna/Platform/Platform.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace Vorna {

OsHandle& OsHandle::operator=(OsHandle&& other) noexcept
{
	if (this != &other)
	{
		Close();
		m_Fd = other.Release();
	}
	return *this;
}

int32_t OsHandle::Release()
{
	const int32_t fd = m_Fd;
	m_Fd = -1;
	return fd;
}

int32_t OsHandle::Close()
{
	if (m_Fd < 0)
		return -1;
	return ::close(Release());
}

size_t OsHandle::ReadBlocking(void* buffer, size_t size) const
{
	if (m_Fd < 0)
		return 0;
	const ssize_t count = ::read(m_Fd, buffer, size);
	return count > 0 ? static_cast<size_t>(count) : 0;
}

std::optional<PipePair> MakeInheritablePipe()
{
	int fds[2];
	if (::pipe2(fds, O_CLOEXEC) != 0)
		return std::nullopt;
	return PipePair { OsHandle(fds[0]), OsHandle(fds[1]) };
}

void PublishHandleToEnv(const std::string& name, const OsHandle& handle)
{
	if (!handle.IsValid())
		return;
	const int flags = ::fcntl(handle.Get(), F_GETFD);
	if (flags >= 0)
		::fcntl(handle.Get(), F_SETFD, flags & ~FD_CLOEXEC);
	Platform::SetProcessEnvironmentVariable(name, std::to_string(handle.Get()));
}

std::optional<OsHandle> AdoptInheritedHandleFromEnv(const std::string& name)
{
	if (!Platform::HasEnvironmentVariable(name))
	{
		Platform::UnsetProcessEnvironmentVariable(name); // set but empty
		return std::nullopt;
	}
	const std::string text = Platform::GetEnvironmentVariable(name);
	Platform::UnsetProcessEnvironmentVariable(name);

	int32_t fd = -1;
	const char* end = text.data() + text.size();
	const auto [stop, error] = std::from_chars(text.data(), end, fd);
	const bool digitsOnly = text.front() >= '0' && text.front() <= '9' && stop == end && error == std::errc();
	if (!digitsOnly || fd < 0)
		return std::nullopt;

	const int flags = ::fcntl(fd, F_GETFD);
	if (flags >= 0)
		::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
	return OsHandle(fd);
}

std::optional<Wakeup> Wakeup::MakeInheritable()
{
	std::optional<PipePair> pipe = MakeInheritablePipe();
	if (!pipe)
		return std::nullopt;
	return Wakeup(std::move(pipe->Read), std::move(pipe->Write));
}

void Wakeup::Signal() const
{
	if (!m_ReadEnd.IsValid() || !m_WriteEnd.IsValid())
		return;
	const char one = 1;
	[[maybe_unused]] const ssize_t written = ::write(m_WriteEnd.Get(), &one, 1);
}

bool Wakeup::Wait(int32_t timeoutMs) const
{
	if (!m_ReadEnd.IsValid())
		return false;
	pollfd entry { m_ReadEnd.Get(), POLLIN, 0 };
	int ready;
	do
		ready = ::poll(&entry, 1, timeoutMs);
	while (ready < 0 && errno == EINTR);
	if (ready != 1 || (entry.revents & POLLIN) == 0)
		return false;
	char byte;
	return ::read(m_ReadEnd.Get(), &byte, 1) == 1;
}

bool PipeWriter::WriteRaw(const void* data, size_t size) const
{
	if (!m_Handle.IsValid())
		return false;
	return ::write(m_Handle.Get(), data, size) == static_cast<ssize_t>(size);
}

PipeReader::PipeReader(OsHandle handle) : m_Handle(std::move(handle))
{
	if (!m_Handle.IsValid())
		return;
	const int flags = ::fcntl(m_Handle.Get(), F_GETFL);
	if (flags >= 0)
		::fcntl(m_Handle.Get(), F_SETFL, flags | O_NONBLOCK);
}

size_t PipeReader::Read(void* buffer, size_t size) const
{
	if (!m_Handle.IsValid())
		return 0;
	const ssize_t count = ::read(m_Handle.Get(), buffer, size);
	return count > 0 ? static_cast<size_t>(count) : 0;
}

} // namespace Vorna
