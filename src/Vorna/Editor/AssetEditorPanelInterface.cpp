#include "Vorna/Editor/AssetEditorPanelInterface.h"

#include "Vorna/Asset/Asset.h"
#include "Vorna/Editor/AssetEditorPanelManager.h"

#include <utility>

namespace Vorna {

namespace {

AssetEditorPanelManager* s_Manager = nullptr;
AssetEditorPanelInterface::OpenScriptCallback s_OpenScriptCallback;
AssetEditorPanelInterface::OpenMaterialCallback s_OpenMaterialCallback;

} // namespace

void AssetEditorPanelInterface::SetManager(AssetEditorPanelManager* manager)
{
	s_Manager = manager;
}

AssetEditorPanelManager* AssetEditorPanelInterface::GetManager()
{
	return s_Manager;
}

void AssetEditorPanelInterface::OpenEditor(const Ref<Asset>& asset)
{
	if (!asset)
		return;
	if (asset->GetAssetType() == AssetType::Material && s_OpenMaterialCallback)
	{
		s_OpenMaterialCallback(asset->Handle);
		return;
	}
	if (s_Manager)
		s_Manager->OpenEditor(asset);
}

void AssetEditorPanelInterface::OpenScript(EntityDomain domain, UUID scriptId)
{
	if (s_OpenScriptCallback)
		s_OpenScriptCallback(domain, scriptId);
}

void AssetEditorPanelInterface::SetOpenScriptCallback(OpenScriptCallback callback)
{
	s_OpenScriptCallback = std::move(callback);
}

void AssetEditorPanelInterface::SetOpenMaterialCallback(OpenMaterialCallback callback)
{
	s_OpenMaterialCallback = std::move(callback);
}

const AssetEditorPanelInterface::OpenMaterialCallback& AssetEditorPanelInterface::GetOpenMaterialCallback()
{
	return s_OpenMaterialCallback;
}

} // namespace Vorna
