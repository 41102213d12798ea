#include "AgentBridge/MainThreadDispatcher.h"

#include "Vorna/Core/Log.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace Vorna {

namespace {

// Who owns a queued waiting operation: the queue until the drain takes it (Running) or the caller
// gives up on it first (Withdrawn). Exactly one of the two transitions happens.
enum class TicketState : int
{
	Queued,
	Running,
	Withdrawn,
};

struct Ticket
{
	std::atomic<TicketState> State = TicketState::Queued;
	std::promise<std::string> Result;
};

struct PendingOperation
{
	MainThreadDispatcher::Operation Run;
	std::shared_ptr<Ticket> Owner; // shared with the waiting caller
};

std::mutex s_Mutex; // guards both queues
std::condition_variable s_OperationQueued;
std::deque<PendingOperation> s_PendingOperations;
std::deque<MainThreadDispatcher::AsyncOperation> s_AsyncOperations;

std::atomic<std::thread::id> s_MainThreadId;
std::atomic<bool> s_MainThreadIdSet = false;
std::atomic<int64_t> s_TimeoutMilliseconds = MainThreadDispatcher::DefaultTimeout.count();

constexpr const char* ExceptionPrefix = "ERROR: Exception during operation: ";

// Runs a waiting operation; an exception becomes the error text, whatever was thrown.
std::string RunCatching(const MainThreadDispatcher::Operation& operation, const char* logFormat)
{
	try
	{
		return operation();
	}
	catch (const std::exception& exception)
	{
		VN_CORE_ERROR(fmt::runtime(logFormat), exception.what());
		return ExceptionPrefix + std::string(exception.what());
	}
	catch (...)
	{
		VN_CORE_ERROR(fmt::runtime(logFormat), "unknown exception");
		return ExceptionPrefix + std::string("unknown exception");
	}
}

std::optional<PendingOperation> TakePending()
{
	std::lock_guard lock(s_Mutex);
	if (s_PendingOperations.empty())
		return std::nullopt;
	PendingOperation front = std::move(s_PendingOperations.front());
	s_PendingOperations.pop_front();
	return front;
}

std::optional<MainThreadDispatcher::AsyncOperation> TakeAsync()
{
	std::lock_guard lock(s_Mutex);
	if (s_AsyncOperations.empty())
		return std::nullopt;
	MainThreadDispatcher::AsyncOperation front = std::move(s_AsyncOperations.front());
	s_AsyncOperations.pop_front();
	return front;
}

void RunAsync(const MainThreadDispatcher::AsyncOperation& operation)
{
	try
	{
		operation();
	}
	catch (const std::exception& exception)
	{
		VN_CORE_ERROR("[MainThreadDispatcher] Async operation exception: {}", exception.what());
	}
	catch (...)
	{
		VN_CORE_ERROR("[MainThreadDispatcher] Async operation exception: {}", "unknown exception");
	}
}

} // namespace

void MainThreadDispatcher::RecordMainThread()
{
	s_MainThreadId.store(std::this_thread::get_id(), std::memory_order_relaxed);
	s_MainThreadIdSet.store(true, std::memory_order_release);
}

bool MainThreadDispatcher::IsMainThread()
{
	return s_MainThreadIdSet.load(std::memory_order_acquire) && s_MainThreadId.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

std::string MainThreadDispatcher::Execute(Operation operation)
{
	if (IsMainThread())
	{
		VN_CORE_TRACE("[MainThreadDispatcher] Already on main thread, executing directly.");
		return RunCatching(operation, "[MainThreadDispatcher] Direct execution exception: {}");
	}

	auto ticket = std::make_shared<Ticket>();
	std::future<std::string> result = ticket->Result.get_future();
	{
		std::lock_guard lock(s_Mutex);
		s_PendingOperations.push_back({ std::move(operation), ticket });
	}
	s_OperationQueued.notify_all();
	VN_CORE_INFO("[MainThreadDispatcher] Operation queued, waiting for main thread...");

	if (result.wait_until(Clock::now() + GetTimeout()) == std::future_status::ready)
		return result.get();

	TicketState expected = TicketState::Queued;
	if (ticket->State.compare_exchange_strong(expected, TicketState::Withdrawn, std::memory_order_acq_rel))
	{
		VN_CORE_ERROR("[MainThreadDispatcher] Operation timed out waiting for main thread!");
		return TimeoutText;
	}
	// The main thread took it just now: its effect will happen, so its answer is the true one.
	return result.get();
}

void MainThreadDispatcher::ExecuteAsync(AsyncOperation operation)
{
	{
		std::lock_guard lock(s_Mutex);
		s_AsyncOperations.push_back(std::move(operation));
	}
	s_OperationQueued.notify_all();
}

size_t MainThreadDispatcher::ProcessPendingOperations()
{
	if (!s_MainThreadIdSet.load(std::memory_order_acquire))
		RecordMainThread();

	size_t count = 0;
	while (std::optional<PendingOperation> pending = TakePending())
	{
		TicketState expected = TicketState::Queued;
		if (!pending->Owner->State.compare_exchange_strong(expected, TicketState::Running, std::memory_order_acq_rel))
		{
			VN_CORE_WARN("[MainThreadDispatcher] Skipping an operation whose caller stopped waiting for it");
			continue;
		}
		pending->Owner->Result.set_value(RunCatching(pending->Run, "[MainThreadDispatcher] Exception: {}"));
		++count;
	}
	while (std::optional<AsyncOperation> operation = TakeAsync())
	{
		RunAsync(*operation);
		++count;
	}
	return count;
}

bool MainThreadDispatcher::HasPendingOperations()
{
	std::lock_guard lock(s_Mutex);
	return !s_PendingOperations.empty() || !s_AsyncOperations.empty();
}

bool MainThreadDispatcher::WaitForOperations(Clock::time_point deadline)
{
	std::unique_lock lock(s_Mutex);
	return s_OperationQueued.wait_until(lock, deadline, [] { return !s_PendingOperations.empty() || !s_AsyncOperations.empty(); });
}

void MainThreadDispatcher::SetTimeout(std::chrono::milliseconds timeout)
{
	s_TimeoutMilliseconds.store(timeout.count(), std::memory_order_relaxed);
}

std::chrono::milliseconds MainThreadDispatcher::GetTimeout()
{
	return std::chrono::milliseconds(s_TimeoutMilliseconds.load(std::memory_order_relaxed));
}

} // namespace Vorna
