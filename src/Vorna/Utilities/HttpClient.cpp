#include "Vorna/Utilities/HttpClient.h"

#include "Vorna/Utilities/CurlGlobal.h"
#include "Vorna/Utilities/FileSystem.h"

#include <curl/curl.h>

#include <filesystem>
#include <memory>

namespace Vorna {

namespace {

struct Collector
{
	std::string* Body = nullptr;
	uint64_t Limit = 0;
};

size_t Collect(char* data, size_t size, size_t count, void* user)
{
	auto* collector = static_cast<Collector*>(user);
	const size_t bytes = size * count;
	// Returning less than the block aborts the transfer: a server cannot exhaust our memory.
	if (collector->Body->size() + bytes > collector->Limit)
		return 0;
	collector->Body->append(data, bytes);
	return bytes;
}

// The scheme of a URL as libcurl reads it (a URL without one counts as http); empty when the
// text is no URL at all.
std::string SchemeOf(const std::string& url)
{
	CURLU* parsed = curl_url();
	std::string scheme;
	char* text = nullptr;
	if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_GUESS_SCHEME) == CURLUE_OK && curl_url_get(parsed, CURLUPART_SCHEME, &text, 0) == CURLUE_OK)
		scheme = text;
	curl_free(text);
	curl_url_cleanup(parsed);
	return scheme;
}

// The engine's own certificate bundle, when the install ships one.
std::filesystem::path BundledCertificates()
{
	const std::filesystem::path root = FileSystem::TryGetEngineRoot();
	if (root.empty())
		return {};
	std::filesystem::path bundle = root / "Resources" / "Ai" / "cacert.pem";
	std::error_code error;
	return std::filesystem::is_regular_file(bundle, error) ? bundle : std::filesystem::path();
}

} // namespace

std::vector<std::string> HttpClient::SplitHeaderLines(std::string_view text)
{
	std::vector<std::string> lines;
	while (!text.empty())
	{
		const size_t end = text.find('\n');
		const std::string_view line = text.substr(0, end);
		if (!line.empty())
			lines.emplace_back(line);
		if (end == std::string_view::npos)
			break;
		text.remove_prefix(end + 1);
	}
	return lines;
}

HttpClient::Reply HttpClient::Perform(const Request& request)
{
	Reply reply;
	const std::string scheme = SchemeOf(request.Url);
	if (scheme != "http" && scheme != "https")
	{
		reply.Failed = Failure::Transfer;
		reply.Error = scheme.empty() ? "not a URL" : "the scheme " + scheme + " is not allowed (only http and https)";
		return reply;
	}
	if (!EnsureCurlGlobal())
	{
		reply.Failed = Failure::Setup;
		reply.Error = "Failed to initialize CURL: curl_global_init failed";
		return reply;
	}
	const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), &curl_easy_cleanup);
	if (!handle)
	{
		reply.Failed = Failure::Setup;
		reply.Error = "Failed to create CURL handle";
		return reply;
	}
	curl_slist* headers = nullptr;
	for (const std::string& line : request.Headers)
		headers = curl_slist_append(headers, line.c_str());
	const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers, &curl_slist_free_all);

	CURL* curl = handle.get();
	std::string body;
	Collector collector{ &body, request.MaxReplyBytes };
	char errorText[CURL_ERROR_SIZE] = {};
	curl_easy_setopt(curl, CURLOPT_URL, request.Url.c_str());
	curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
	curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
	curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
	if (headers)
		curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
	if (request.Method == "POST")
		curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.Body.c_str());
	curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
	curl_easy_setopt(curl, CURLOPT_WRITEDATA, &collector);
	curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.MaxReplyBytes));
	curl_easy_setopt(curl, CURLOPT_TIMEOUT, request.TotalTimeoutSeconds);
	curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, request.ConnectTimeoutSeconds);
	curl_easy_setopt(curl, CURLOPT_USERAGENT, std::string(UserAgent).c_str());
	curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
	curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
	curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
	curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
	const std::filesystem::path bundle = BundledCertificates();
	if (!bundle.empty())
		curl_easy_setopt(curl, CURLOPT_CAINFO, bundle.c_str());

	const CURLcode result = curl_easy_perform(curl);
	if (result != CURLE_OK)
	{
		reply.Failed = Failure::Transfer;
		reply.Error = errorText[0] ? errorText : curl_easy_strerror(result);
		if (result == CURLE_WRITE_ERROR || result == CURLE_FILESIZE_EXCEEDED)
			reply.Error = "the reply is larger than " + std::to_string(request.MaxReplyBytes) + " bytes";
		return reply;
	}
	curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.Status);
	reply.Transferred = true;
	reply.Body = std::move(body);
	return reply;
}

} // namespace Vorna
