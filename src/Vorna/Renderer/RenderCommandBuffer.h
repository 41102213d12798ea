#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/RHI/CommandList.h"
#include "Vorna/RHI/Resources.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct VkSemaphore_T* VkSemaphore;

namespace Vorna {

// Counters of the pipeline's stages for one command list; none are gathered yet, so all stay 0.
struct PipelineStatistics
{
	uint64_t InputAssemblyVertices = 0;
	uint64_t InputAssemblyPrimitives = 0;
	uint64_t VertexShaderInvocations = 0;
	uint64_t ClippingInvocations = 0;
	uint64_t ClippingPrimitives = 0;
	uint64_t FragmentShaderInvocations = 0;
	uint64_t ComputeShaderInvocations = 0;
};


// The milliseconds a named timer query shows: the first sample as measured, then 10 % toward each
// new one. Pure.
float SmoothTimerSample(std::optional<float> previous, float sample);

// The renderer's unit of GPU recording: a ring of up to 3 command lists, one per frame slot, opened,
// recorded, closed and executed on the graphics queue once per use, with optional GPU timing (one
// query around the whole buffer, named queries inside), a debug marker named after the buffer, and
// a semaphore the next execution waits on. Begin, End and Submit queue their RT_ forms; the RT_
// forms run on the render thread (or at once in immediate submission).
class RenderCommandBuffer : public RefCounted
{
public:
	// `count` lists (0: one per frame in flight, at most 3), `timing` on or off.
	RenderCommandBuffer(uint32_t count = 0, bool timing = false, std::string debugName = "");
	~RenderCommandBuffer() override;

	void Begin();
	void End();
	void Submit();

	// Opens the list of the current frame slot, starts the whole-buffer query and collects the
	// results of the queries recorded N frames ago.
	void RT_Begin();
	void RT_End();
	// Executes the closed list under the graphics-queue lock, after the semaphore RT_Wait gave. A
	// submit without RT_Begin logs an error and submits nothing.
	void RT_Submit();
	void RT_Wait(VkSemaphore semaphore) { m_WaitSemaphore = semaphore; }
	void RT_BeginMarker(const std::string& name);
	void RT_EndMarker();
	void RT_BeginTimerQuery(const std::string& name);
	void RT_EndTimerQuery();

	RHI::ICommandList* GetActiveCommandList() const { return m_ActiveCommandList.Get(); }
	// The states the renderer's pass and draw commands fill and then commit to the active list.
	RHI::GraphicsState& GetGraphicsState() { return m_GraphicsState; }
	RHI::ComputeState& GetComputeState() { return m_ComputeState; }
	void RT_CommitGraphicsState() { m_ActiveCommandList->setGraphicsState(m_GraphicsState); }
	void RT_CommitComputeState() { m_ActiveCommandList->setComputeState(m_ComputeState); }
	uint32_t GetListCount() const { return m_ListCount; }
	const std::string& GetDebugName() const { return m_DebugName; }

	// Milliseconds of the whole buffer in the slot of a frame index; 0 without timing.
	float GetExecutionGPUTime(uint32_t frameIndex) const;
	const PipelineStatistics& GetPipelineStatistics(uint32_t frameIndex) const { return m_PipelineStatistics[frameIndex % m_ListCount]; }
	// Smoothed milliseconds of a named query; 0 without timing or before its first result.
	float GetTimerQueryTime(const std::string& name) const;

	// The graphics-queue lock every submission holds; a thread holding it must not lock it again.
	static void LockQueue();
	static void UnlockQueue();
	// Logs each submission at trace level (off by default: it would flood the log).
	static void SetLogSubmissions(bool enabled);

private:
	static constexpr uint32_t MaxLists = 3;

	uint32_t m_ListCount = 1;
	std::array<RHI::CommandListHandle, MaxLists> m_CommandLists;
	std::array<RHI::TimerQueryHandle, MaxLists> m_TimerQueries;
	std::array<float, MaxLists> m_ExecutionGPUTimes{};
	bool m_TimingEnabled = false;
	std::string m_DebugName;
	RHI::CommandListHandle m_ActiveCommandList;
	RHI::TimerQueryHandle m_ActiveTimerQuery;
	uint32_t m_ActiveSlot = 0;
	bool m_Recording = false;
	bool m_WholeBufferQueryBegun = false;
	VkSemaphore m_WaitSemaphore = nullptr;
	RHI::GraphicsState m_GraphicsState;
	RHI::ComputeState m_ComputeState;
	std::string m_LastTimerQueryName;
	std::array<std::unordered_map<std::string, RHI::TimerQueryHandle>, MaxLists> m_NamedQueries;
	std::unordered_map<std::string, float> m_TimerQueryResults;
	std::vector<std::string> m_OpenTimerQueries;
	std::array<PipelineStatistics, MaxLists> m_PipelineStatistics{};
};

} // namespace Vorna
