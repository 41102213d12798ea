#pragma once

#include "Vorna/Asset/Asset.h"

#include <filesystem>

namespace Vorna {

// A policy package (".vonnx"): a JSON manifest naming an ONNX network and its model
// configuration, both lying beside it. The policy runtime reads those files itself.
class OnnxPolicyAsset : public Asset
{
public:
	std::filesystem::path OnnxPath;        // the network file; empty when the manifest names none
	std::filesystem::path ModelConfigPath; // the model configuration file; empty when none

	static constexpr AssetType GetStaticType() { return AssetType::OnnxPolicy; }
	AssetType GetAssetType() const override { return GetStaticType(); }
};

} // namespace Vorna
