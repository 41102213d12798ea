#include "Vorna/Editor/AssetEditorPanelManager.h"

#include "Vorna/Asset/Asset.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Scene.h"

#include <algorithm>
#include <utility>

namespace Vorna {

namespace {

// The metadata of the asset in the active project's registry; empty for a memory-only asset or
// without a project.
AssetMetadata MetadataOf(AssetHandle handle)
{
	const Ref<EditorAssetManager> assetManager = Project::GetEditorAssetManager();
	return assetManager ? assetManager->GetMetadata(handle) : AssetMetadata{};
}

} // namespace

AssetEditorPanelManager::AssetEditorPanelManager() = default;

AssetEditorPanelManager::~AssetEditorPanelManager()
{
	while (!m_Editors.empty())
		m_Editors.pop_back();
}

void AssetEditorPanelManager::RegisterDefaultEditors()
{
	// The built-in editor classes (texture viewer, audio file viewer, prefab editor, sound and
	// spatialization configuration, mesh collider, sound graph, animation, animation graph and
	// motion graph editors) register here, in that order, as each is added to the editor.
}

void AssetEditorPanelManager::OnUpdate(Timestep timestep)
{
	for (const std::unique_ptr<AssetEditor>& editor : m_Editors)
		editor->OnUpdate(timestep);
}

void AssetEditorPanelManager::OnEvent(Event& event)
{
	for (const std::unique_ptr<AssetEditor>& editor : m_Editors)
		editor->OnEvent(event);
}

void AssetEditorPanelManager::SetSceneContext(const Ref<Scene>& scene)
{
	m_SceneContext = scene;
	for (const std::unique_ptr<AssetEditor>& editor : m_Editors)
		editor->SetSceneContext(scene);
}

void AssetEditorPanelManager::OnImGuiRender()
{
	FlushPending();
	for (const std::unique_ptr<AssetEditor>& editor : m_Editors)
		editor->OnImGuiRender();
	RemoveClosedEditors();
}

void AssetEditorPanelManager::OnFrameWithoutDrawing()
{
	FlushPending();
	RemoveClosedEditors();
}

void AssetEditorPanelManager::RemoveClosedEditors()
{
	std::vector<UUID> closed;
	for (const std::unique_ptr<AssetEditor>& editor : m_Editors)
	{
		if (!editor->IsOpen())
			closed.push_back(editor->GetAssetHandle());
	}
	for (UUID handle : closed)
		RemoveInstance(handle);
}

void AssetEditorPanelManager::OpenEditor(const Ref<Asset>& asset)
{
	if (asset)
		m_PendingOpens.push_back(asset);
}

void AssetEditorPanelManager::CloseEditor(UUID assetHandle)
{
	const auto it = m_EditorEntries.find(assetHandle);
	if (it != m_EditorEntries.end() && it->second.Editor->IsOpen())
		it->second.Editor->SetOpen(false);
}

void AssetEditorPanelManager::CloseAllEditors()
{
	for (const std::unique_ptr<AssetEditor>& editor : m_Editors)
		editor->SetOpen(false);
	while (!m_Editors.empty())
		m_Editors.pop_back();
	m_EditorEntries.clear();
	m_EditorsByType.clear();
}

const std::vector<AssetEditor*>& AssetEditorPanelManager::GetEditorsOfType(AssetType type) const
{
	static const std::vector<AssetEditor*> s_None;
	const auto it = m_EditorsByType.find(type);
	return it != m_EditorsByType.end() ? it->second : s_None;
}

void AssetEditorPanelManager::SetDockClassForAll(uint32_t windowClassId)
{
	m_WindowClassId = windowClassId;
	for (const std::unique_ptr<AssetEditor>& editor : m_Editors)
		editor->m_WindowClassId = windowClassId;
}

void AssetEditorPanelManager::FlushPending()
{
	// An editor may ask for another while it is being set up; those requests are served by the
	// next round, so the queue is empty when this returns.
	while (!m_PendingOpens.empty())
	{
		const std::vector<Ref<Asset>> requests = std::exchange(m_PendingOpens, {});
		for (const Ref<Asset>& asset : requests)
			OpenEditorImmediate(asset);
	}
}

void AssetEditorPanelManager::OpenEditorImmediate(const Ref<Asset>& asset)
{
	if (!asset)
		return;
	const AssetType type = asset->GetAssetType();
	const UUID handle = asset->Handle;

	if (const auto it = m_EditorEntries.find(handle); it != m_EditorEntries.end())
	{
		it->second.Editor->Focus();
		return;
	}
	const auto factory = m_RegisteredEditors.find(type);
	if (factory == m_RegisteredEditors.end())
		return;

	std::unique_ptr<AssetEditor> editor = factory->second(handle);
	const AssetMetadata metadata = MetadataOf(handle);
	editor->SetTitle(metadata.FilePath.filename().string());
	editor->m_Tooltip = metadata.FilePath.generic_string();
	editor->SetAsset(asset);
	editor->SetSceneContext(m_SceneContext);
	editor->m_PendingDockNodeId = ResolveInitialDockNode(type);

	AssetEditor& added = *editor;
	AddInstance(std::move(editor), handle, type);
	// An editor that refuses its asset closes itself here and goes at the end of this pass.
	added.SetOpen(true);
}

uint32_t AssetEditorPanelManager::ResolveInitialDockNode(AssetType type) const
{
	for (const AssetEditor* sibling : GetEditorsOfType(type))
	{
		if (sibling->GetCurrentDockNodeId() != 0)
			return sibling->GetCurrentDockNodeId();
	}
	if (const auto it = m_DefaultDockNodes.find(type); it != m_DefaultDockNodes.end())
		return it->second;
	return m_FallbackDockNodeId;
}

void AssetEditorPanelManager::AddInstance(std::unique_ptr<AssetEditor> editor, UUID handle, AssetType type)
{
	editor->m_WindowClassId = m_WindowClassId;
	m_EditorEntries[handle] = EditorEntry{ editor.get(), type };
	m_EditorsByType[type].push_back(editor.get());
	m_Editors.push_back(std::move(editor));
}

void AssetEditorPanelManager::RemoveInstance(UUID handle)
{
	const auto entry = m_EditorEntries.find(handle);
	if (entry == m_EditorEntries.end())
		return;
	AssetEditor* editor = entry->second.Editor;

	std::vector<AssetEditor*>& ofType = m_EditorsByType[entry->second.Type];
	std::erase(ofType, editor);
	if (ofType.empty())
		m_EditorsByType.erase(entry->second.Type);
	m_EditorEntries.erase(entry);

	// Swap-remove: the last editor takes the removed one's drawing position.
	const auto slot = std::ranges::find_if(m_Editors, [editor](const std::unique_ptr<AssetEditor>& owned) { return owned.get() == editor; });
	std::unique_ptr<AssetEditor> removed = std::move(*slot);
	*slot = std::move(m_Editors.back());
	m_Editors.pop_back();
}

} // namespace Vorna
