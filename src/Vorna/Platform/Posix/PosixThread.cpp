#include "Vorna/Core/Thread.h"

#include <atomic>
#include <pthread.h>

namespace Vorna {

namespace {

std::atomic<void (*)()> s_StartHook { nullptr };

// Thread names hold at most 15 bytes; a cut never splits a UTF-8 character.
std::string SystemThreadName(const std::string& name)
{
	static constexpr size_t MaxBytes = 15;
	if (name.size() <= MaxBytes)
		return name;
	size_t cut = MaxBytes;
	while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
		cut--;
	return name.substr(0, cut);
}

} // namespace

void Thread::SetName(const std::string& name)
{
	m_Name = name;
	if (m_Thread.joinable())
		pthread_setname_np(m_Thread.native_handle(), SystemThreadName(name).c_str());
}

void Thread::SetOwnName(const std::string& name)
{
	pthread_setname_np(pthread_self(), SystemThreadName(name).c_str());
}

void Thread::SetStartHook(void (*hook)())
{
	s_StartHook.store(hook);
}

void Thread::RunStartHook()
{
	if (void (*hook)() = s_StartHook.load())
		hook();
}

void Thread::Join()
{
	if (m_Thread.joinable())
		m_Thread.join();
}

} // namespace Vorna
