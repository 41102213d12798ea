#include "Vorna/CrashReporter/CrashDumpWriter.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Core/Thread.h"
#include "Vorna/CrashReporter/CrashDumpState.h"

#define UNW_LOCAL_ONLY
#include <libunwind.h>

#include "Vorna/CrashReporter/CrashDumpUnwind.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <fstream>
#include <link.h>
#include <mutex>
#include <poll.h>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

constexpr const char* LogTag = "Crash";
// Enough for libunwind, the dump writer's buffers and the frames of the handler itself.
constexpr size_t AltStackBytes = 256 * 1024;
constexpr int FatalSignals[] = { SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP };

// Guards the stack slots: one requested dump at a time.
std::mutex s_DumpMutex;
int s_WakeReadFd = -1;
// Lives as long as the process: it blocks on the request pipe and is never joined.
Thread* s_DumpThread = nullptr;

bool CopyText(char* target, size_t size, const std::string& text)
{
	if (text.size() + 1 > size)
		return false;
	std::memcpy(target, text.c_str(), text.size() + 1);
	return true;
}

// An alternate signal stack with a guard page below it, released when its thread ends.
class AltStack
{
public:
	AltStack()
	{
		const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
		void* memory = ::mmap(nullptr, AltStackBytes + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
		if (memory == MAP_FAILED)
			return;
		::mprotect(memory, page, PROT_NONE);
		stack_t stack {};
		stack.ss_sp = static_cast<char*>(memory) + page;
		stack.ss_size = AltStackBytes;
		if (::sigaltstack(&stack, nullptr) != 0)
		{
			::munmap(memory, AltStackBytes + page);
			return;
		}
		m_Memory = memory;
		m_Bytes = AltStackBytes + page;
	}

	~AltStack()
	{
		if (!m_Memory)
			return;
		stack_t disable {};
		disable.ss_flags = SS_DISABLE;
		::sigaltstack(&disable, nullptr);
		::munmap(m_Memory, m_Bytes);
	}

	AltStack(const AltStack&) = delete;
	AltStack& operator=(const AltStack&) = delete;

private:
	void* m_Memory = nullptr;
	size_t m_Bytes = 0;
};

std::string HexText(uint64_t value)
{
	return fmt::format("0x{:016x}", value);
}

std::string BuildIdOf(const dl_phdr_info& info)
{
	for (int i = 0; i < info.dlpi_phnum; i++)
	{
		const ElfW(Phdr)& header = info.dlpi_phdr[i];
		if (header.p_type != PT_NOTE)
			continue;
		const auto* cursor = reinterpret_cast<const uint8_t*>(info.dlpi_addr + header.p_vaddr);
		const uint8_t* end = cursor + header.p_memsz;
		while (cursor + sizeof(ElfW(Nhdr)) <= end)
		{
			const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(cursor);
			const uint8_t* name = cursor + sizeof(ElfW(Nhdr));
			const uint8_t* description = name + ((note->n_namesz + 3) & ~3u);
			if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0)
			{
				std::string id;
				for (uint32_t b = 0; b < note->n_descsz; b++)
					id += fmt::format("{:02x}", description[b]);
				return id;
			}
			cursor = description + ((note->n_descsz + 3) & ~3u);
		}
	}
	return "-";
}

// One "Module <start> <end> <bias> <build id> <path>" line per loaded object with a file.
std::string ReadModuleMap()
{
	std::string map;
	std::error_code error;
	const std::string exe = fs::read_symlink("/proc/self/exe", error).string();
	std::pair<std::string*, const std::string*> output(&map, &exe);
	::dl_iterate_phdr([](dl_phdr_info* info, size_t, void* data) -> int {
		auto& [lines, exePath] = *static_cast<std::pair<std::string*, const std::string*>*>(data);
		std::string path = info->dlpi_name ? info->dlpi_name : "";
		if (path.empty())
			path = *exePath;
		if (path.empty() || path.front() != '/')
			return 0; // the vDSO and other objects without a file
		uint64_t start = UINT64_MAX;
		uint64_t end = 0;
		for (int i = 0; i < info->dlpi_phnum; i++)
		{
			const ElfW(Phdr)& header = info->dlpi_phdr[i];
			if (header.p_type != PT_LOAD)
				continue;
			start = std::min<uint64_t>(start, info->dlpi_addr + header.p_vaddr);
			end = std::max<uint64_t>(end, info->dlpi_addr + header.p_vaddr + header.p_memsz);
		}
		if (start >= end)
			return 0;
		*lines += fmt::format("Module {} {} {} {} {}\n", HexText(start), HexText(end), HexText(info->dlpi_addr), BuildIdOf(*info), path);
		return 0;
	}, &output);
	return map;
}

// The highest real-time signal nobody has claimed: glibc and threading libraries use the low ones.
int FindFreeRealtimeSignal()
{
	for (int signal = SIGRTMAX; signal >= SIGRTMIN; signal--)
	{
		struct sigaction current {};
		if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL && !(current.sa_flags & SA_SIGINFO))
			return signal;
	}
	return 0;
}

bool InstallHandler(int signal, void (*handler)(int, siginfo_t*, void*), int flags)
{
	struct sigaction action {};
	action.sa_sigaction = handler;
	action.sa_flags = SA_SIGINFO | SA_ONSTACK | flags;
	sigemptyset(&action.sa_mask);
	return ::sigaction(signal, &action, nullptr) == 0;
}

std::vector<pid_t> ListThreads()
{
	std::vector<pid_t> threads;
	std::error_code error;
	for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/task", error))
	{
		const std::string name = entry.path().filename().string();
		pid_t tid = 0;
		if (std::from_chars(name.data(), name.data() + name.size(), tid).ec == std::errc() && tid > 0)
			threads.push_back(tid);
	}
	std::sort(threads.begin(), threads.end());
	return threads;
}

std::string ThreadName(pid_t tid)
{
	std::ifstream file(fmt::format("/proc/self/task/{}/comm", tid));
	std::string name;
	std::getline(file, name);
	return name;
}

void RunDumpThread()
{
	for (;;)
	{
		char bytes[64];
		const ssize_t count = ::read(s_WakeReadFd, bytes, sizeof(bytes));
		if (count < 0 && errno == EINTR)
			continue;
		if (count <= 0)
			return;
		// Requests that arrived while a dump was being written are answered by the next one.
		pollfd entry { s_WakeReadFd, POLLIN, 0 };
		while (::poll(&entry, 1, 0) == 1 && ::read(s_WakeReadFd, bytes, sizeof(bytes)) > 0)
		{
		}
		CrashDumpWriter::WriteDump();
	}
}

int32_t s_StackTimeoutMs = 1000;

} // namespace

namespace CrashDump {

uint32_t UnwindSelf(uintptr_t* frames, uint32_t maxFrames)
{
	unw_context_t context;
	unw_cursor_t cursor;
	if (unw_getcontext(&context) != 0 || unw_init_local(&cursor, &context) != 0)
		return 0;
	return CollectFrames(cursor, frames, maxFrames);
}

} // namespace CrashDump

bool CrashDumpWriter::Install(const CrashDumpWriterSpecification& specification)
{
	CrashDump::State& state = CrashDump::GetState();
	if (state.Installed.load())
	{
		VN_CORE_ERROR_TAG(LogTag, "The crash dump writer is installed already");
		return false;
	}

	std::error_code error;
	for (const char* folder : { "new", "pending", "metrics" })
		fs::create_directories(specification.DatabaseFolder / folder, error);
	const fs::path database = fs::absolute(specification.DatabaseFolder, error);
	if (error || !fs::is_directory(database / "new") || !fs::is_directory(database / "pending"))
	{
		VN_CORE_ERROR_TAG(LogTag, "Cannot create the crash dump database at {}: {}", specification.DatabaseFolder.string(), error.message());
		return false;
	}
	const std::string newFolder = (database / "new").string() + "/";
	const std::string pendingFolder = (database / "pending").string() + "/";
	const std::string modules = ReadModuleMap();
	if (!CopyText(state.NewFolder, sizeof(state.NewFolder), newFolder) || !CopyText(state.PendingFolder, sizeof(state.PendingFolder), pendingFolder))
	{
		VN_CORE_ERROR_TAG(LogTag, "The crash dump database path is too long: {}", database.string());
		return false;
	}
	CopyText(state.Product, sizeof(state.Product), specification.ProductName.substr(0, sizeof(state.Product) - 1));
	CopyText(state.Version, sizeof(state.Version), specification.Version.substr(0, sizeof(state.Version) - 1));
	state.ModuleMapSize = std::min(modules.size(), sizeof(state.ModuleMap));
	std::memcpy(state.ModuleMap, modules.data(), state.ModuleMapSize);
	s_StackTimeoutMs = specification.StackTimeoutMs;

	int wake[2];
	if (::pipe2(wake, O_CLOEXEC) != 0)
	{
		VN_CORE_ERROR_TAG(LogTag, "Cannot create the dump request pipe: {}", std::strerror(errno));
		return false;
	}
	// A full pipe already holds a request; the signal handler must never block on it.
	::fcntl(wake[1], F_SETFL, ::fcntl(wake[1], F_GETFL) | O_NONBLOCK);
	s_WakeReadFd = wake[0];
	state.WakeWriteFd = wake[1];
	state.StackSignal = FindFreeRealtimeSignal();

	PrepareThread();
	Thread::SetStartHook(&CrashDumpWriter::PrepareThread);

	bool installed = true;
	for (int signal : FatalSignals)
		installed &= InstallHandler(signal, &CrashDump::OnFatalSignal, 0);
	if (state.StackSignal != 0)
		installed &= InstallHandler(state.StackSignal, &CrashDump::OnStackRequest, SA_RESTART);
	struct sigaction request {};
	request.sa_handler = &CrashDump::OnDumpRequestSignal;
	request.sa_flags = SA_RESTART | SA_ONSTACK;
	sigemptyset(&request.sa_mask);
	installed &= ::sigaction(SIGUSR1, &request, nullptr) == 0;
	if (!installed)
		VN_CORE_ERROR_TAG(LogTag, "Some crash signal handlers could not be installed: {}", std::strerror(errno));

	state.Installed.store(true);
	s_DumpThread = new Thread("Crash Dump");
	s_DumpThread->Start(&RunDumpThread);
	VN_CORE_INFO_TAG(LogTag, "Crash dumps go to {}", database.string());
	return true;
}

bool CrashDumpWriter::IsInstalled()
{
	return CrashDump::GetState().Installed.load();
}

void CrashDumpWriter::RequestDump()
{
	CrashDump::OnDumpRequestSignal(SIGUSR1);
}

fs::path CrashDumpWriter::WriteDump()
{
	CrashDump::State& state = CrashDump::GetState();
	if (!state.Installed.load())
		return {};

	std::lock_guard lock(s_DumpMutex);
	const pid_t self = ::gettid();
	const pid_t pid = ::getpid();
	std::vector<pid_t> threads = ListThreads();
	if (threads.size() > CrashDump::MaxThreads)
		threads.resize(CrashDump::MaxThreads);

	// Ask every other thread for its stack; each answers from its own signal handler.
	for (size_t i = 0; i < threads.size(); i++)
	{
		CrashDump::StackSlot& slot = state.Slots[i];
		slot.FrameCount = 0;
		slot.State.store(CrashDump::StackSlot::Armed);
		slot.Tid.store(threads[i], std::memory_order_release);
		if (threads[i] == self)
		{
			slot.FrameCount = CrashDump::UnwindSelf(slot.Frames, CrashDump::MaxFrames);
			slot.State.store(CrashDump::StackSlot::Done);
		}
		else if (state.StackSignal == 0 || ::tgkill(pid, threads[i], state.StackSignal) != 0)
		{
			slot.State.store(CrashDump::StackSlot::Abandoned); // ended meanwhile, or no signal to ask with
		}
	}

	const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(s_StackTimeoutMs);
	auto allAnswered = [&] {
		for (size_t i = 0; i < threads.size(); i++)
		{
			const int answer = state.Slots[i].State.load(std::memory_order_acquire);
			if (answer == CrashDump::StackSlot::Armed || answer == CrashDump::StackSlot::Busy)
				return false;
		}
		return true;
	};
	while (!allAnswered() && std::chrono::steady_clock::now() < deadline)
		std::this_thread::sleep_for(std::chrono::milliseconds(1));

	std::vector<std::string> names(threads.size());
	std::vector<CrashDump::ThreadStack> stacks(threads.size());
	for (size_t i = 0; i < threads.size(); i++)
	{
		CrashDump::StackSlot& slot = state.Slots[i];
		int expected = CrashDump::StackSlot::Armed;
		slot.State.compare_exchange_strong(expected, CrashDump::StackSlot::Abandoned);
		// A thread caught in the middle of unwinding finishes in microseconds.
		while (slot.State.load(std::memory_order_acquire) == CrashDump::StackSlot::Busy)
			std::this_thread::yield();
		names[i] = ThreadName(threads[i]);
		stacks[i].Tid = threads[i];
		stacks[i].Name = names[i].c_str();
		if (slot.State.load(std::memory_order_acquire) == CrashDump::StackSlot::Done)
		{
			stacks[i].Frames = slot.Frames;
			stacks[i].FrameCount = slot.FrameCount;
		}
	}

	char pendingPath[CrashDump::MaxPath + 64];
	const bool written = CrashDump::WriteRequestedDump(stacks.data(), stacks.size(), pendingPath, sizeof(pendingPath));
	for (size_t i = 0; i < threads.size(); i++)
	{
		state.Slots[i].Tid.store(0, std::memory_order_release);
		state.Slots[i].State.store(CrashDump::StackSlot::Free);
	}
	if (!written)
	{
		VN_CORE_ERROR_TAG(LogTag, "Cannot write a crash dump into {}: {}", state.NewFolder, std::strerror(errno));
		return {};
	}
	return pendingPath;
}

void CrashDumpWriter::PrepareThread()
{
	thread_local AltStack s_AltStack;
}

} // namespace Vorna
