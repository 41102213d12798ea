#pragma once

#include "Vorna/Core/Timestep.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

namespace Vorna {

// The sign-in service: signs the user in through the browser (a PKCE sign-in on the hub's page)
// and receives the browser's "pindoengine://" deep links; holds the signed-in user's ID token and
// name. Deep links are kept pending and logged (without their query, which carries the sign-in
// code) until the code exchange exists. The token getters may be called from any thread; the rest
// from the main thread unless said otherwise.
class AuthService
{
public:
	enum class State : int32_t
	{
		SignedOut = 0,
		InProgress = 1,
		SignedIn = 2
	};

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

	// Clears the last sign-in error, makes a new PKCE verifier and state, opens the hub's sign-in
	// page in the browser and sets the state to InProgress; does not wait for the user.
	void StartLoginFlow();
	// Where a finished sign-in lands: stores the user's ID token and name and sets the state to
	// SignedIn. Any thread.
	void CompleteSignIn(const std::string& idToken, const std::string& username);
	// When signed in, sends the hub's sign-out request and waits for it (its outcome is ignored);
	// in every state clears the tokens and ends signed out. Blocks for the request.
	void Logout();

	State GetState() const;
	// Signed in with a non-empty ID token. Any thread.
	bool IsAuthenticated() const;
	// The ID token; empty when none. Any thread.
	std::string GetIdToken() const;
	// "Authorization: Bearer " and the ID token (the prefix alone without one). Any thread.
	std::string GetBearerHeader() const;
	// The user's name from the last user information; empty before any. Any thread.
	std::string GetUsername() const;
	// The sign-in page address the last StartLoginFlow opened; empty before one.
	std::string GetLastLoginUrl() const;

	// Replaces how the sign-in page is opened (the desktop's browser by default); tests record it.
	void SetBrowserOpener(std::function<void(const std::string&)> opener);

	// The last deep link handed over and not yet acted on; empty when none.
	const std::string& GetPendingDeepLink() const { return m_PendingDeepLink; }

private:
	AuthService() = default;

	std::string m_PendingDeepLink;

	mutable std::mutex m_TokenMutex; // guards the state, the tokens and the sign-in attempt
	State m_State = State::SignedOut;
	std::string m_IdToken;
	std::string m_Verifier;
	std::string m_LoginState;
	std::string m_LastError;
	std::string m_LastLoginUrl;

	mutable std::mutex m_UserMutex; // guards m_Username
	std::string m_Username;

	std::function<void(const std::string&)> m_BrowserOpener; // main thread
};

} // namespace Vorna
