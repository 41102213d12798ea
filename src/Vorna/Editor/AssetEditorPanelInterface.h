#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Scene/EntityDomain.h"

#include <functional>

namespace Vorna {

class Asset;
class AssetEditorPanelManager;

// The one entry through which any panel or widget asks for an asset's editor window or a
// script's source, without holding the asset editor manager. The editor layer installs the
// manager and the two call-backs when it attaches. Main thread.
class AssetEditorPanelInterface
{
public:
	using OpenScriptCallback = std::function<void(EntityDomain, UUID)>;
	using OpenMaterialCallback = std::function<void(UUID)>;

	// The manager that receives open requests; null: requests other than materials are dropped.
	static void SetManager(AssetEditorPanelManager* manager);
	static AssetEditorPanelManager* GetManager();

	// Asks for the asset's editor window at the next drawing pass. A material goes to the
	// material call-back instead when one is installed. A null asset is ignored.
	static void OpenEditor(const Ref<Asset>& asset);
	// Opens the script's source through the installed call-back; nothing without one.
	static void OpenScript(EntityDomain domain, UUID scriptId);

	static void SetOpenScriptCallback(OpenScriptCallback callback);
	static void SetOpenMaterialCallback(OpenMaterialCallback callback);
	static const OpenMaterialCallback& GetOpenMaterialCallback();
};

} // namespace Vorna
