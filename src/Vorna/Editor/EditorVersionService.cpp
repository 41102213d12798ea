#include "Vorna/Editor/EditorVersionService.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorApplicationSettings.h"
#include "Vorna/SimdjsonBridge/DomParser.h"
#include "Vorna/Utilities/FileSystem.h"
#include "Vorna/Utilities/WebAddress.h"

#include <memory>
#include <optional>
#include <system_error>
#include <utility>

namespace Vorna {

namespace {

constexpr const char* LogTag = "EditorVersion";

// The low 32 bits of a JSON integer (two's complement); 0 for anything else, fractions and
// exponents included.
int32_t ReadNumber(const SimdjsonBridge::DomElement& latest, std::string_view key)
{
	return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(latest[key].GetInt64(0))));
}

EditorVersionService::LatestVersion ReadLatest(const SimdjsonBridge::DomElement& latest)
{
	EditorVersionService::LatestVersion record;
	record.Version.Major = ReadNumber(latest, "major");
	record.Version.Minor = ReadNumber(latest, "minor");
	record.Version.Patch = ReadNumber(latest, "patch");
	record.Version.Build = ReadNumber(latest, "build");
	record.Version.Suffix = std::string(latest["suffix"].GetString());
	record.DownloadUrl = std::string(latest["downloadUrl"].GetString());
	return record;
}

// The manifest's address; empty without a content server.
std::string ManifestUrlOf(const std::string& contentBaseUrl)
{
	return contentBaseUrl.empty() ? std::string() : EditorVersionService::GetManifestUrl(contentBaseUrl);
}

} // namespace

EditorVersionService::EditorVersionService(SemanticVersion current)
	: m_CurrentVersion(std::move(current)), m_ManifestUrl(ManifestUrlOf(EditorApplicationSettings::Get().ContentServerUrl)),
	  m_DefaultDownloadUrl(EditorApplicationSettings::Get().ProductSiteUrl)
{
}

EditorVersionService::~EditorVersionService()
{
	// The jthread requests stop and joins; the stop request cancels the download.
	if (m_Thread.joinable())
	{
		m_Thread.request_stop();
		m_Thread.join();
	}
}

void EditorVersionService::Start()
{
	if (m_Thread.joinable() || m_Started)
		return;
	m_Started = true;
	if (m_ManifestUrl.empty())
	{
		Log::PrintMessageTag(Log::Type::Core, Log::Level::Info, LogTag, "No content server is configured; new releases are not looked for");
		return;
	}
	m_Thread = std::jthread([this](std::stop_token stop) { RunFetch(std::move(stop)); });
}

bool EditorVersionService::IsUpdateAvailable() const
{
	return IsDone() && m_UpdateAvailable;
}

EditorVersionService::LatestVersion EditorVersionService::GetLatestVersion() const
{
	return IsDone() ? m_Latest : LatestVersion{};
}

std::string EditorVersionService::GetDownloadUrl() const
{
	// The address comes from a server: anything but a web address (a file, a program) is not
	// handed to the browser.
	if (IsDone() && IsWebAddress(m_Latest.DownloadUrl))
		return m_Latest.DownloadUrl;
	return m_DefaultDownloadUrl;
}

std::string EditorVersionService::GetManifestUrl(std::string_view contentBaseUrl)
{
	return std::string(contentBaseUrl) + "/" + std::string(ManifestName);
}

std::filesystem::path EditorVersionService::GetLocalPath()
{
	return FileSystem::GetTempStoragePath() / FolderName / ManifestName;
}

void EditorVersionService::RunFetch(std::stop_token stop)
{
	std::filesystem::path localPath;
	try
	{
		localPath = GetLocalPath();
		std::filesystem::create_directories(localPath.parent_path());
	}
	catch (const std::exception& error)
	{
		Log::PrintMessageTag(Log::Type::Core, Log::Level::Warn, LogTag, "Failed to create the folder for {}: {}", localPath.string(), error.what());
		Fail();
		return;
	}
	if (stop.stop_requested())
		return;

	// Stopping the service cancels the transfer; the time-outs bound a transfer that stalls.
	auto cancel = std::make_shared<std::atomic<bool>>(false);
	std::stop_callback cancelOnStop(stop, [cancel] { cancel->store(true); });
	FileSystem::DownloadOptions options;
	options.Cancel = cancel;
	options.ConnectTimeoutSeconds = ConnectTimeoutSeconds;
	options.TotalTimeoutSeconds = TotalTimeoutSeconds;
	options.MaxBytes = MaxManifestBytes;
	if (!FileSystem::DownloadToFile(m_ManifestUrl, localPath, options))
	{
		if (stop.stop_requested())
			return;
		Log::PrintMessageTag(Log::Type::Core, Log::Level::Warn, LogTag, "Failed to download {}", m_ManifestUrl);
		Fail();
		return;
	}
	if (stop.stop_requested())
		return;

	const std::optional<std::string> text = FileSystem::ReadTextFile(localPath);
	if (!text)
	{
		Log::PrintMessageTag(Log::Type::Core, Log::Level::Warn, LogTag, "Failed to open downloaded file at {}", localPath.string());
		Fail();
		return;
	}
	if (text->empty())
	{
		Log::PrintMessageTag(Log::Type::Core, Log::Level::Warn, LogTag, "Downloaded versions file was empty");
		Fail();
		return;
	}
	if (stop.stop_requested())
		return;

	SimdjsonBridge::DomParser parser;
	const SimdjsonBridge::DomElement root = parser.Parse(*text);
	if (!root.IsValid())
	{
		Log::PrintMessageTag(Log::Type::Core, Log::Level::Warn, LogTag, "Failed to parse versions JSON");
		Fail();
		return;
	}
	if (!root.HasField("latest"))
	{
		Log::PrintMessageTag(Log::Type::Core, Log::Level::Warn, LogTag, "Versions JSON missing 'latest' field");
		Fail();
		return;
	}

	LatestVersion latest = ReadLatest(root["latest"]);
	const bool newer = latest.Version > m_CurrentVersion;
	if (stop.stop_requested())
		return;

	m_Latest = std::move(latest);
	m_UpdateAvailable = newer;
	m_Done.store(true, std::memory_order_release);
}

} // namespace Vorna
