#pragma once

#include "Vorna/Asset/AssetTypes.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Core/UUID.h"

namespace Vorna {

// Identity of an asset: drawn at random when the asset is first registered, never changed.
// 0 means no asset.
using AssetHandle = UUID;

// Base of every asset object in memory.
class Asset : public RefCounted
{
public:
	AssetHandle Handle = 0;
	uint16_t Flags = uint16_t(AssetFlag::None); // AssetFlag bits

	virtual ~Asset() = default;

	// Every asset class declares its type here too, so checked casts can name what was asked for.
	static constexpr AssetType GetStaticType() { return AssetType::None; }
	virtual AssetType GetAssetType() const { return AssetType::None; }

	// Called on a loaded asset after an asset it depends on was reloaded. Main thread.
	virtual void OnDependencyUpdated(AssetHandle) {}

	// A reload of this loaded asset built `reloaded`, a new object of its type, on the loading
	// thread. An asset whose holders keep one object copies the reloaded values in and returns
	// true, and stays the loaded object; by default the new object replaces this one. Main thread,
	// when the asset manager takes the reload in.
	virtual bool TakeReloadedValues(const Asset& /*reloaded*/) { return false; }

	// Assets are equal when their handles are; nothing else is compared.
	virtual bool operator==(const Asset& other) const { return Handle == other.Handle; }
	bool operator!=(const Asset& other) const { return !(*this == other); }

	// False when a loader marked the data unusable.
	bool IsValid() const { return (Flags & (uint16_t(AssetFlag::Reserved) | uint16_t(AssetFlag::Invalid))) == 0; }

	bool IsFlagSet(AssetFlag flag) const { return (Flags & uint16_t(flag)) != 0; }
	void SetFlag(AssetFlag flag, bool value = true)
	{
		if (value)
			Flags |= uint16_t(flag);
		else
			Flags &= uint16_t(~uint16_t(flag));
	}
};

} // namespace Vorna
