#include "Vorna/Renderer/RenderCommandBuffer.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Vulkan/DeviceManager.h"
#include "Vorna/Renderer/Renderer.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace Vorna {

namespace {

std::atomic<bool> s_LogSubmissions = [] {
	const char* value = std::getenv("VORNA_LOG_RENDER_SUBMISSIONS");
	return value && std::strcmp(value, "1") == 0;
}();

RHI::IDevice* GraphicsDevice()
{
	DeviceManager* manager = Application::GetGraphicsDeviceManager();
	return manager ? manager->GetDevice() : nullptr;
}

} // namespace

float SmoothTimerSample(std::optional<float> previous, float sample)
{
	if (!previous)
		return sample;
	return float(0.9 * double(*previous) + 0.1 * double(sample));
}

RenderCommandBuffer::RenderCommandBuffer(uint32_t count, bool timing, std::string debugName)
	: m_TimingEnabled(timing), m_DebugName(std::move(debugName))
{
	m_ListCount = count == 0 ? Renderer::GetConfig().FramesInFlight : count;
	VN_CORE_VERIFY(m_ListCount >= 1 && m_ListCount <= MaxLists, "A render command buffer holds 1 to 3 command lists");
	RHI::IDevice* device = GraphicsDevice();
	VN_CORE_VERIFY(device != nullptr, "Render command buffer '{}' needs a graphics device", m_DebugName);
	for (uint32_t slot = 0; slot < m_ListCount; ++slot)
	{
		m_CommandLists[slot] = device->createCommandList();
		if (m_TimingEnabled)
			m_TimerQueries[slot] = device->createTimerQuery();
	}
}

RenderCommandBuffer::~RenderCommandBuffer() = default;

void RenderCommandBuffer::Begin()
{
	Renderer::Submit([buffer = Ref<RenderCommandBuffer>(this)] { buffer->RT_Begin(); });
}

void RenderCommandBuffer::End()
{
	Renderer::Submit([buffer = Ref<RenderCommandBuffer>(this)] { buffer->RT_End(); });
}

void RenderCommandBuffer::Submit()
{
	Renderer::Submit([buffer = Ref<RenderCommandBuffer>(this)] { buffer->RT_Submit(); });
}

void RenderCommandBuffer::RT_Begin()
{
	m_ActiveSlot = Renderer::RT_GetCurrentFrameIndex() % m_ListCount;
	m_Recording = true;
	m_ActiveCommandList = m_CommandLists[m_ActiveSlot];
	m_ActiveCommandList->open();

	if (m_TimingEnabled)
	{
		RHI::IDevice* device = GraphicsDevice();
		m_ActiveTimerQuery = m_TimerQueries[m_ActiveSlot];
		if (device->pollTimerQuery(m_ActiveTimerQuery))
			m_ExecutionGPUTimes[m_ActiveSlot] = device->getTimerQueryTime(m_ActiveTimerQuery) * 1000.0f;
		device->resetTimerQuery(m_ActiveTimerQuery);
		m_ActiveCommandList->beginTimerQuery(m_ActiveTimerQuery);
		m_WholeBufferQueryBegun = true;

		for (auto& [name, query] : m_NamedQueries[m_ActiveSlot])
		{
			if (!query || !device->pollTimerQuery(query))
				continue;
			const float sample = device->getTimerQueryTime(query) * 1000.0f;
			const auto result = m_TimerQueryResults.find(name);
			const std::optional<float> previous = result == m_TimerQueryResults.end() ? std::nullopt : std::optional<float>(result->second);
			m_TimerQueryResults[name] = SmoothTimerSample(previous, sample);
		}
	}
	RT_BeginMarker(m_DebugName);
}

void RenderCommandBuffer::RT_End()
{
	RT_EndMarker();
	if (m_TimingEnabled)
	{
		if (m_WholeBufferQueryBegun)
			m_ActiveCommandList->endTimerQuery(m_ActiveTimerQuery);
		m_WholeBufferQueryBegun = false;
		m_ActiveTimerQuery = nullptr;
	}
	m_ActiveCommandList->close();
	m_ActiveCommandList = nullptr;
}

void RenderCommandBuffer::RT_Submit()
{
	if (s_LogSubmissions)
		VN_CORE_TRACE_TAG("Renderer", "Submitting Render Command Buffer {}", m_DebugName);
	if (!m_Recording)
	{
		VN_CORE_ERROR_TAG("Renderer", "RenderCommandBuffer::RT_Submit called without RT_Begin/RT_End for '{}'", m_DebugName);
		return;
	}
	if (m_TimingEnabled && !m_OpenTimerQueries.empty())
	{
		VN_CORE_WARN_TAG("Renderer", "Mismatched timer queries '{}'!", m_OpenTimerQueries.front());
		m_OpenTimerQueries.clear();
	}

	RHI::IDevice* device = GraphicsDevice();
	{
		std::scoped_lock lock(Renderer::GetGraphicsQueueLock());
		if (m_WaitSemaphore)
		{
			device->queueWaitForSemaphore(RHI::CommandQueue::Graphics, m_WaitSemaphore, 0);
			m_WaitSemaphore = nullptr;
		}
		RHI::ICommandList* lists[] = { m_CommandLists[m_ActiveSlot].Get() };
		device->executeCommandLists(lists, 1);
	}
	m_Recording = false;
}

void RenderCommandBuffer::RT_BeginMarker(const std::string& name)
{
	VN_CORE_VERIFY(m_ActiveCommandList != nullptr);
	m_ActiveCommandList->beginMarker(name.c_str());
}

void RenderCommandBuffer::RT_EndMarker()
{
	VN_CORE_VERIFY(m_ActiveCommandList != nullptr);
	m_ActiveCommandList->endMarker();
}

void RenderCommandBuffer::RT_BeginTimerQuery(const std::string& name)
{
	if (!m_TimingEnabled)
		return;
	const uint32_t slot = Renderer::RT_GetCurrentFrameIndex() % m_ListCount;
	RHI::TimerQueryHandle& query = m_NamedQueries[slot][name];
	RHI::IDevice* device = GraphicsDevice();
	if (!query)
		query = device->createTimerQuery();
	if (!query)
	{
		VN_CORE_ERROR_TAG("Renderer", "Failed to create timer query for '{}'!", name);
		return;
	}
	device->resetTimerQuery(query);
	m_ActiveCommandList->beginTimerQuery(query);
	m_OpenTimerQueries.push_back(name);
}

void RenderCommandBuffer::RT_EndTimerQuery()
{
	if (!m_TimingEnabled)
		return;
	if (m_OpenTimerQueries.empty())
	{
		VN_CORE_WARN_TAG("Renderer", "Mismatched GPU Queries!, last was {}", m_LastTimerQueryName);
		return;
	}
	const std::string name = m_OpenTimerQueries.back();
	m_OpenTimerQueries.pop_back();
	const uint32_t slot = Renderer::RT_GetCurrentFrameIndex() % m_ListCount;
	const auto found = m_NamedQueries[slot].find(name);
	if (found == m_NamedQueries[slot].end() || !found->second)
	{
		VN_CORE_ERROR_TAG("Renderer", "Mismatched GPU Queries! {}", name);
		return;
	}
	m_ActiveCommandList->endTimerQuery(found->second);
	m_LastTimerQueryName = name;
}

float RenderCommandBuffer::GetExecutionGPUTime(uint32_t frameIndex) const
{
	return m_TimingEnabled ? m_ExecutionGPUTimes[frameIndex % m_ListCount] : 0.0f;
}

float RenderCommandBuffer::GetTimerQueryTime(const std::string& name) const
{
	if (!m_TimingEnabled)
		return 0.0f;
	const auto found = m_TimerQueryResults.find(name);
	return found == m_TimerQueryResults.end() ? 0.0f : found->second;
}

void RenderCommandBuffer::LockQueue()
{
	Renderer::GetGraphicsQueueLock().lock();
}

void RenderCommandBuffer::UnlockQueue()
{
	Renderer::GetGraphicsQueueLock().unlock();
}

void RenderCommandBuffer::SetLogSubmissions(bool enabled)
{
	s_LogSubmissions = enabled;
}

} // namespace Vorna
