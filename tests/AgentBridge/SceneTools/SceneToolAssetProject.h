#pragma once

// A scene beside an open project whose registry names a few assets of different types, for the
// tools that check what an agent's asset handle or name refers to. No asset file is read.

#include "Vorna/Asset/AssetMetadata.h"
#include "Vorna/Scene/Scene.h"

#include "Asset/AssetManager/EditorAssetTestProject.h"

#include <filesystem>

namespace Vorna::TestSupport {

class SceneToolAssetProjectTest : public EditorAssetProjectTest
{
protected:
	// Handles of the registered assets.
	static constexpr uint64_t Steel = 101;  // material "Materials/Steel.vmaterial"
	static constexpr uint64_t Crate = 102;  // static mesh "Meshes/Crate.vsmesh"
	static constexpr uint64_t Brick = 103;  // texture "Textures/Brick.png"
	static constexpr uint64_t Robot = 104;  // mesh "Meshes/Robot.vmesh"
	static constexpr uint64_t Iron = 105;   // material in a sub-folder, "Materials/Metal/Iron.vmaterial"
	static constexpr uint64_t Barrel = 123; // static mesh "Meshes/Barrel.vsmesh"

	void SetUp() override
	{
		EditorAssetProjectTest::SetUp();
		OpenProject();
		Register(Steel, AssetType::Material, "Materials/Steel.vmaterial");
		Register(Crate, AssetType::StaticMesh, "Meshes/Crate.vsmesh");
		Register(Brick, AssetType::Texture, "Textures/Brick.png");
		Register(Robot, AssetType::Mesh, "Meshes/Robot.vmesh");
		Register(Iron, AssetType::Material, "Materials/Metal/Iron.vmaterial");
		Register(Barrel, AssetType::StaticMesh, "Meshes/Barrel.vsmesh");
		m_Scene = Ref<Scene>::Create("Test");
	}

	void TearDown() override
	{
		m_Scene = nullptr;
		EditorAssetProjectTest::TearDown();
	}

	void Register(uint64_t handle, AssetType type, const std::filesystem::path& path)
	{
		AssetMetadata metadata;
		metadata.Handle = handle;
		metadata.Type = type;
		metadata.FilePath = path;
		m_Manager->SetMetadata(handle, metadata);
	}

	Ref<Scene> m_Scene;
};

} // namespace Vorna::TestSupport
