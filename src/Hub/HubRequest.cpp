#include "Hub/HubRequest.h"

#include "Hub/AuthService.h"
#include "Hub/HubConfig.h"

#include "Vorna/Core/Log.h"
#include "Vorna/SimdjsonBridge/DomParser.h"
#include "Vorna/Utilities/HttpClient.h"

#include <spdlog/logger.h>

#include <algorithm>

namespace Vorna::HubRequest {

namespace {

template<typename... Args>
void LogHubError(fmt::format_string<Args...> format, Args&&... args)
{
	if (const auto& logger = Log::GetEditorHubLogger())
		logger->error(format, std::forward<Args>(args)...);
}

bool HasDataMember(const std::string& body)
{
	SimdjsonBridge::DomParser parser;
	const SimdjsonBridge::DomElement root = parser.Parse(body);
	return root.IsObject() && root.HasField("data");
}

} // namespace

HubResult Send(std::string_view method, const std::string& path, const std::string& body)
{
	HttpClient::Request request;
	request.Method = std::string(method);
	request.Url = HubConfig::GetBaseUrl() + path;
	const bool post = method == "POST";
	request.Headers = post ? std::vector<std::string>{ "Accept: application/json", "Content-Type: application/json" } : std::vector<std::string>{ "Accept: application/json" };
	if (AuthService::Get().IsAuthenticated())
		request.Headers.push_back(AuthService::Get().GetBearerHeader());
	if (post)
		request.Body = body;
	const HttpClient::Reply reply = HttpClient::Perform(request);

	HubResult result;
	result.Status = int32_t(reply.Status);
	result.Body = reply.Body;
	if (!reply.Transferred)
		result.Error = reply.Error;
	else if (reply.Status != 200)
		result.Error = "HTTP " + std::to_string(reply.Status);
	else if (!HasDataMember(reply.Body))
		result.Error = "the reply has no \"data\" member";
	result.Success = result.Error.empty();
	if (!result.Success)
		LogHubError("Hub: {} {} failed: {}", method, path, result.Error);
	return result;
}

bool IsValidOrganizationId(std::string_view id)
{
	return !id.empty() && id.size() <= 128 && std::ranges::all_of(id, [](char c) {
		return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
	});
}

HubResult RefuseOrganizationId(std::string_view id)
{
	LogHubError("Hub: invalid org ID: '{}'", id);
	HubResult result;
	result.Status = 400;
	result.Error = "Invalid org ID";
	return result;
}

} // namespace Vorna::HubRequest
