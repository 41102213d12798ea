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

// Where the body goes, and how much of it may come.
struct WriteTarget
{
	FILE* File = nullptr;
	uint64_t Written = 0;
	uint64_t MaxBytes = 0; // 0: no limit
	bool TooLarge = false;
};

size_t WriteToFile(char* data, size_t size, size_t count, void* userData)
{
	auto* target = static_cast<WriteTarget*>(userData);
	const uint64_t bytes = uint64_t(size) * count;
	if (target->MaxBytes != 0 && target->Written + bytes > target->MaxBytes)
	{
		// A short count makes libcurl end the transfer with a write error.
		target->TooLarge = true;
		return 0;
	}
	target->Written += bytes;
	return std::fwrite(data, size, count, target->File);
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
	Refused, // failed in a way no fallback may retry
	Failed
};

TransferOutcome TransferWithCurl(const std::string& url, const fs::path& file, const FileSystem::DownloadOptions& options)
{
	const FileSystem::DownloadProgressFunction& progress = options.Progress;
	const std::shared_ptr<std::atomic<bool>>& cancel = options.Cancel;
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
	WriteTarget target{ output, 0, options.MaxBytes, false };
	curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, WriteToFile);
	curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &target);
	if (options.MaxBytes != 0)
		curl_easy_setopt(handle.get(), CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.MaxBytes));
	if (options.ConnectTimeoutSeconds > 0)
		curl_easy_setopt(handle.get(), CURLOPT_CONNECTTIMEOUT, options.ConnectTimeoutSeconds);
	if (options.TotalTimeoutSeconds > 0)
		curl_easy_setopt(handle.get(), CURLOPT_TIMEOUT, options.TotalTimeoutSeconds);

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
	if (target.TooLarge || result == CURLE_FILESIZE_EXCEEDED)
	{
		VN_CORE_WARN("FileSystem::DownloadToFile refused a body larger than {} bytes, url: {}", options.MaxBytes, WithoutQuery(url));
		return TransferOutcome::Refused;
	}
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
	DownloadOptions options;
	options.Progress = progress;
	options.Cancel = cancel;
	options.ExpectedSha256 = std::string(expectedSha256);
	return DownloadToFile(url, destination, options);
}

bool FileSystem::DownloadToFile(const std::string& url, const fs::path& destination, const DownloadOptions& options)
{
	const std::string_view expectedSha256 = options.ExpectedSha256;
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

	switch (TransferWithCurl(url, temporary, options))
	{
		case TransferOutcome::Done: return finish(true);
		case TransferOutcome::Cancelled:
			VN_CORE_INFO("FileSystem::DownloadToFile cancelled, url: {}", loggedUrl);
			return finish(false);
		case TransferOutcome::Refused: return finish(false);
		case TransferOutcome::Failed: break;
	}

	const bool bounded = options.ConnectTimeoutSeconds > 0 || options.TotalTimeoutSeconds > 0 || options.MaxBytes != 0;
	if (bounded || (options.Cancel && options.Cancel->load()))
	{
		VN_CORE_WARN("FileSystem::DownloadToFile failed, url: {}, path: {}", loggedUrl, destination.string());
		return finish(false);
	}

	if (TransferWithWget(url, temporary))
		return finish(true);
	VN_CORE_WARN("FileSystem::DownloadToFile failed on this platform, url: {}, path: {}", loggedUrl, destination.string());
	return finish(false);
}

} // namespace Vorna
