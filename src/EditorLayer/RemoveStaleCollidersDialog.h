#pragma once

#include "Vorna/Editor/StaleColliderCache.h"

#include <cstdint>
#include <functional>
#include <future>

namespace Vorna {

class DialogWidgets;

// "Remove Stale Colliders (Cache)": scans the project in the background, shows what it found, and
// deletes only when the user presses "Remove". One object per opening; the message box keeps it
// until the dialog is opened again. Main thread; the scan and the deletion run on threads of their
// own and share only the cancel flag.
class RemoveStaleCollidersDialog
{
public:
	enum class Stage : uint8_t
	{
		Scanning = 0,
		Review = 1,
		Deleting = 2,
		Done = 3
	};

	// What the dialog needs of the world: the scan's inputs are taken at the first drawing.
	struct Environment
	{
		std::function<void()> FocusLogPanel; // brings the log into view when deletion starts
		std::filesystem::path AssetDirectory;
		std::filesystem::path CacheDirectory;
		std::unordered_set<uint64_t> MeshColliders; // the registry's mesh collider handles
	};

	explicit RemoveStaleCollidersDialog(Environment environment);
	// Waits for a task still running; after "Close" or "Cancel" it stops at its next file.
	~RemoveStaleCollidersDialog();

	// Draws the body once: starts the scan at the first drawing, takes finished results without
	// waiting, and acts on the buttons.
	void Draw(DialogWidgets& widgets);

	Stage GetStage() const { return m_Stage; }
	bool IsCancelRequested() const { return m_CancelRequested->load(); }
	const StaleColliderScanResult& GetScanResult() const { return m_ScanResult; }
	const StaleColliderDeleteResult& GetDeleteResult() const { return m_DeleteResult; }

private:
	void DrawScanning(DialogWidgets& widgets);
	void DrawDeleting(DialogWidgets& widgets);
	void DrawReview(DialogWidgets& widgets);
	void DrawDone(DialogWidgets& widgets);
	void CancelAndClose(DialogWidgets& widgets);

	Environment m_Environment;
	Stage m_Stage = Stage::Scanning;
	StaleColliderCancelFlag m_CancelRequested = std::make_shared<std::atomic<bool>>(false);
	bool m_ScanStarted = false;
	std::future<StaleColliderScanResult> m_ScanTask;
	StaleColliderScanResult m_ScanResult;
	std::future<StaleColliderDeleteResult> m_DeleteTask;
	StaleColliderDeleteResult m_DeleteResult;
};

} // namespace Vorna
