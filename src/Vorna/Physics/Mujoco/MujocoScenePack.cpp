#include "Vorna/Physics/Mujoco/MujocoScenePack.h"

#include "Vorna/Asset/AssetPaths.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Physics/Mujoco/MujocoXmlDependencies.h"
#include "Vorna/Utilities/FileSystem.h"

#include <utility>

namespace Vorna {

namespace {

std::string RelativeName(const std::filesystem::path& file, const std::filesystem::path& folder)
{
	std::error_code error;
	std::filesystem::path relative = std::filesystem::relative(file, folder, error);
	if (error || relative.empty())
		relative = file.lexically_relative(folder);
	return relative.lexically_normal().generic_string();
}

// Releases the buffers it holds unless they are handed on.
struct FileBytes
{
	std::vector<std::pair<std::string, Buffer>> Files;
	~FileBytes()
	{
		for (auto& [name, bytes] : Files)
			bytes.Release();
	}
};

} // namespace

MujocoScenePack::MujocoScenePack(MujocoScenePack&& other) noexcept
	: m_RootFile(std::move(other.m_RootFile)), m_Entries(std::move(other.m_Entries)), m_Blob(std::exchange(other.m_Blob, Buffer()))
{
}

MujocoScenePack& MujocoScenePack::operator=(MujocoScenePack&& other) noexcept
{
	if (this != &other)
	{
		m_Blob.Release();
		m_RootFile = std::move(other.m_RootFile);
		m_Entries = std::move(other.m_Entries);
		m_Blob = std::exchange(other.m_Blob, Buffer());
	}
	return *this;
}

MujocoScenePack::MujocoScenePack(std::filesystem::path rootFile, std::vector<MujocoVFS::PackedFileEntry> entries, Buffer blob)
	: m_RootFile(std::move(rootFile)), m_Entries(std::move(entries)), m_Blob(blob)
{
}

std::optional<MujocoScenePack> MujocoScenePack::Gather(const std::filesystem::path& rootFile, const std::filesystem::path& containingFolder)
{
	if (!FileSystem::Exists(rootFile))
	{
		EditorAppLog::Error("MuJoCo scene root file does not exist: {}", rootFile.string());
		return std::nullopt;
	}
	const std::optional<std::vector<std::string>> dependencies = MujocoXmlDependencies::Query(rootFile);
	if (!dependencies || dependencies->empty())
	{
		EditorAppLog::Error("mju_getXMLDependencies returned no files for: {}", rootFile.string());
		return std::nullopt;
	}

	std::filesystem::path folder = rootFile.parent_path();
	if (folder.empty())
		folder = ".";

	if (!containingFolder.empty())
	{
		for (const std::string& dependency : *dependencies)
		{
			if (!AssetPaths::IsInside(std::filesystem::absolute(dependency), std::filesystem::absolute(containingFolder)))
			{
				EditorAppLog::Error("MuJoCo dependency outside the project folder: {}", dependency);
				return std::nullopt;
			}
		}
	}

	FileBytes read;
	uint64_t total = 0;
	for (const std::string& dependency : *dependencies)
	{
		if (!FileSystem::Exists(dependency))
		{
			EditorAppLog::Error("MuJoCo dependency missing: {}", dependency);
			return std::nullopt;
		}
		Buffer bytes = FileSystem::ReadBytes(dependency);
		if (!bytes.Data || bytes.Size == 0)
		{
			EditorAppLog::Error("Failed to read MuJoCo dependency: {}", dependency);
			return std::nullopt;
		}
		total += bytes.Size;
		read.Files.emplace_back(RelativeName(dependency, folder), bytes);
	}

	MujocoScenePack pack;
	pack.m_RootFile = RelativeName(rootFile, folder);
	pack.m_Blob.Allocate(total);
	uint64_t offset = 0;
	for (const auto& [name, bytes] : read.Files)
	{
		pack.m_Entries.push_back({ name, offset, bytes.Size });
		pack.m_Blob.Write(bytes.Data, bytes.Size, offset);
		offset += bytes.Size;
	}
	return pack;
}

Ref<MujocoSceneAsset> MujocoScenePack::CreateAsset() &&
{
	return Ref<MujocoSceneAsset>::Create(std::move(m_RootFile), std::move(m_Entries), std::exchange(m_Blob, Buffer()));
}

} // namespace Vorna
