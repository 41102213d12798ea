#pragma once

#include "Vorna/Asset/AssetTypes.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Core/Timestep.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Editor/AssetEditor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Vorna {

class Asset;
class Event;
class Scene;

// The windows open on individual assets: which editor class serves which asset type, at most one
// editor per asset, where a new window docks, and their per-frame drawing, updating and events.
// Opening is queued and served at the start of the next drawing pass; an editor found closed at
// the end of a pass is destroyed there, so the list never changes while it is walked. The editor
// layer owns one. Main thread.
class AssetEditorPanelManager
{
public:
	using EditorFactory = std::function<std::unique_ptr<AssetEditor>(UUID)>;

	AssetEditorPanelManager();
	// Destroys the remaining editors from the last to the first, without OnClose.
	~AssetEditorPanelManager();
	AssetEditorPanelManager(const AssetEditorPanelManager&) = delete;
	AssetEditorPanelManager& operator=(const AssetEditorPanelManager&) = delete;

	// Registers the editors of the built-in asset editor classes that this build has.
	void RegisterDefaultEditors();
	// Serves `type` with T (constructed from the asset handle); replaces an earlier registration.
	template<typename T>
	void RegisterEditor(AssetType type)
	{
		m_RegisteredEditors[type] = [](UUID handle) -> std::unique_ptr<AssetEditor> { return std::make_unique<T>(handle); };
	}

	// The dock node new editors of the type open in when none of that type is docked (0: float).
	void SetDefaultDockNode(AssetType type, uint32_t dockNodeId) { m_DefaultDockNodes[type] = dockNodeId; }
	// The dock node used when nothing else applies: the main viewport's, reported every frame.
	void SetFallbackDockNode(uint32_t dockNodeId) { m_FallbackDockNodeId = dockNodeId; }

	// Every editor, open or not.
	void OnUpdate(Timestep timestep);
	// Every editor, even after one marked the event handled.
	void OnEvent(Event& event);
	// Hands every editor, and every later one, the scene.
	void SetSceneContext(const Ref<Scene>& scene);

	// The drawing pass: serves the queued opens, draws every editor, destroys the closed ones.
	// Inside the ImGui frame.
	void OnImGuiRender();
	// The same pass without drawing, for a run without a window: queued opens are served and
	// closed editors destroyed, so requests never pile up.
	void OnFrameWithoutDrawing();

	// Queues the asset for the next pass; a null asset is ignored.
	void OpenEditor(const Ref<Asset>& asset);
	// Closes the asset's open editor (OnClose); it is destroyed at the end of the next pass.
	void CloseEditor(UUID assetHandle);
	// Closes (OnClose for the open ones) and destroys every editor at once. Queued opens, the
	// registrations, the dock settings and the scene stay.
	void CloseAllEditors();

	// The live editors of the type in opening order; an empty list when there are none.
	const std::vector<AssetEditor*>& GetEditorsOfType(AssetType type) const;
	// Every live editor in drawing order.
	const std::vector<std::unique_ptr<AssetEditor>>& GetEditors() const { return m_Editors; }
	// Gives every live editor, and every later one, the ImGui window class.
	void SetDockClassForAll(uint32_t windowClassId);
	void ClearDockClassForAll() { SetDockClassForAll(0); }

private:
	struct EditorEntry
	{
		AssetEditor* Editor = nullptr; // owned by m_Editors
		AssetType Type = AssetType::None;
	};

	void FlushPending();
	void OpenEditorImmediate(const Ref<Asset>& asset);
	uint32_t ResolveInitialDockNode(AssetType type) const;
	void AddInstance(std::unique_ptr<AssetEditor> editor, UUID handle, AssetType type);
	void RemoveInstance(UUID handle);
	void RemoveClosedEditors();

	std::vector<std::unique_ptr<AssetEditor>> m_Editors; // drawing order
	std::unordered_map<UUID, EditorEntry> m_EditorEntries;
	std::unordered_map<AssetType, std::vector<AssetEditor*>> m_EditorsByType; // opening order
	std::unordered_map<AssetType, EditorFactory> m_RegisteredEditors;
	std::unordered_map<AssetType, uint32_t> m_DefaultDockNodes;
	uint32_t m_FallbackDockNodeId = 0;
	uint32_t m_WindowClassId = 0;
	Ref<Scene> m_SceneContext;
	std::vector<Ref<Asset>> m_PendingOpens; // request order
};

} // namespace Vorna
