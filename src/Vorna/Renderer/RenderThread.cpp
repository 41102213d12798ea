#include "Vorna/Renderer/RenderThread.h"

#include "Vorna/Renderer/Renderer.h"

#include <chrono>

#include <pthread.h>

namespace Vorna {

namespace {

float MillisecondsSince(std::chrono::steady_clock::time_point start)
{
	return std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

RenderThread::RenderThread(ThreadingPolicy policy)
	: m_Policy(policy)
{
}

RenderThread::~RenderThread()
{
	if (m_Thread.joinable())
		Terminate();
	s_RenderThreadID = std::thread::id();
}

void RenderThread::Run()
{
	m_Running = true;
	if (m_Policy != ThreadingPolicy::MultiThreaded)
		return;
	m_Thread = std::thread([this] { RenderLoop(); });
	pthread_setname_np(m_Thread.native_handle(), "Render Thread");
	s_RenderThreadID = m_Thread.get_id();
}

void RenderThread::Terminate()
{
	m_Running = false;
	Pump();
	if (m_Thread.joinable())
		m_Thread.join();
	s_RenderThreadID = std::thread::id();
}

void RenderThread::NextFrame()
{
	++m_FrameCount;
	Renderer::SwapQueues();
}

void RenderThread::Kick()
{
	if (m_Thread.joinable())
		SetState(State::Kicked);
	else
		ExecuteHandedOverQueue();
}

void RenderThread::BlockUntilRenderComplete()
{
	if (!m_Thread.joinable())
		return;
	std::unique_lock lock(m_StateMutex);
	m_StateChanged.wait(lock, [this] { return m_State == State::Idle; });
}

void RenderThread::Pump()
{
	NextFrame();
	Kick();
	BlockUntilRenderComplete();
}

void RenderThread::SetState(State state)
{
	{
		std::scoped_lock lock(m_StateMutex);
		m_State = state;
	}
	m_StateChanged.notify_all();
}

void RenderThread::ExecuteHandedOverQueue()
{
	const auto start = std::chrono::steady_clock::now();
	Renderer::RT_ExecuteHandedOverQueue();
	m_WorkTime = MillisecondsSince(start);
}

// Terminate clears the running flag before its last kick, so the loop executes that frame and
// only then leaves. The flag is read when a kick is taken, never after a frame: a loop that
// finished frame N just as Terminate cleared the flag must still execute the last kick, or
// Terminate would wait for it forever.
void RenderThread::RenderLoop()
{
	for (;;)
	{
		const auto waitStart = std::chrono::steady_clock::now();
		bool lastFrame = false;
		{
			std::unique_lock lock(m_StateMutex);
			m_StateChanged.wait(lock, [this] { return m_State == State::Kicked; });
			m_State = State::Busy;
			lastFrame = !m_Running;
		}
		m_WaitTime = MillisecondsSince(waitStart);

		ExecuteHandedOverQueue();
		SetState(State::Idle);
		if (lastFrame)
			return;
	}
}

} // namespace Vorna
