#include "Vorna/Asset/OnnxPolicySerializer.h"

#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Asset/AssetManager/EditorAssetSystem.h"
#include "Vorna/Asset/OnnxPolicyAsset.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Value.h"
#include "Vorna/Core/ValueJson.h"
#include "Vorna/Project/Project.h"
#include "Vorna/SimdjsonBridge/DomParser.h"
#include "Vorna/Utilities/AtomicFileWrite.h"

#include <fstream>
#include <iterator>
#include <optional>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

// A manifest member's path: the manifest's folder joined with a plain file name. Empty for a
// missing or empty member; no value (logged) for a name with a folder part or an absolute path,
// which could point the policy runtime at any file on the machine.
std::optional<fs::path> ReadMemberPath(const SimdjsonBridge::DomElement& manifest, std::string_view member, const fs::path& manifestPath)
{
	const std::string name = SimdjsonBridge::DomGetString(manifest, member, "");
	if (name.empty())
		return fs::path();
	const fs::path file(name);
	if (file.has_parent_path() || file.is_absolute() || file == "." || file == "..")
	{
		VN_CORE_ERROR("OnnxPolicySerializer: member '{}' of .vonnx manifest '{}' must be a file name beside the manifest, not '{}'", member, manifestPath.string(), name);
		return std::nullopt;
	}
	return manifestPath.parent_path() / file;
}

// Copies `source` to `destination` through a temporary sibling, unless both name the same file:
// copying a file onto itself would truncate it. Failures are logged; the destination then stays
// as it was.
void CopyUnlessSameFile(const fs::path& source, const fs::path& destination)
{
	std::error_code error;
	if (fs::exists(destination, error) && fs::equivalent(source, destination, error))
		return;

	const ReplacementFile temporary = CreateReplacementFile(destination);
	error = temporary.Error;
	if (!error)
		fs::copy_file(source, temporary.Path, fs::copy_options::overwrite_existing, error);
	if (!error)
		error = CommitReplacementFile(temporary.Path, destination);
	if (error)
	{
		if (!temporary.Path.empty())
			fs::remove(temporary.Path, error);
		VN_CORE_WARN("OnnxPolicySerializer: could not copy '{}' to '{}': {}", source.string(), destination.string(), error.message());
	}
}

} // namespace

bool OnnxPolicySerializer::TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const
{
	const fs::path manifestPath = EditorAssetSystem::GetFileSystemPath(metadata);
	std::ifstream stream(manifestPath, std::ios::binary);
	if (!stream)
		return false;
	const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());

	SimdjsonBridge::DomParser parser;
	const SimdjsonBridge::DomElement manifest = parser.Parse(text);
	if (!manifest.IsValid())
	{
		VN_CORE_ERROR("OnnxPolicySerializer: failed to parse .vonnx manifest '{}'", manifestPath.string());
		return false;
	}

	const std::optional<fs::path> onnxPath = ReadMemberPath(manifest, "onnx", manifestPath);
	const std::optional<fs::path> modelConfigPath = ReadMemberPath(manifest, "model_config", manifestPath);
	if (!onnxPath || !modelConfigPath)
		return false;

	Ref<OnnxPolicyAsset> policy = Ref<OnnxPolicyAsset>::Create();
	policy->Handle = metadata.Handle;
	policy->OnnxPath = *onnxPath;
	policy->ModelConfigPath = *modelConfigPath;
	asset = policy;
	return true;
}

UUID OnnxPolicySerializer::ImportAsVonnx(const fs::path& onnxPath, const fs::path& modelConfigPath, const fs::path& targetDirectory)
{
	std::error_code error;
	if (!fs::exists(onnxPath, error) || !fs::exists(modelConfigPath, error))
		return 0;

	fs::create_directories(targetDirectory, error);
	CopyUnlessSameFile(onnxPath, targetDirectory / onnxPath.filename());
	CopyUnlessSameFile(modelConfigPath, targetDirectory / modelConfigPath.filename());
	const fs::path externalData = onnxPath.string() + ".data";
	if (fs::exists(externalData, error))
		CopyUnlessSameFile(externalData, targetDirectory / externalData.filename());

	Value manifest = Value::CreateObject("vonnx_manifest");
	manifest.AddMember("schema", "vonnx_manifest");
	manifest.AddMember("onnx", onnxPath.filename().string());
	manifest.AddMember("model_config", modelConfigPath.filename().string());

	const fs::path manifestPath = targetDirectory / (onnxPath.stem().string() + ".vonnx");
	if (const std::error_code writeError = WriteFileAtomically(manifestPath, ToJsonText(manifest)))
	{
		VN_CORE_ERROR("OnnxPolicySerializer: could not write .vonnx manifest '{}': {}", manifestPath.string(), writeError.message());
		return 0;
	}

	const Ref<EditorAssetManager> manager = Project::GetEditorAssetManager();
	if (!manager)
	{
		VN_CORE_ERROR("OnnxPolicySerializer: no editor asset manager to register '{}' with", manifestPath.string());
		return 0;
	}
	return manager->ImportAsset(manifestPath);
}

} // namespace Vorna
