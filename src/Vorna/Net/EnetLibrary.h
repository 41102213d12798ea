#pragma once

// ENet must be initialised once per process and torn down only after its last user: a client
// shutting down must not pull the library from under a running server.
namespace Vorna::Net::EnetLibrary {

// Initialises ENet on the first use; false when it cannot be. Any thread.
bool Acquire();
// Ends one successful Acquire; the last one deinitialises ENet. Any thread.
void Release();

} // namespace Vorna::Net::EnetLibrary
