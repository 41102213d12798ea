#include "Vorna/Script/ScriptCallbackQueue.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

namespace Vorna {

namespace {

struct PendingWork
{
	const void* Owner = nullptr;
	uint64_t Sequence = 0;
	ScriptCallbackQueue::Work Run;
};

std::mutex s_QueueMutex; // guards s_Queue and s_NextSequence
std::deque<PendingWork> s_Queue;
uint64_t s_NextSequence = 0;

} // namespace

void ScriptCallbackQueue::Post(const void* owner, Work work)
{
	std::scoped_lock lock(s_QueueMutex);
	s_Queue.push_back({ owner, s_NextSequence++, std::move(work) });
}

void ScriptCallbackQueue::Discard(const void* owner)
{
	std::deque<PendingWork> dropped; // destroyed outside the lock: work may hold objects that lock
	{
		std::scoped_lock lock(s_QueueMutex);
		for (auto it = s_Queue.begin(); it != s_Queue.end();)
		{
			if (it->Owner == owner)
			{
				dropped.push_back(std::move(*it));
				it = s_Queue.erase(it);
			}
			else
				++it;
		}
	}
}

void ScriptCallbackQueue::RunPending()
{
	uint64_t end = 0;
	{
		std::scoped_lock lock(s_QueueMutex);
		end = s_NextSequence;
	}
	// One item at a time, so work that destroys an owner also drops that owner's later items
	// before they could run.
	for (;;)
	{
		PendingWork next;
		{
			std::scoped_lock lock(s_QueueMutex);
			if (s_Queue.empty() || s_Queue.front().Sequence >= end)
				return;
			next = std::move(s_Queue.front());
			s_Queue.pop_front();
		}
		next.Run();
	}
}

size_t ScriptCallbackQueue::GetPendingCount()
{
	std::scoped_lock lock(s_QueueMutex);
	return s_Queue.size();
}

} // namespace Vorna
