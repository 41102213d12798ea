#pragma once

namespace Vorna {

// Initialises libcurl's process-wide state once; every user of libcurl calls it first. Returns
// whether libcurl is ready (a failed initialisation is tried again on the next call). Any thread.
bool EnsureCurlGlobal();

} // namespace Vorna
