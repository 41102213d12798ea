#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Editor/SemanticVersion.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

namespace Vorna {

// Tells whether a newer editor release exists. Once per run, on a thread of its own, it downloads
// the manifest "editor-versions.json" from the content server, reads the latest published version
// and compares it with the running one. The main thread never waits for the network: it reads the
// published result, which stays empty until the check has ended. A failed check logs why (tag
// "EditorVersion") and publishes nothing; there is no retry.
//
// Created, started, read and destroyed on the main thread. Destruction stops a check in flight:
// the stop request cancels the download, which is also bounded by its connect and total time-outs.
class EditorVersionService : public RefCounted
{
public:
	// What the manifest names as the latest release.
	struct LatestVersion
	{
		SemanticVersion Version;
		std::string DownloadUrl; // empty when the manifest gives none
	};

	static constexpr std::string_view ManifestName = "editor-versions.json";
	static constexpr std::string_view FolderName = "EditorVersion";
	// A larger manifest is refused: a server cannot make the editor read an unbounded body.
	static constexpr uint64_t MaxManifestBytes = 1024 * 1024;
	static constexpr long ConnectTimeoutSeconds = 10;
	static constexpr long TotalTimeoutSeconds = 30;

	// Compares against `current`; the manifest is read from the content server of the editor
	// application settings as they are now.
	explicit EditorVersionService(SemanticVersion current);
	// Stops a check in flight and waits for its thread.
	~EditorVersionService() override;

	EditorVersionService(const EditorVersionService&) = delete;
	EditorVersionService& operator=(const EditorVersionService&) = delete;

	// Starts the check; later calls do nothing, also after it has ended. Without a content server
	// (an empty setting) nothing is checked.
	void Start();

	// True once the check has published a version above the running one.
	bool IsUpdateAvailable() const;
	// The published record; empty before publication and after a failed check.
	LatestVersion GetLatestVersion() const;
	// The manifest's download address when the check has published an http or https one;
	// otherwise the product site of the editor application settings.
	std::string GetDownloadUrl() const;
	// Whether the check has ended without being stopped, with or without success.
	bool IsDone() const { return m_Done.load(std::memory_order_acquire); }

	// <content base>/editor-versions.json
	static std::string GetManifestUrl(std::string_view contentBaseUrl);
	// <temporary storage>/EditorVersion/editor-versions.json
	static std::filesystem::path GetLocalPath();

private:
	// The check, on m_Thread.
	void RunFetch(std::stop_token stop);
	// Marks a check that ended without publishing.
	void Fail() { m_Done.store(true, std::memory_order_release); }

	const SemanticVersion m_CurrentVersion;
	const std::string m_ManifestUrl;
	const std::string m_DefaultDownloadUrl;
	LatestVersion m_Latest;            // written by the fetch thread before m_Done, read after it
	std::atomic<bool> m_Done = false;
	bool m_UpdateAvailable = false;    // likewise
	bool m_Started = false;            // main thread only
	std::jthread m_Thread;
};

} // namespace Vorna
