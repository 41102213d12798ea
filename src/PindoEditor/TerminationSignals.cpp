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

// With `once`, the handler is used once: a second signal, say when closing hangs, ends the program.
void InstallHandler(int signal, bool once)
{
	struct sigaction action = {};
	action.sa_handler = &OnTerminationSignal;
	sigemptyset(&action.sa_mask);
	action.sa_flags = SA_RESTART | (once ? SA_RESETHAND : 0);
	sigaction(signal, &action, nullptr);
}

} // namespace

void TerminationSignals::Install()
{
	InstallHandler(SIGINT, true);
	InstallHandler(SIGTERM, true);
	InstallHandler(SIGHUP, false);
}

bool TerminationSignals::TakeRequest()
{
	return s_CloseRequested.exchange(false);
}

} // namespace Vorna
