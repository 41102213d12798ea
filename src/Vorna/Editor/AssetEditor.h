#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/Timestep.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/ImGui/ImGuiCalls.h"

#include <cstdint>
#include <string>

namespace Vorna {

class Asset;
class Event;
class Scene;

// The base of the floating windows that each edit one asset (texture viewer, prefab editor, graph
// editors, ...). The base is the window: its ImGui identity, title, tooltip, size limits, open and
// focus state and the docking hints of the asset editor manager, around the subclass's content.
// The manager creates, owns, draws and destroys every instance. Main thread.
class AssetEditor
{
public:
	static constexpr WindowSize DefaultMinSize{ 200.0f, 400.0f };
	static constexpr WindowSize DefaultMaxSize{ 2000.0f, 2000.0f };

	virtual ~AssetEditor() = default;
	AssetEditor(const AssetEditor&) = delete;
	AssetEditor& operator=(const AssetEditor&) = delete;

	virtual void OnUpdate(Timestep timestep) { (void)timestep; }
	virtual void OnEvent(Event& event) { (void)event; }
	virtual void SetSceneContext(const Ref<Scene>& scene) { (void)scene; }
	// Takes the asset to edit; may retitle the window.
	virtual void SetAsset(const Ref<Asset>& asset) = 0;
	// ImGui window flags of the window.
	virtual int32_t GetWindowFlags() { return 0; }
	// Style for the window frame only: pushed before Begin, popped right after it.
	virtual void OnWindowStylePush() {}
	virtual void OnWindowStylePop() {}

	// Stores the title; the window keeps its identity (placement, docking) whatever the title.
	void SetTitle(const std::string& title);
	const std::string& GetTitle() const { return m_Title; }
	// Opens (OnOpen, then a focus request) or closes (OnClose) the window; nothing when the flag
	// already has that value. A subclass refuses to open by calling SetOpen(false) from OnOpen.
	void SetOpen(bool open);
	bool IsOpen() const { return m_IsOpen; }
	// Brings the window to the front at its next drawn frame.
	void Focus() { m_FocusRequested = true; }
	bool IsFocusRequested() const { return m_FocusRequested; }
	// Minimum size in pixels; 0 on an axis means the default (200 wide, 400 high).
	void SetMinSize(uint32_t width, uint32_t height);
	// Maximum size in pixels; 0 on an axis means 2000. A value not above the minimum becomes
	// twice the minimum, so the window can always be resized. Call after SetMinSize.
	void SetMaxSize(uint32_t width, uint32_t height);
	WindowSize GetMinSize() const { return m_MinSize; }
	WindowSize GetMaxSize() const { return m_MaxSize; }

	// Draws the window for one frame; nothing at all while closed. Called by the manager only,
	// inside the ImGui frame.
	void OnImGuiRender();

	UUID GetAssetHandle() const { return m_AssetHandle; }
	// "<title>###<name>_<handle>": ImGui identifies the window by the part after "###".
	const std::string& GetWindowName() const { return m_WindowName; }
	const std::string& GetTooltip() const { return m_Tooltip; }
	// The dock node that held the window when it was last drawn; 0 when floating or never drawn.
	uint32_t GetCurrentDockNodeId() const { return m_CurrentDockNodeId; }
	uint32_t GetWindowClassId() const { return m_WindowClassId; }
	uint32_t GetPendingDockNodeId() const { return m_PendingDockNodeId; }

protected:
	// `name` is the editor class's window name; it titles the window until the manager retitles it.
	AssetEditor(const char* name, UUID assetHandle);

	virtual void OnOpen() = 0;
	virtual void OnClose() = 0;
	// The window's content; called only while open and visible.
	virtual void Render() = 0;

private:
	friend class AssetEditorPanelManager;

	uint32_t m_WindowClassId = 0;     // written by the manager
	uint32_t m_PendingDockNodeId = 0; // docked into once at the next drawn frame; 0 = none
	UUID m_AssetHandle;
	std::string m_Id; // "<name>_<handle>", the window's lasting identity
	std::string m_Title;
	std::string m_WindowName;
	std::string m_Tooltip; // empty: none
	WindowSize m_MinSize = DefaultMinSize;
	WindowSize m_MaxSize = DefaultMaxSize;
	bool m_IsOpen = false;
	bool m_FocusRequested = false;
	uint32_t m_CurrentDockNodeId = 0;
};

} // namespace Vorna
