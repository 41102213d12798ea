#include "Hub/HubConfig.h"

#include <array>
#include <mutex>

namespace Vorna {

namespace {

std::mutex s_ConfigMutex; // guards s_Environment and s_BaseUrls
int32_t s_Environment = 0;
std::array<std::string, 3> s_BaseUrls = { "https://hub.pindo.ai", "https://staging.hub.pindo.ai", "http://localhost:3000" };

bool IsEnvironment(int32_t environment)
{
	return environment >= 0 && environment < int32_t(s_BaseUrls.size());
}

} // namespace

int32_t HubConfig::GetEnvironment()
{
	std::scoped_lock lock(s_ConfigMutex);
	return s_Environment;
}

void HubConfig::SetEnvironment(int32_t environment)
{
	std::scoped_lock lock(s_ConfigMutex);
	if (IsEnvironment(environment))
		s_Environment = environment;
}

std::string HubConfig::GetBaseUrl()
{
	std::scoped_lock lock(s_ConfigMutex);
	return s_BaseUrls[size_t(s_Environment)];
}

void HubConfig::SetBaseUrl(int32_t environment, const std::string& url)
{
	std::scoped_lock lock(s_ConfigMutex);
	if (!IsEnvironment(environment))
		return;
	std::string& stored = s_BaseUrls[size_t(environment)];
	stored = url;
	while (stored.ends_with('/'))
		stored.pop_back();
}

} // namespace Vorna
