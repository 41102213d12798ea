#pragma once

#include "Vorna/Asset/Asset.h"

namespace Vorna {

// A raw ONNX network file (".onnx"). The policy runtime reads the file itself; the asset only gives it a handle.
class OnnxModelAsset : public Asset
{
public:
	static constexpr AssetType GetStaticType() { return AssetType::OnnxModel; }
	AssetType GetAssetType() const override { return GetStaticType(); }
};

} // namespace Vorna
