#include "Hub/AuthService.h"

#include "Vorna/Core/Log.h"

#include <string_view>

namespace Vorna {

namespace {

// A deep link as it may be logged: its query carries the sign-in code and state.
std::string_view WithoutQuery(std::string_view url)
{
	return url.substr(0, url.find('?'));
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

} // namespace Vorna
