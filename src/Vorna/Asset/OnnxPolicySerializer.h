#pragma once

#include "Vorna/Asset/FileOnlySerializer.h"

#include <filesystem>

namespace Vorna {

// Policy packages (".vonnx"): a JSON manifest {"schema": "vonnx_manifest", "onnx": <file name>,
// "model_config": <file name>} beside the files it names. No state; any thread.
class OnnxPolicySerializer : public FileOnlySerializer
{
public:
	// Reads the manifest into a new policy asset. False, the reference untouched, when the file
	// cannot be opened, is not JSON (logged) or names a member that is not a plain file name
	// (logged). Missing or empty members leave their path empty.
	bool TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const override;

	// Builds a package in `targetDirectory` (created when missing): copies the network, its
	// "<name>.data" external weights when they lie beside it, and the model configuration there
	// (a file already in place is never copied onto itself), writes the manifest
	// "<network stem>.vonnx" through a temporary sibling and registers it with the editor asset
	// manager. Returns the package's handle; 0 when an input is missing (nothing is created), or
	// the manifest cannot be written or registered (logged). Main thread.
	static UUID ImportAsVonnx(const std::filesystem::path& onnxPath, const std::filesystem::path& modelConfigPath, const std::filesystem::path& targetDirectory);
};

} // namespace Vorna
