#include "PindoEditor/TerminationSignals.h"

#include <atomic>
#include <csignal>

namespace Vorna {

namespace {

// A signal handler may only touch lock-free atomics.
std::atomic<bool> s_CloseRequested = false;
static_assert(std::atomic<bool>::is_always_lock_free);

void OnTerminationSignal(int)
{
	s_CloseRequested.store(true);
}

void InstallHandler(int signal)
{
	struct sigaction action = {};
	action.sa_handler = &OnTerminationSignal;
	sigemptyset(&action.sa_mask);
	// The handler is used once: a second signal, say when closing hangs, ends the program.
	action.sa_flags = SA_RESETHAND | SA_RESTART;
	sigaction(signal, &action, nullptr);
}

} // namespace

void TerminationSignals::Install()
{
	InstallHandler(SIGINT);
	InstallHandler(SIGTERM);
}

bool TerminationSignals::TakeRequest()
{
	return s_CloseRequested.exchange(false);
}

} // namespace Vorna
