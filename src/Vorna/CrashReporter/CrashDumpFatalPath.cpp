// The crash dump writer's signal-handler side. Everything here runs inside signal handlers, often
// on a thread whose heap or locks are broken, so it calls only async-signal-safe system calls and
// libunwind's local unwinder: no allocation, no locks, no stdio, no C++ library calls. The build
// checks this unit's undefined symbols against an allow-list; a call added here that is not on it
// fails that test.

#include "Vorna/CrashReporter/CrashDumpState.h"

#define UNW_LOCAL_ONLY
#include <libunwind.h>

#include "Vorna/CrashReporter/CrashDumpUnwind.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

namespace Vorna::CrashDump {

namespace {

constinit State s_State;

size_t Length(const char* text)
{
	size_t length = 0;
	while (text[length] != '\0')
		length++;
	return length;
}

// Appends to a fixed buffer, never past its end; the result is always terminated.
class FixedText
{
public:
	FixedText(char* buffer, size_t size) : m_Buffer(buffer), m_Size(size) { m_Buffer[0] = '\0'; }

	FixedText& Append(const char* text)
	{
		for (; *text != '\0' && m_Used + 1 < m_Size; text++)
			m_Buffer[m_Used++] = *text;
		m_Buffer[m_Used] = '\0';
		return *this;
	}

	FixedText& Decimal(uint64_t value, int minDigits = 1)
	{
		char digits[24];
		int count = 0;
		do
		{
			digits[count++] = static_cast<char>('0' + value % 10);
			value /= 10;
		} while (value != 0 || count < minDigits);
		char text[24];
		for (int i = 0; i < count; i++)
			text[i] = digits[count - 1 - i];
		text[count] = '\0';
		return Append(text);
	}

	bool Full() const { return m_Used + 1 >= m_Size; }

private:
	char* m_Buffer;
	size_t m_Size;
	size_t m_Used = 0;
};

// Buffered writes to one descriptor; remembers any failure.
class DumpFile
{
public:
	explicit DumpFile(int fd) : m_Fd(fd) {}

	void Bytes(const char* data, size_t size)
	{
		while (size > 0)
		{
			if (m_Used == sizeof(m_Buffer))
				Flush();
			const size_t room = sizeof(m_Buffer) - m_Used;
			const size_t count = size < room ? size : room;
			for (size_t i = 0; i < count; i++)
				m_Buffer[m_Used + i] = data[i];
			m_Used += count;
			data += count;
			size -= count;
		}
	}

	void Text(const char* text) { Bytes(text, Length(text)); }

	void Decimal(uint64_t value)
	{
		char text[24];
		FixedText(text, sizeof(text)).Decimal(value);
		Text(text);
	}

	void SignedDecimal(int64_t value)
	{
		if (value < 0)
		{
			Text("-");
			Decimal(static_cast<uint64_t>(-(value + 1)) + 1);
			return;
		}
		Decimal(static_cast<uint64_t>(value));
	}

	void Hex(uint64_t value)
	{
		static constexpr char Digits[] = "0123456789abcdef";
		char text[19] = { '0', 'x' };
		for (int i = 0; i < 16; i++)
			text[2 + i] = Digits[(value >> (60 - 4 * i)) & 0xF];
		Bytes(text, 18);
	}

	// Flushes the buffer; false when any write failed.
	bool Flush()
	{
		size_t done = 0;
		while (done < m_Used)
		{
			const ssize_t count = ::write(m_Fd, m_Buffer + done, m_Used - done);
			if (count < 0 && errno == EINTR)
				continue;
			if (count <= 0)
			{
				m_Failed = true;
				break;
			}
			done += static_cast<size_t>(count);
		}
		m_Used = 0;
		return !m_Failed;
	}

private:
	int m_Fd;
	char m_Buffer[4096];
	size_t m_Used = 0;
	bool m_Failed = false;
};

// A dump's file in new/ and the name it gets in pending/. Names begin with the wall-clock time
// in nanoseconds, zero-padded, so that they sort by the time they were written.
struct DumpPaths
{
	char New[MaxPath + 64];
	char Pending[MaxPath + 64];
};

void MakeDumpPaths(DumpPaths& paths)
{
	timespec now {};
	::clock_gettime(CLOCK_REALTIME, &now);
	const uint64_t nanoseconds = static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
	char name[96];
	FixedText(name, sizeof(name))
		.Decimal(nanoseconds, 20)
		.Append("-")
		.Decimal(static_cast<uint64_t>(::getpid()))
		.Append("-")
		.Decimal(s_State.Sequence.fetch_add(1), 4)
		.Append(".dmp");
	FixedText(paths.New, sizeof(paths.New)).Append(s_State.NewFolder).Append(name);
	FixedText(paths.Pending, sizeof(paths.Pending)).Append(s_State.PendingFolder).Append(name);
}

void WriteHeader(DumpFile& file, DumpKind kind)
{
	timespec now {};
	::clock_gettime(CLOCK_REALTIME, &now);
	file.Text("VornaDump 1\nKind: ");
	file.Text(kind == DumpKind::Crash ? "Crash" : "Request");
	file.Text("\nProduct: ");
	file.Text(s_State.Product);
	file.Text("\nVersion: ");
	file.Text(s_State.Version);
	file.Text("\nPid: ");
	file.Decimal(static_cast<uint64_t>(::getpid()));
	file.Text("\nTime: ");
	file.Decimal(static_cast<uint64_t>(now.tv_sec));
	file.Text("\n");
}

void WriteFrames(DumpFile& file, const uintptr_t* frames, uint32_t count)
{
	for (uint32_t i = 0; i < count; i++)
	{
		file.Text("  #");
		file.Decimal(i);
		file.Text(" ");
		file.Hex(frames[i]);
		file.Text("\n");
	}
}

// Reads /proc/self/task/<tid>/comm into `name` (without its line feed).
void ReadThreadName(pid_t tid, char* name, size_t size)
{
	char path[64];
	FixedText(path, sizeof(path)).Append("/proc/self/task/").Decimal(static_cast<uint64_t>(tid)).Append("/comm");
	name[0] = '\0';
	const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		return;
	const ssize_t count = ::read(fd, name, size - 1);
	::close(fd);
	size_t length = count > 0 ? static_cast<size_t>(count) : 0;
	while (length > 0 && (name[length - 1] == '\n' || name[length - 1] == '\0'))
		length--;
	name[length] = '\0';
}

void WriteThreadLine(DumpFile& file, pid_t tid, const char* name, const char* suffix)
{
	file.Text("Thread ");
	file.Decimal(static_cast<uint64_t>(tid));
	file.Text(" ");
	file.Text(name);
	file.Text(suffix);
	file.Text("\n");
}

// Every thread of the process but `skip`, with its name and no stack.
void WriteOtherThreads(DumpFile& file, pid_t skip)
{
	const int folder = ::open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (folder < 0)
		return;
	alignas(8) char entries[2048];
	for (;;)
	{
		const ssize_t count = ::getdents64(folder, entries, sizeof(entries));
		if (count <= 0)
			break;
		for (ssize_t offset = 0; offset < count;)
		{
			const auto* entry = reinterpret_cast<const dirent64*>(entries + offset);
			offset += entry->d_reclen;
			pid_t tid = 0;
			const char* digit = entry->d_name;
			for (; *digit >= '0' && *digit <= '9'; digit++)
				tid = tid * 10 + (*digit - '0');
			if (*digit != '\0' || tid == 0 || tid == skip)
				continue;
			char name[32];
			ReadThreadName(tid, name, sizeof(name));
			WriteThreadLine(file, tid, name, "");
		}
	}
	::close(folder);
}

void WriteRegisters(DumpFile& file, const ucontext_t* context)
{
#if defined(__x86_64__)
	static constexpr struct
	{
		const char* Name;
		int Index;
	} Registers[] = {
		{ "rax", REG_RAX }, { "rbx", REG_RBX }, { "rcx", REG_RCX }, { "rdx", REG_RDX }, { "rsi", REG_RSI },
		{ "rdi", REG_RDI }, { "rbp", REG_RBP }, { "rsp", REG_RSP }, { "r8", REG_R8 }, { "r9", REG_R9 },
		{ "r10", REG_R10 }, { "r11", REG_R11 }, { "r12", REG_R12 }, { "r13", REG_R13 }, { "r14", REG_R14 },
		{ "r15", REG_R15 }, { "rip", REG_RIP }, { "eflags", REG_EFL },
	};
	file.Text("Registers:");
	for (const auto& reg : Registers)
	{
		file.Text(" ");
		file.Text(reg.Name);
		file.Text("=");
		file.Hex(static_cast<uint64_t>(context->uc_mcontext.gregs[reg.Index]));
	}
	file.Text("\n");
#else
	(void)file;
	(void)context;
#endif
}

uint32_t UnwindFromContext(void* context, uintptr_t* frames, uint32_t maxFrames)
{
	unw_cursor_t cursor;
	if (unw_init_local2(&cursor, static_cast<unw_context_t*>(context), UNW_INIT_SIGNAL_FRAME) != 0)
		return 0;
	return CollectFrames(cursor, frames, maxFrames);
}

// Opens the dump's file in new/; -1 on failure.
int OpenNewDump(const DumpPaths& paths)
{
	return ::open(paths.New, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
}

// Ends the dump: flushes, syncs and renames it into pending/, or removes it when a write failed.
bool FinishDump(DumpFile& file, int fd, const DumpPaths& paths)
{
	file.Text("End\n");
	bool good = file.Flush();
	good = good && ::fsync(fd) == 0;
	::close(fd);
	if (good && ::rename(paths.New, paths.Pending) == 0)
		return true;
	::unlink(paths.New);
	return false;
}

void WriteCrashDump(int signal, const siginfo_t* info, void* context)
{
	DumpPaths paths;
	MakeDumpPaths(paths);
	const int fd = OpenNewDump(paths);
	if (fd < 0)
		return;

	DumpFile file(fd);
	WriteHeader(file, DumpKind::Crash);
	const pid_t self = ::gettid();
	file.Text("Signal: ");
	file.SignedDecimal(signal);
	file.Text("\nCode: ");
	file.SignedDecimal(info ? info->si_code : 0);
	file.Text("\nAddress: ");
	file.Hex(info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0);
	file.Text("\nCrashedThread: ");
	file.Decimal(static_cast<uint64_t>(self));
	file.Text("\n");
	WriteRegisters(file, static_cast<const ucontext_t*>(context));

	char name[32];
	ReadThreadName(self, name, sizeof(name));
	WriteThreadLine(file, self, name, " crashed");
	uintptr_t frames[MaxFrames];
	WriteFrames(file, frames, UnwindFromContext(context, frames, MaxFrames));
	WriteOtherThreads(file, self);
	file.Bytes(s_State.ModuleMap, s_State.ModuleMapSize);
	FinishDump(file, fd, paths);
}

// Tells the supervisor, if any, and gives it up to 2 s to capture the windows while they are still
// on screen. Without a supervisor both steps fail at once.
void NotifySupervisor()
{
	const int notify = s_State.NotifyFd.load();
	const char crash = 'C';
	if (notify < 0 || ::write(notify, &crash, 1) != 1)
		return;
	const int done = s_State.ScreenshotDoneFd.load();
	if (done < 0)
		return;
	pollfd entry { done, POLLIN, 0 };
	if (::poll(&entry, 1, 2000) == 1 && (entry.revents & POLLIN))
	{
		char byte = 0;
		[[maybe_unused]] const ssize_t count = ::read(done, &byte, 1);
	}
}

// Lets the signal end the process as it would have without us: the default action is put back
// and the signal raised again; it is blocked while this handler runs and arrives on return (a
// fault simply happens again at the same instruction).
void DieBySignal(int signal)
{
	struct sigaction defaultAction = {};
	defaultAction.sa_handler = SIG_DFL;
	::sigaction(signal, &defaultAction, nullptr);
	::raise(signal);
}

} // namespace

State& GetState()
{
	return s_State;
}

void OnFatalSignal(int signal, siginfo_t* info, void* context)
{
	if (!s_State.FatalTaken.exchange(true))
	{
		NotifySupervisor();
		WriteCrashDump(signal, info, context);
	}
	else
	{
		// Another thread is writing the one crash dump and will end the process; wait for that
		// (but not forever, should that thread be stuck) rather than end it with half a dump.
		const timespec pause { 0, 50 * 1000 * 1000 };
		for (int i = 0; i < 200; i++)
			::nanosleep(&pause, nullptr);
	}
	DieBySignal(signal);
}

void OnStackRequest(int, siginfo_t*, void* context)
{
	const int savedErrno = errno;
	const pid_t self = ::gettid();
	for (StackSlot& slot : s_State.Slots)
	{
		if (slot.Tid.load(std::memory_order_acquire) != self)
			continue;
		int expected = StackSlot::Armed;
		if (slot.State.compare_exchange_strong(expected, StackSlot::Busy, std::memory_order_acq_rel))
		{
			slot.FrameCount = UnwindFromContext(context, slot.Frames, MaxFrames);
			slot.State.store(StackSlot::Done, std::memory_order_release);
		}
		break;
	}
	errno = savedErrno;
}

void OnDumpRequestSignal(int)
{
	const int savedErrno = errno;
	const char request = 'D';
	if (s_State.WakeWriteFd >= 0)
		[[maybe_unused]] const ssize_t written = ::write(s_State.WakeWriteFd, &request, 1);
	errno = savedErrno;
}

bool WriteRequestedDump(const ThreadStack* threads, size_t threadCount, char* pendingPath, size_t pendingPathSize)
{
	DumpPaths paths;
	MakeDumpPaths(paths);
	const int fd = OpenNewDump(paths);
	if (fd < 0)
		return false;

	DumpFile file(fd);
	WriteHeader(file, DumpKind::Request);
	file.Text("RequestingThread: ");
	file.Decimal(static_cast<uint64_t>(::gettid()));
	file.Text("\n");
	for (size_t i = 0; i < threadCount; i++)
	{
		const ThreadStack& thread = threads[i];
		WriteThreadLine(file, thread.Tid, thread.Name, thread.Frames ? "" : " unanswered");
		WriteFrames(file, thread.Frames, thread.Frames ? thread.FrameCount : 0);
	}
	file.Bytes(s_State.ModuleMap, s_State.ModuleMapSize);
	if (!FinishDump(file, fd, paths))
		return false;
	if (pendingPath && pendingPathSize > 0)
		FixedText(pendingPath, pendingPathSize).Append(paths.Pending);
	return true;
}

} // namespace Vorna::CrashDump
