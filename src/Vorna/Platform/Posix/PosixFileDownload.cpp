#include "Vorna/Utilities/FileSystem.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Platform/ProcessHelper.h"
#include "Vorna/Utilities/CurlGlobal.h"
#include "Vorna/Utilities/StringUtils.h"
#include "Vorna/Utilities/WebAddress.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace Vorna {

namespace fs = std::filesystem;

// What the transfer-information callback sees for the whole of one download.
struct DownloadCallbackData
{
	CURL* Handle = nullptr;
	const FileSystem::DownloadProgressFunction* ProgressCallback = nullptr;
	std::shared_ptr<std::atomic<bool>> CancelFlag;
};

namespace {

std::string Sha256OfFile(const fs::path& path)
{
	std::ifstream file(path, std::ios::binary);
	std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
	if (!file || !context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
		return {};

	char chunk[64 * 1024];
	while (file.read(chunk, sizeof(chunk)) || file.gcount() > 0)
		EVP_DigestUpdate(context.get(), chunk, size_t(file.gcount()));
	if (file.bad())
		return {};

	unsigned char digest[EVP_MAX_MD_SIZE];
	unsigned int digestSize = 0;
	EVP_DigestFinal_ex(context.get(), digest, &digestSize);
	std::string hex;
	for (unsigned int i = 0; i < digestSize; i++)
		hex += fmt::format("{:02x}", digest[i]);
	return hex;
}

// True when no digest was asked for or the file has the expected one.
bool HasExpectedDigest(const fs::path& file, std::string_view expectedSha256, const std::string& loggedUrl)
{
	if (expectedSha256.empty())
		return true;
	const std::string expected = Utils::String::ToLowerCopy(expectedSha256);
	const std::string actual = Sha256OfFile(file);
	if (actual == expected)
		return true;
	VN_CORE_WARN("FileSystem::DownloadToFile refused content with SHA-256 {} (expected {}), url: {}", actual, expected, loggedUrl);
	return false;
}

size_t WriteToFile(char* data, size_t size, size_t count, void* file)
{
	return std::fwrite(data, size, count, static_cast<FILE*>(file));
}

int ReportTransfer(void* userData, curl_off_t totalBytes, curl_off_t downloadedBytes, curl_off_t, curl_off_t)
{
	const auto* data = static_cast<const DownloadCallbackData*>(userData);
	if (data->CancelFlag && data->CancelFlag->load())
		return 1;

	// The sizes of a redirect's own response are not the download's.
	long responseCode = 0;
	curl_easy_getinfo(data->Handle, CURLINFO_RESPONSE_CODE, &responseCode);
	if (responseCode >= 300 && responseCode < 400)
		return 0;

	if (data->ProgressCallback && *data->ProgressCallback)
		(*data->ProgressCallback)(uint64_t(downloadedBytes), uint64_t(totalBytes));
	return 0;
}

enum class TransferOutcome
{
	Done,
	Cancelled,
	Failed
};

TransferOutcome TransferWithCurl(const std::string& url, const fs::path& file, const FileSystem::DownloadProgressFunction& progress,
	const std::shared_ptr<std::atomic<bool>>& cancel)
{
	std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(EnsureCurlGlobal() ? curl_easy_init() : nullptr, curl_easy_cleanup);
	if (!handle)
		return TransferOutcome::Failed;

	FILE* output = std::fopen(file.c_str(), "wb");
	if (!output)
		return TransferOutcome::Failed;

	curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
	curl_easy_setopt(handle.get(), CURLOPT_FOLLOWLOCATION, 1L);
	// A redirect must not turn a web download into a read of some other kind of resource.
	curl_easy_setopt(handle.get(), CURLOPT_PROTOCOLS_STR, "http,https");
	curl_easy_setopt(handle.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
	curl_easy_setopt(handle.get(), CURLOPT_FAILONERROR, 1L);
	curl_easy_setopt(handle.get(), CURLOPT_NOSIGNAL, 1L);
	curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, WriteToFile);
	curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, output);

	DownloadCallbackData callbackData{ handle.get(), &progress, cancel };
	if (progress || cancel)
	{
		curl_easy_setopt(handle.get(), CURLOPT_NOPROGRESS, 0L);
		curl_easy_setopt(handle.get(), CURLOPT_XFERINFOFUNCTION, ReportTransfer);
		curl_easy_setopt(handle.get(), CURLOPT_XFERINFODATA, &callbackData);
	}

	const CURLcode result = curl_easy_perform(handle.get());
	const bool closed = std::fclose(output) == 0;
	if (result == CURLE_ABORTED_BY_CALLBACK)
		return TransferOutcome::Cancelled;
	if (result != CURLE_OK || !closed)
	{
		VN_CORE_WARN("FileSystem::DownloadToFile curl failed ({}), url: {}", curl_easy_strerror(result), WithoutQuery(url));
		return TransferOutcome::Failed;
	}
	return TransferOutcome::Done;
}

bool TransferWithWget(const std::string& url, const fs::path& file)
{
	ProcessInfo info;
	info.FilePath = "wget";
	// "--" ends the options, so no address can be read as one.
	info.Arguments = { "-q", "-O", file.string(), "--", url };
	info.RedirectOutput = true;
	const UUID process = ProcessHelper::StartProcess(info);
	return process != 0 && ProcessHelper::WaitProcess(process).ExitCode == 0;
}

} // namespace

bool FileSystem::DownloadToFile(const std::string& url, const fs::path& destination, const DownloadProgressFunction& progress,
	const std::shared_ptr<std::atomic<bool>>& cancel, std::string_view expectedSha256)
{
	const std::string loggedUrl = WithoutQuery(url);
	if (!IsWebAddress(url))
	{
		VN_CORE_WARN("FileSystem::DownloadToFile accepts only http and https addresses, url: {}", loggedUrl);
		return false;
	}

	std::error_code error;
	if (destination.has_parent_path())
		fs::create_directories(destination.parent_path(), error);

	const fs::path temporary = CreateTemporarySibling(destination);
	if (temporary.empty())
	{
		VN_CORE_WARN("FileSystem::DownloadToFile failed to open output file: {}", destination.string());
		return false;
	}

	auto finish = [&](bool transferred) {
		if (transferred && HasExpectedDigest(temporary, expectedSha256, loggedUrl))
			return ReplaceWithTemporary(temporary, destination);
		fs::remove(temporary, error);
		return false;
	};

	switch (TransferWithCurl(url, temporary, progress, cancel))
	{
		case TransferOutcome::Done: return finish(true);
		case TransferOutcome::Cancelled:
			VN_CORE_INFO("FileSystem::DownloadToFile cancelled, url: {}", loggedUrl);
			return finish(false);
		case TransferOutcome::Failed: break;
	}

	if (TransferWithWget(url, temporary))
		return finish(true);
	VN_CORE_WARN("FileSystem::DownloadToFile failed on this platform, url: {}, path: {}", loggedUrl, destination.string());
	return finish(false);
}

} // namespace Vorna
