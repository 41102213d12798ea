#pragma once

#include "Vorna/Core/Timestep.h"

#include <filesystem>
#include <string>

namespace Vorna {

// The sign-in service: signs the user in through the browser and receives the browser's
// "pindoengine://" deep links. Until sign-in exists it signs nobody in: a deep link handed to it
// is kept pending and logged (without its query, which carries the sign-in code). Main thread.
class AuthService
{
public:
	// The process's service, created on first use.
	static AuthService& Get();

	// Hands the link to an editor that is already running. False: no running editor took it.
	static bool TryForwardDeepLink(const std::string& url);

	// Starts the service with its files below `storageFolder`.
	void Init(const std::filesystem::path& storageFolder);
	// Continues a sign-in from a deep link.
	void HandleDeepLink(const std::string& url);
	// Per-frame work.
	void Update(Timestep timestep);
	// Stops the service's listener and threads.
	void Shutdown();

	// The last deep link handed over and not yet acted on; empty when none.
	const std::string& GetPendingDeepLink() const { return m_PendingDeepLink; }

private:
	AuthService() = default;

	std::string m_PendingDeepLink;
};

} // namespace Vorna
