#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/Mesh.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/Shader.h"
#include "Vorna/Renderer/StaticMesh.h"

#include "Asset/AssetSerializerFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorna {

namespace {

// A project served by a fake asset manager, with the renderer's shader library, so that default
// materials are made on the real shader.
class MeshSourceTest : public TestSupport::RendererAssetSerializerFixture
{
protected:
	// A source of `submeshes` parts and `materials` material slots, registered in memory.
	AssetHandle AddSource(uint32_t submeshes, uint32_t materials = 0)
	{
		Ref<MeshSource> source = Ref<MeshSource>::Create(std::vector<Vertex>(3), std::vector<Index>{ { 0, 1, 2 } }, std::vector<Submesh>(submeshes));
		for (uint32_t i = 0; i < materials; ++i)
			source->GetMaterials().push_back(AssetManager::AddMemoryOnlyAsset(Ref<MaterialAsset>::Create()));
		return AssetManager::AddMemoryOnlyAsset(source);
	}
};

struct SelectionCase
{
	std::string Name;
	SubmeshMask Mask;
	std::vector<uint32_t> Submeshes;
	std::vector<uint32_t> Drawn;
};

} // namespace

// Over a source of 3 submeshes; the list is kept as asked whatever is drawn.
TEST_F(MeshSourceTest, SubmeshSelectionOfMeshesAndStaticMeshes)
{
	const AssetHandle source = AddSource(3);
	const std::vector<SelectionCase> cases = {
		{ "indices the source lacks are left out", SubmeshMask::None, { 0, 7 }, { 0 } },
		{ "All draws every submesh", SubmeshMask::All, { 2 }, { 0, 1, 2 } },
		{ "None without a list draws nothing", SubmeshMask::None, {}, {} },
		{ "None keeps list order and repeats", SubmeshMask::None, { 2, 0, 2 }, { 2, 0, 2 } },
	};
	for (const SelectionCase& c : cases)
	{
		const Ref<StaticMesh> staticMesh = Ref<StaticMesh>::Create(source, c.Mask, c.Submeshes, false);
		EXPECT_EQ(staticMesh->GetSubmeshes(), c.Drawn) << c.Name;
		EXPECT_EQ(staticMesh->GetSubmeshIndices(), c.Submeshes) << c.Name;
		const Ref<Mesh> mesh = Ref<Mesh>::Create(source, c.Mask, c.Submeshes, false);
		EXPECT_EQ(mesh->GetSubmeshes(), c.Drawn) << c.Name;
		EXPECT_EQ(mesh->GetSubmeshIndices(), c.Submeshes) << c.Name;
	}

	// A bare list asks for None, an empty one for All.
	EXPECT_EQ(Ref<StaticMesh>::Create(source, std::vector<uint32_t>{ 1 }, false)->GetSubmeshMask(), SubmeshMask::None);
	EXPECT_EQ(Ref<StaticMesh>::Create(source, std::vector<uint32_t>{}, false)->GetSubmeshes(), (std::vector<uint32_t>{ 0, 1, 2 }));
	// A source that is not available: nothing to draw and no materials.
	const Ref<StaticMesh> orphan = Ref<StaticMesh>::Create(AssetHandle(12345), false);
	EXPECT_TRUE(orphan->GetSubmeshes().empty());
	EXPECT_EQ(orphan->GetMaterials()->GetMaterialCount(), 0u);
}

TEST_F(MeshSourceTest, AStaticMeshOverAMaterialLessSourceGetsTheDefaultMaterial)
{
	const AssetHandle bare = AddSource(1);
	const Ref<StaticMesh> staticMesh = Ref<StaticMesh>::Create(bare, false);
	ASSERT_EQ(staticMesh->GetMaterials()->GetMaterialCount(), 1u);
	const AssetHandle slot0 = staticMesh->GetMaterials()->GetMaterial(0);
	EXPECT_TRUE(m_Manager->MemoryAssets.contains(slot0));
	const Ref<MaterialAsset> material = AssetManager::GetAsset<MaterialAsset>(slot0);
	ASSERT_TRUE(material && material->GetMaterial());
	EXPECT_EQ(material->GetMaterial()->GetName(), "Vorna-Default");
	ASSERT_TRUE(material->GetMaterial()->GetShader());
	EXPECT_EQ(material->GetMaterial()->GetShader()->GetName(), "VornaPBR_Static");

	EXPECT_EQ(Ref<Mesh>::Create(bare, false)->GetMaterials()->GetMaterialCount(), 0u);

	// With materials of its own, both take the source's slots.
	const AssetHandle dressed = AddSource(1, 2);
	const std::vector<AssetHandle>& slots = AssetManager::GetAsset<MeshSource>(dressed)->GetMaterials();
	for (const Ref<MaterialTable>& table : { Ref<StaticMesh>::Create(dressed, false)->GetMaterials(), Ref<Mesh>::Create(dressed, false)->GetMaterials() })
	{
		ASSERT_EQ(table->GetMaterialCount(), 2u);
		EXPECT_EQ(table->GetMaterial(0), slots[0]);
		EXPECT_EQ(table->GetMaterial(1), slots[1]);
	}
}

TEST_F(MeshSourceTest, ASingleSubmeshSourceCachesItsTrianglesAndBox)
{
	std::vector<Vertex> vertices(4);
	vertices[1].Position = { 2, 0, 0 };
	vertices[2].Position = { 2, 3, 0 };
	vertices[3].Position = { 0, 3, -1 };
	const MeshSource source(vertices, { { 0, 1, 2 }, { 2, 3, 0 } }, glm::mat4(1.0f));

	ASSERT_EQ(source.GetTriangleCache(0).size(), 2u);
	EXPECT_EQ(source.GetTriangleCache(0)[1].V1.Position, vertices[3].Position);
	EXPECT_TRUE(source.GetTriangleCache(1).empty());
	EXPECT_EQ(source.GetBoundingBox().Min, glm::vec3(0, 0, -1));
	EXPECT_EQ(source.GetBoundingBox().Max, glm::vec3(2, 3, 0));
	EXPECT_EQ(source.GetSubmeshes()[0].BoundingBox.Max, source.GetBoundingBox().Max);
	EXPECT_EQ(source.GetSubmeshes()[0].IndexCount, 6u);
}

// Keys folded by hand (FNV-1a 64 of the name, then each option with
// key ^= value + 0x9e3779b9 + (key << 6) + (key >> 2)).
TEST_F(MeshSourceTest, AnimationKeysMatchHandComputedValues)
{
	EXPECT_EQ(MeshSource::GetAnimationKey("Walk", {}), 0x7260eaf8c868dbfdull);
	EXPECT_EQ(MeshSource::GetAnimationKey("", {}), 0x691a22e52cfe97f8ull);
	const AnimationImportOptions options{ true, 3, { true, false, true }, { false, true, false }, true };
	EXPECT_EQ(MeshSource::GetAnimationKey("Run", options), 0x9dc2fee9a6d9f38eull);
}

TEST_F(MeshSourceTest, CachedClipsAreSharedAcrossSkeletonsAndAPackedSourceLacksOthers)
{
	MeshSource source;
	source.SetRuntime(true);
	const uint64_t key = MeshSource::GetAnimationKey("Walk", {});
	source.GetAnimationCache()[key] = std::make_unique<Animation>(nullptr, 2.0f, 4, nullptr);

	Skeleton first, second;
	const Animation* clip = source.GetAnimation("Walk", first, false, 0, glm::bvec3(false), glm::bvec3(false), false);
	ASSERT_NE(clip, nullptr);
	EXPECT_EQ(clip->GetSkeleton(), &first); // a packed clip takes the first skeleton asked with
	EXPECT_EQ(source.GetAnimation("Walk", second, {}), clip);
	EXPECT_EQ(clip->GetSkeleton(), &first);

	EXPECT_EQ(source.GetAnimation("Run", first, {}), nullptr);
	EXPECT_NE(CoreLog().find("Animation 'Run' was not packed with mesh source"), std::string::npos);
}

} // namespace Vorna
