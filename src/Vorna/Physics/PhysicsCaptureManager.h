#pragma once

#include "Vorna/Core/Ref.h"

#include <filesystem>
#include <vector>

namespace Vorna {

// The physics capture files of the back end's capture folder, for the editor's captures panel and
// menus: listed once when the manager is made, removed from the list or deleted on request, and
// opened in the outside viewer. Main thread.
class PhysicsCaptureManager : public RefCounted
{
public:
	~PhysicsCaptureManager() override = default;

	virtual void BeginCapture() = 0;
	virtual void CaptureFrame() = 0;
	virtual void EndCapture() = 0;
	virtual bool IsCapturing() const = 0;
	// Opens the capture in the outside viewer; nothing when the file does not exist.
	virtual void OpenCapture(const std::filesystem::path& path) const = 0;

	// Forgets every capture; the files stay.
	void ClearCaptures();
	// Deletes every listed file (failures are logged and skipped), then forgets them.
	void DeleteAllCaptures();
	// Forgets every entry equal to `path`; the file and the latest capture stay.
	void RemoveCapture(const std::filesystem::path& path);

	const std::filesystem::path& GetCaptureDirectory() const { return m_CaptureDirectory; }
	const std::filesystem::path& GetLatestCapture() const { return m_LatestCapture; }
	const std::vector<std::filesystem::path>& GetCaptures() const { return m_Captures; }

	// $XDG_DATA_HOME (else ~/.local/share) joined with "PindoEditor", "PhysicsCaptures" and "Jolt".
	static std::filesystem::path GetDefaultCaptureDirectory();

protected:
	// Lists every entry of `captureDirectory` (one level, any kind) and the one written last;
	// nothing when the folder is empty or missing.
	explicit PhysicsCaptureManager(std::filesystem::path captureDirectory);

	std::filesystem::path m_CaptureDirectory;
	std::filesystem::path m_LatestCapture;
	std::vector<std::filesystem::path> m_Captures;
};

} // namespace Vorna
