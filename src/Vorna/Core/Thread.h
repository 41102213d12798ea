#pragma once

#include "Vorna/Core/Assert.h"

#include <string>
#include <functional>
#include <thread>
#include <type_traits>
#include <utility>

namespace Vorna {

// A named thread. The owner starts it and joins it before destroying it: destroying a started,
// unjoined thread ends the program. Not locked: start, join and destroy it from its owning thread.
class Thread
{
public:
	// Stores the name; starts nothing.
	explicit Thread(std::string name) : m_Name(std::move(name)) {}

	// Runs the callable with the arguments on a new thread and names it. Starting again before
	// Join is a bug: fatal.
	template<typename Function, typename... Args>
	void Start(Function&& function, Args&&... args)
	{
		VN_CORE_VERIFY(!m_Thread.joinable(), "Thread started twice");
		m_Thread = std::thread(
			[](std::decay_t<Function> body, std::decay_t<Args>... bodyArgs) {
				RunStartHook();
				std::invoke(std::move(body), std::move(bodyArgs)...);
			},
			std::forward<Function>(function), std::forward<Args>(args)...);
		SetName(m_Name);
	}

	// Names the object's running thread (cut to the 15 bytes the system allows); the name is kept
	// for the next Start.
	void SetName(const std::string& name);
	// Names the calling thread (cut to 15 bytes).
	static void SetOwnName(const std::string& name);

	// Waits for a started thread to end; returns at once when none runs.
	void Join();
	// The running thread's native handle; 0 when none runs.
	// (std::thread offers its handle only through a non-const call that changes nothing.)
	std::thread::native_handle_type GetID() const { return m_Thread.joinable() ? const_cast<std::thread&>(m_Thread).native_handle() : 0; }
	const std::string& GetName() const { return m_Name; }

	// A function every Thread runs first on its new thread (the crash dump writer gives each
	// thread its alternate signal stack there); null for none. Any thread.
	static void SetStartHook(void (*hook)());

private:
	static void RunStartHook();

	std::string m_Name;
	std::thread m_Thread;
};

} // namespace Vorna
