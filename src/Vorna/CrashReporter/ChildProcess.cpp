#include "Vorna/CrashReporter/ChildProcess.h"

#include "Vorna/Utilities/FileSystem.h"

#include <cerrno>
#include <csignal>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Vorna {

namespace {

// A descriptor that turns readable when the process ends; -1 on kernels before 5.3 or where a
// sandbox refuses the call.
int32_t OpenProcessWatch(pid_t pid)
{
#ifdef SYS_pidfd_open
	const long fd = ::syscall(SYS_pidfd_open, pid, 0);
	if (fd >= 0)
		return static_cast<int32_t>(fd); // process descriptors are always close-on-exec
#endif
	(void)pid;
	return -1;
}

} // namespace

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
	: m_Watch(std::move(other.m_Watch)),
	  m_Pid(std::exchange(other.m_Pid, -1)),
	  m_KilledBySupervisor(std::exchange(other.m_KilledBySupervisor, false)),
	  m_Reaped(std::exchange(other.m_Reaped, false)),
	  m_ForwardedSignals(std::exchange(other.m_ForwardedSignals, 0))
{
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept
{
	if (this != &other)
	{
		m_Watch = std::move(other.m_Watch);
		m_Pid = std::exchange(other.m_Pid, -1);
		m_KilledBySupervisor = std::exchange(other.m_KilledBySupervisor, false);
		m_Reaped = std::exchange(other.m_Reaped, false);
		m_ForwardedSignals = std::exchange(other.m_ForwardedSignals, 0);
	}
	return *this;
}

ChildProcess ChildProcess::SpawnSelf(int argc, char** argv)
{
	const std::string exe = FileSystem::GetExePath().string();
	std::vector<char*> arguments(argv, argv + argc);
	arguments.push_back(nullptr);

	const pid_t parent = ::getpid();
	const pid_t pid = ::fork();
	if (pid < 0)
		return ChildProcess();
	if (pid == 0)
	{
		// A supervisor ended by SIGKILL cannot pass anything on: the child gets SIGHUP then (its
		// session is gone) rather than running on unwatched. Kept across the exec; every thread
		// the child starts inherits it, so the signal may come once per thread.
		::prctl(PR_SET_PDEATHSIG, SIGHUP);
		if (::getppid() != parent)
			::_exit(1); // the supervisor died before the request took effect
		::execv(exe.c_str(), arguments.data());
		::_exit(1);
	}
	return Adopt(pid);
}

ChildProcess ChildProcess::Adopt(int64_t pid)
{
	ChildProcess child;
	child.m_Pid = pid;
	child.m_Watch = OsHandle(OpenProcessWatch(static_cast<pid_t>(pid)));
	return child;
}

std::optional<ChildProcess::ExitInfo> ChildProcess::CheckExit()
{
	if (m_Pid <= 0 || m_Reaped)
		return std::nullopt;
	int status = 0;
	if (::waitpid(static_cast<pid_t>(m_Pid), &status, WNOHANG) != m_Pid)
		return std::nullopt;

	m_Reaped = true;
	m_Watch.Close();
	if (WIFSIGNALED(status))
	{
		const int signal = WTERMSIG(status);
		const bool forwarded = signal > 0 && signal < 64 && ((m_ForwardedSignals >> signal) & 1) != 0;
		return ExitInfo { !m_KilledBySupervisor && !forwarded, signal, true };
	}
	if (WIFEXITED(status))
		return ExitInfo { false, WEXITSTATUS(status) };
	return ExitInfo { false, 1 };
}

void ChildProcess::Forward(int32_t signal)
{
	if (m_Pid <= 0 || m_Reaped)
		return;
	NoteRequested(signal);
	::kill(static_cast<pid_t>(m_Pid), signal);
}

void ChildProcess::NoteRequested(int32_t signal)
{
	if (signal > 0 && signal < 64)
		m_ForwardedSignals |= uint64_t { 1 } << signal;
}

void ChildProcess::Kill()
{
	if (m_Pid <= 0 || m_Reaped)
		return;
	m_KilledBySupervisor = true;
	::kill(static_cast<pid_t>(m_Pid), SIGKILL);
	int status = 0;
	while (::waitpid(static_cast<pid_t>(m_Pid), &status, 0) < 0 && errno == EINTR)
	{
	}
	m_Reaped = true;
	m_Watch.Close();
}

} // namespace Vorna
