#include "Hub/AuthService.h"

#include "Hub/HubConfig.h"
#include "Hub/HubRequest.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Platform/ProcessHelper.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <spdlog/logger.h>

#include <array>
#include <string_view>

namespace Vorna {

namespace {

constexpr std::string_view s_BearerPrefix = "Authorization: Bearer ";

// A deep link as it may be logged: its query carries the sign-in code and state.
std::string_view WithoutQuery(std::string_view url)
{
	return url.substr(0, url.find('?'));
}

// Base64 without padding, with "-" and "_" (safe in a URL query).
std::string Base64Url(const unsigned char* bytes, size_t size)
{
	std::string text(4 * ((size + 2) / 3), '\0');
	const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes, int(size));
	text.resize(size_t(written));
	while (text.ends_with('='))
		text.pop_back();
	for (char& c : text)
		c = c == '+' ? '-' : c == '/' ? '_' : c;
	return text;
}

std::string RandomText()
{
	std::array<unsigned char, 32> bytes {};
	RAND_bytes(bytes.data(), int(bytes.size()));
	return Base64Url(bytes.data(), bytes.size());
}

std::string ChallengeOf(const std::string& verifier)
{
	std::array<unsigned char, EVP_MAX_MD_SIZE> digest {};
	unsigned int length = 0;
	EVP_Digest(verifier.data(), verifier.size(), digest.data(), &length, EVP_sha256(), nullptr);
	return Base64Url(digest.data(), length);
}

void LogHubInfo(std::string_view text)
{
	if (const auto& logger = Log::GetEditorHubLogger())
		logger->info("{}", text);
}

} // namespace

AuthService& AuthService::Get()
{
	static AuthService s_Service;
	return s_Service;
}

bool AuthService::TryForwardDeepLink(const std::string&)
{
	// No editor listens for deep links before sign-in exists.
	return false;
}

void AuthService::Init(const std::filesystem::path&) {}

void AuthService::HandleDeepLink(const std::string& url)
{
	m_PendingDeepLink = url;
	VN_CORE_INFO_TAG("Auth", "Sign-in is not available in this build; deep link {} kept pending", WithoutQuery(url));
}

void AuthService::Update(Timestep) {}

void AuthService::Shutdown() {}

void AuthService::StartLoginFlow()
{
	std::string url;
	{
		std::scoped_lock lock(m_TokenMutex);
		m_LastError.clear();
		m_Verifier = RandomText();
		m_LoginState = RandomText();
		m_State = State::InProgress;
		url = HubConfig::GetBaseUrl() + "/auth/sign-in?code_challenge=" + ChallengeOf(m_Verifier) + "&code_challenge_method=S256&state=" + m_LoginState;
		m_LastLoginUrl = url;
	}
	if (m_BrowserOpener)
		m_BrowserOpener(url);
	else
		ProcessHelper::ShellLaunch(url);
}

void AuthService::CompleteSignIn(const std::string& idToken, const std::string& username)
{
	{
		std::scoped_lock lock(m_TokenMutex);
		m_IdToken = idToken;
		m_State = State::SignedIn;
		m_Verifier.clear();
		m_LoginState.clear();
	}
	std::scoped_lock lock(m_UserMutex);
	m_Username = username;
}

void AuthService::Logout()
{
	if (GetState() == State::SignedIn)
	{
		HubRequest::Send("POST", "/api/auth/sign-out", "{}");
		LogHubInfo("Auth: logged out");
	}
	{
		std::scoped_lock lock(m_TokenMutex);
		m_IdToken.clear();
		m_State = State::SignedOut;
	}
	std::scoped_lock lock(m_UserMutex);
	m_Username.clear();
}

AuthService::State AuthService::GetState() const
{
	std::scoped_lock lock(m_TokenMutex);
	return m_State;
}

bool AuthService::IsAuthenticated() const
{
	std::scoped_lock lock(m_TokenMutex);
	return m_State == State::SignedIn && !m_IdToken.empty();
}

std::string AuthService::GetIdToken() const
{
	std::scoped_lock lock(m_TokenMutex);
	return m_IdToken;
}

std::string AuthService::GetBearerHeader() const
{
	std::scoped_lock lock(m_TokenMutex);
	return std::string(s_BearerPrefix) + m_IdToken;
}

std::string AuthService::GetUsername() const
{
	std::scoped_lock lock(m_UserMutex);
	return m_Username;
}

std::string AuthService::GetLastLoginUrl() const
{
	std::scoped_lock lock(m_TokenMutex);
	return m_LastLoginUrl;
}

void AuthService::SetBrowserOpener(std::function<void(const std::string&)> opener)
{
	m_BrowserOpener = std::move(opener);
}

} // namespace Vorna
