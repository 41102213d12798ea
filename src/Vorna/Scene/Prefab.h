#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Core/Ref.h"

#include <unordered_set>
#include <utility>

namespace Vorna {

class Scene;

// A prefab asset: template entities kept in a scene of their own, which no one plays or renders.
// Instances copy these entities into other scenes. Main thread, or the loading thread before the
// asset is handed over.
class Prefab : public Asset
{
public:
	// An empty prefab owning a new empty scene (Scene::CreateEmpty); no root entity yet.
	Prefab();
	~Prefab() override;

	static constexpr AssetType GetStaticType() { return AssetType::Prefab; }
	AssetType GetAssetType() const override { return GetStaticType(); }

	// The scene that holds the template entities; never null.
	const Ref<Scene>& GetScene() const { return m_Scene; }

	// Used and missing assets of the template entities in every domain; with `recursive`, merged
	// with those of every prefab asset they name, each prefab expanded once however often or
	// circularly it is named. Loads what it follows. Any thread that owns the prefab.
	std::pair<std::unordered_set<AssetHandle>, std::unordered_set<AssetHandle>> GetAssetList(bool recursive);

private:
	Ref<Scene> m_Scene;
};

} // namespace Vorna
