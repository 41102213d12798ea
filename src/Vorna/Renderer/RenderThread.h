#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Vorna {

enum class ThreadingPolicy : uint8_t
{
	None = 0,
	SingleThreaded = 1, // the main thread executes the recorded commands when a frame is kicked
	MultiThreaded = 2   // a render thread executes them
};

// Hands the commands recorded during a frame to whoever executes them: the render thread under
// the multi-threaded policy, the main thread itself under the single-threaded one. Main thread,
// except the render loop.
class RenderThread
{
public:
	explicit RenderThread(ThreadingPolicy policy);
	// Stops and joins a render thread that was not terminated.
	~RenderThread();

	RenderThread(const RenderThread&) = delete;
	RenderThread& operator=(const RenderThread&) = delete;

	// Starts the render thread ("Render Thread") under the multi-threaded policy; nothing otherwise.
	void Run();
	// Hands over one last frame, then stops and joins the render thread.
	void Terminate();
	// Counts the frame and swaps the command queues: what was recorded is handed over.
	void NextFrame();
	// Lets the handed-over commands execute; under the single-threaded policy runs them at once.
	void Kick();
	// Waits until the render thread is idle (returns at once under the single-threaded policy).
	void BlockUntilRenderComplete();
	// NextFrame, Kick, then wait: one synchronous hand-over.
	void Pump();

	bool IsRunning() const { return m_Running; }
	ThreadingPolicy GetPolicy() const { return m_Policy; }
	// Frames handed over so far.
	uint32_t GetFrameCount() const { return m_FrameCount; }
	// Milliseconds the render loop last waited for a kick, and last spent executing. Any thread.
	float GetWaitTime() const { return m_WaitTime; }
	float GetWorkTime() const { return m_WorkTime; }

	// Whether the caller is the dedicated render thread; false on every thread under the
	// single-threaded policy. Any thread.
	static bool IsCurrentThreadRT() { return s_RenderThreadID.load() == std::this_thread::get_id(); }

private:
	enum class State : uint8_t
	{
		Idle,
		Kicked,
		Busy
	};

	void RenderLoop();
	void ExecuteHandedOverQueue();
	void SetState(State state);

private:
	ThreadingPolicy m_Policy;
	std::thread m_Thread;
	std::atomic<bool> m_Running = false;
	std::atomic<uint32_t> m_FrameCount = 0;
	std::atomic<float> m_WaitTime = 0.0f;
	std::atomic<float> m_WorkTime = 0.0f;

	std::mutex m_StateMutex; // guards m_State
	std::condition_variable m_StateChanged;
	State m_State = State::Idle;

	// Default-constructed (no thread) while no dedicated render thread runs.
	static inline std::atomic<std::thread::id> s_RenderThreadID;
};

} // namespace Vorna
