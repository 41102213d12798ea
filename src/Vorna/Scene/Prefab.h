#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Core/Ref.h"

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

private:
	Ref<Scene> m_Scene;
};

} // namespace Vorna
