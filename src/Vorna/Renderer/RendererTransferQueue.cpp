#include "Vorna/Renderer/RendererTransferQueue.h"

#include <utility>

namespace Vorna {

void RendererTransferQueue::Submit(std::function<void()> work)
{
	std::scoped_lock lock(m_Mutex);
	m_Pending.push_back(std::move(work));
}

void RendererTransferQueue::Drain()
{
	std::vector<std::function<void()>> work;
	{
		std::scoped_lock lock(m_Mutex);
		work.swap(m_Pending);
	}
	for (std::function<void()>& item : work)
		item();
}

size_t RendererTransferQueue::GetPendingCount() const
{
	std::scoped_lock lock(m_Mutex);
	return m_Pending.size();
}

} // namespace Vorna
