#include "Vorna/Script/ScriptGlue/MaterialCalls.h"
#include "Vorna/Script/ScriptGlue/MeshCalls.h"
#include "Vorna/Script/ScriptGlue/MeshComponentCalls.h"
#include "Vorna/Script/ScriptGlue/StaticMeshCalls.h"
#include "Vorna/Script/ScriptGlue/StaticMeshComponentCalls.h"
#include "Vorna/Script/ScriptGlue/Texture2DCalls.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Renderer/Mesh.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/ShaderPack.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include "Script/ScriptGlue/ScriptCallFixture.h"
#include "Support/DevicelessRenderer.h"
#include "Support/FakeAssetManager.h"
#include "Support/ManagedText.h"

#include <array>
#include <string>
#include <vector>

namespace Vorna::TestSupport {
namespace {

using namespace InternalCalls;

Tessel::Array<glm::vec4> Colors(std::vector<glm::vec4>& colors)
{
	Tessel::Array<glm::vec4> array;
	array.m_Elements = colors.data();
	array.m_Length = int32_t(colors.size());
	return array;
}

// A project of a static mesh (materials in slots 0 to 2 and 5 of 6), a mesh over a source whose second
// submesh is skinned, a prefab-like asset of another type, and materials M0..M5 and Stray.
class MeshTextureCallsTest : public ScriptCallFixture
{
protected:
	void SetUp() override
	{
		ScriptCallFixture::SetUp();
		InternalCallsHelpers::ResetReportedCallErrors();
		m_Assets = Ref<FakeAssetManager>::Create();
		Project::SetActiveState(Ref<Project>::Create(), m_Assets);

		for (UUID material : { M0, M1, M2, M5, Stray })
			Add(Ref<MaterialAsset>::Create(), material);
		auto source = Ref<MeshSource>::Create();
		source->GetSubmeshes().resize(2);
		source->GetSubmeshes()[1].IsRigged = true;
		Add(source, SourceHandle);

		auto staticMesh = Ref<StaticMesh>::Create(SourceHandle, false);
		staticMesh->GetMaterials()->Clear();
		for (auto [slot, material] : { std::pair { 0u, M0 }, { 1u, M1 }, { 2u, M2 }, { 5u, M5 } })
			staticMesh->GetMaterials()->SetMaterial(slot, material);
		Add(staticMesh, StaticMeshHandle);

		auto mesh = Ref<Mesh>::Create(SourceHandle);
		mesh->GetMaterials()->Clear();
		mesh->GetMaterials()->SetMaterialCount(2);
		mesh->GetMaterials()->SetMaterial(0, M0);
		mesh->GetMaterials()->SetMaterial(1, M1);
		Add(mesh, MeshHandle);
	}

	void TearDown() override
	{
		Project::SetActiveState(nullptr, nullptr);
		ScriptCallFixture::TearDown();
	}

	void Add(Ref<Asset> asset, UUID handle)
	{
		asset->Handle = handle;
		m_Assets->Known[handle] = asset;
	}

	const UUID M0 = 100, M1 = 101, M2 = 102, M5 = 105, Stray = 109, Override = 110;
	const UUID SourceHandle = 200, StaticMeshHandle = 201, MeshHandle = 202, Unknown = 999;
	Ref<FakeAssetManager> m_Assets;
};

TEST_F(MeshTextureCallsTest, StaticMeshSlotsResolveThroughTheComponentOverTheMesh)
{
	Entity entity = AddEntity("Statue");
	auto& component = entity.AddComponent<StaticMeshComponent>();
	component.StaticMesh = StaticMeshHandle;
	component.MaterialTable->SetMaterialCount(3);
	component.MaterialTable->SetMaterial(1, Override);
	const uint64_t id = entity.GetUUID();
	Play();

	EXPECT_EQ(StaticMesh_GetMaterialCount(StaticMeshHandle), 6u);
	struct MeshRow
	{
		int32_t Index;
		bool Found;
		UUID Material;
	};
	for (const MeshRow& row : { MeshRow { 0, true, M0 }, { 3, false, 0 }, { 5, true, M5 }, { 6, false, 0 }, { -1, false, 0 } })
	{
		uint64_t out = 77;
		EXPECT_EQ(StaticMesh_GetMaterialByIndex(StaticMeshHandle, row.Index, &out), row.Found) << "mesh slot " << row.Index;
		EXPECT_EQ(out, uint64_t(row.Material)) << "mesh slot " << row.Index;
	}

	// (component, mesh, count, index): the component's slot wins, else the mesh's; -1 is never a slot.
	struct ComponentRow
	{
		int32_t Index;
		bool Found;
		UUID Material;
	};
	for (const ComponentRow& row : { ComponentRow { 0, true, M0 }, { 1, true, Override }, { 2, true, M2 }, { 3, false, 0 }, { 5, true, M5 }, { -1, false, 0 } })
	{
		uint64_t out = 77;
		EXPECT_EQ(StaticMeshComponent_GetMaterial(id, row.Index, &out), row.Found) << "component slot " << row.Index;
		EXPECT_EQ(out, uint64_t(row.Material)) << "component slot " << row.Index;
		EXPECT_EQ(StaticMeshComponent_HasMaterial(id, row.Index), row.Found) << "component slot " << row.Index;
	}

	// SetMaterial is bounded by the component table's own count (3), never the mesh's (6).
	StaticMeshComponent_SetMaterial(id, 3, Stray);
	StaticMeshComponent_SetMaterial(id, -1, Stray);
	EXPECT_FALSE(component.MaterialTable->HasMaterial(3));
	EXPECT_EQ(component.MaterialTable->GetMaterialCount(), 3u);
	StaticMeshComponent_SetMaterial(id, 2, 0);
	uint64_t out = 77;
	EXPECT_TRUE(StaticMeshComponent_GetMaterial(id, 2, &out)) << "a stored 0 still holds the slot";
	EXPECT_EQ(out, 0u);

	// SetMesh keeps the overrides; a mesh that does not load answers from the component's table alone.
	StaticMeshComponent_SetMesh(id, 0);
	EXPECT_FALSE(StaticMeshComponent_GetMesh(id, &out));
	EXPECT_EQ(out, 0u);
	EXPECT_TRUE(StaticMeshComponent_GetMaterial(id, 1, &out));
	EXPECT_EQ(out, uint64_t(Override));
	EXPECT_FALSE(StaticMeshComponent_HasMaterial(id, 0));
	StaticMeshComponent_SetMesh(id, StaticMeshHandle);
	EXPECT_TRUE(StaticMeshComponent_GetMesh(id, &out));
	EXPECT_EQ(out, uint64_t(StaticMeshHandle));

	StaticMeshComponent_SetVisible(id, 2);
	EXPECT_TRUE(StaticMeshComponent_GetVisible(id));
	StaticMeshComponent_SetVisible(id, 0);
	EXPECT_FALSE(component.Visible);
}

TEST_F(MeshTextureCallsTest, SubmeshComponentSlotsRiggingAndMeshTables)
{
	Entity entity = AddEntity("Arm");
	auto& component = entity.AddComponent<SubmeshComponent>();
	component.Mesh = MeshHandle;
	component.SubmeshIndex = 1;
	component.MaterialTable->SetMaterial(1, Override);
	const uint64_t id = entity.GetUUID();
	Play();

	uint64_t out = 77;
	EXPECT_TRUE(MeshComponent_GetMaterial(id, 1, &out));
	EXPECT_EQ(out, uint64_t(Override));
	EXPECT_TRUE(MeshComponent_GetMaterial(id, 0, &out));
	EXPECT_EQ(out, uint64_t(M0));
	EXPECT_FALSE(MeshComponent_HasMaterial(id, 2));
	EXPECT_FALSE(MeshComponent_HasMaterial(id, -1));
	EXPECT_TRUE(MeshComponent_GetIsRigged(id));
	component.SubmeshIndex = 7;
	EXPECT_FALSE(MeshComponent_GetIsRigged(id)) << "a submesh index outside the source's list";

	EXPECT_EQ(Mesh_GetMaterialCount(MeshHandle), 2);
	EXPECT_TRUE(Mesh_GetMaterialByIndex(MeshHandle, 1, &out));
	EXPECT_EQ(out, uint64_t(M1));
	EXPECT_FALSE(Mesh_GetMaterialByIndex(MeshHandle, 2, &out)) << "a slot equal to the count";
	EXPECT_EQ(out, 0u);

	MeshComponent_SetMesh(id, Unknown);
	EXPECT_FALSE(MeshComponent_GetMesh(id, &out));
	EXPECT_TRUE(MeshComponent_GetMaterial(id, 1, &out)) << "the component's table alone";
	EXPECT_FALSE(MeshComponent_HasMaterial(id, 0));
	MeshComponent_SetMesh(id, MeshHandle);
	EXPECT_TRUE(MeshComponent_GetMesh(id, &out));
	EXPECT_EQ(out, uint64_t(MeshHandle));
	MeshComponent_SetVisible(id, false);
	EXPECT_FALSE(MeshComponent_GetVisible(id));

	// Entity-addressed misuse: reported once, default answer, nothing written elsewhere.
	const uint64_t bare = m_Scene->CreateEntity("Bare").GetUUID();
	EXPECT_FALSE(MeshComponent_GetMesh(bare, &out));
	EXPECT_FALSE(StaticMeshComponent_GetVisible(4242));
	StaticMeshComponent_SetMaterial(4242, 0, M0);
	const std::vector<std::string> lines = ScriptingLogLines();
	ASSERT_EQ(lines.size(), 3u);
	EXPECT_NE(lines[0].find("MeshComponent_GetMesh"), std::string::npos);
	EXPECT_NE(lines[1].find("StaticMeshComponent_GetVisible (entity 4242)"), std::string::npos);
}

// Every handle-taking call answers a handle of another asset type as no asset.
TEST_F(MeshTextureCallsTest, AHandleOfAnotherTypeAnswersAsNoAsset)
{
	uint64_t out = 77;
	EXPECT_FALSE(StaticMesh_GetMaterialByIndex(MeshHandle, 0, &out)) << "a Mesh is not a StaticMesh";
	EXPECT_EQ(out, 0u);
	EXPECT_EQ(StaticMesh_GetMaterialCount(SourceHandle), 0u);
	EXPECT_FALSE(Mesh_GetMaterialByIndex(StaticMeshHandle, 0, &out)) << "a StaticMesh is not a Mesh";
	EXPECT_EQ(Mesh_GetMaterialCount(M0), 0);

	Entity entity = AddEntity("Swapped");
	entity.AddComponent<StaticMeshComponent>().StaticMesh = MeshHandle;
	Entity submesh = AddEntity("SwappedSubmesh");
	submesh.AddComponent<SubmeshComponent>().Mesh = StaticMeshHandle;
	Play();
	EXPECT_FALSE(StaticMeshComponent_GetMesh(entity.GetUUID(), &out));
	EXPECT_FALSE(StaticMeshComponent_HasMaterial(entity.GetUUID(), 0));
	EXPECT_FALSE(MeshComponent_GetMesh(submesh.GetUUID(), &out));
	EXPECT_FALSE(MeshComponent_GetMaterial(submesh.GetUUID(), 0, &out));
	EXPECT_FALSE(MeshComponent_GetIsRigged(submesh.GetUUID()));

	glm::vec3 albedo(0.0f);
	Material_GetAlbedoColor(0, SourceHandle, M0, &albedo);
	EXPECT_EQ(albedo, glm::vec3(1.0f, 0.0f, 1.0f)) << "a mesh source names no material table";
	EXPECT_EQ(Material_GetRoughness(0, 0, StaticMeshHandle), 0.0f) << "a mesh is not a material";

	uint32_t width = 5, height = 6;
	Texture2D_GetSize(M0, &width, &height);
	EXPECT_EQ(width, 5u);
	EXPECT_EQ(height, 6u);
	std::vector<glm::vec4> colors { glm::vec4(1.0f) };
	Texture2D_SetData(StaticMeshHandle, Colors(colors)); // nothing to write to; must not touch the mesh
	Material_SetTexture(0, 0, M0, ManagedText("u_AlbedoTexture"), StaticMeshHandle);
}

TEST_F(MeshTextureCallsTest, TexturePixelsConvertByTheTable)
{
	uint64_t handle = 0;
	ASSERT_TRUE(Texture2D_Create(2, 2, int32_t(TextureWrap::Clamp), int32_t(TextureFilter::Nearest), &handle));
	EXPECT_NE(handle, 0u);
	uint64_t second = 0;
	ASSERT_TRUE(Texture2D_Create(1, 1, 2, 1, &second));
	EXPECT_NE(second, handle);

	uint32_t width = 0, height = 0;
	Texture2D_GetSize(handle, &width, &height);
	EXPECT_EQ(width, 2u);
	EXPECT_EQ(height, 2u);
	const Ref<Texture2D> texture = AssetManager::GetAsset<Texture2D>(handle);
	ASSERT_TRUE(texture);
	EXPECT_EQ(texture->GetFormat(), ImageFormat::RGBA);
	EXPECT_EQ(texture->GetSpecification().SamplerWrap, TextureWrap::Clamp);
	EXPECT_TRUE(texture->GetSpecification().GenerateMips);

	auto bytes = [&] {
		const Buffer pixels = texture->GetWriteableBuffer();
		return std::vector<uint8_t>(pixels.Data, pixels.Data + pixels.Size);
	};
	EXPECT_EQ(bytes(), std::vector<uint8_t>(16, 0)) << "a new texture starts zero-filled";

	struct Row
	{
		const char* Name;
		std::vector<glm::vec4> Colors;
		std::vector<uint8_t> Expected;
	};
	const Row rows[] = {
		{ "one colour a pixel, 0.5 truncated to 127",
			{ { 1, 0, 0, 1 }, { 0, 0.5f, 0, 1 }, { 0, 0, 0, 0 }, { 1, 1, 1, 1 } },
			{ 255, 0, 0, 255, 0, 127, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255 } },
		{ "negative gives 0, 1.5 gives the low byte of 382",
			{ { -0.25f, 1.5f, 0, 1 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
			{ 0, 126, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
		{ "three colours convert three pixels; the fourth stays",
			{ { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, { 1, 1, 1, 1 } },
			{ 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0 } },
		{ "extra colours are ignored",
			{ { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 1, 1, 1, 1 } },
			std::vector<uint8_t>(16, 0) },
	};
	for (const Row& row : rows)
	{
		std::vector<glm::vec4> colors = row.Colors;
		Texture2D_SetData(handle, Colors(colors));
		EXPECT_EQ(bytes(), row.Expected) << row.Name;
	}

	std::vector<glm::vec4> none;
	Texture2D_SetData(handle, Colors(none));
	EXPECT_EQ(bytes(), std::vector<uint8_t>(16, 0)) << "an empty array changes nothing";

	// Handle 0 leaves the outputs as the caller set them.
	width = 9;
	Texture2D_GetSize(0, &width, &height);
	EXPECT_EQ(width, 9u);
}

TEST_F(MeshTextureCallsTest, TexturesOutsideTheSizeRangeOrFormatAreRefused)
{
	const size_t before = m_Assets->MemoryAssets.size();
	for (auto [width, height] : { std::pair { 0u, 2u }, { 2u, 0u }, { 65536u, 1u }, { 1u, 65536u } })
	{
		uint64_t handle = 55;
		EXPECT_FALSE(Texture2D_Create(width, height, 2, 1, &handle)) << width << "x" << height;
		EXPECT_EQ(handle, 55u);
	}
	EXPECT_EQ(m_Assets->MemoryAssets.size(), before) << "nothing registered";

	// A float texture (16 bytes a pixel) is refused rather than written as 4.
	TextureSpecification specification;
	specification.Format = ImageFormat::RGBA32F;
	specification.Width = 1;
	specification.Height = 1;
	auto floats = Ref<Texture2D>::Create(specification, Buffer());
	Add(floats, 300);
	std::vector<glm::vec4> colors { glm::vec4(1.0f) };
	Texture2D_SetData(300, Colors(colors));
	const Buffer pixels = floats->GetWriteableBuffer();
	EXPECT_EQ(std::vector<uint8_t>(pixels.Data, pixels.Data + pixels.Size), std::vector<uint8_t>(16, 0));
	const std::vector<std::string> lines = ScriptingLogLines();
	ASSERT_EQ(lines.size(), 2u) << "each call's mistake is reported once";
	EXPECT_NE(lines[0].find("65535"), std::string::npos);
	EXPECT_NE(lines[1].find("Texture2D_SetData"), std::string::npos);
	EXPECT_NE(lines[1].find("4 bytes a pixel"), std::string::npos);
}

// Materials on the real shaders of the built pack, reached through an entity and its static mesh.
class MaterialCallsTest : public MeshTextureCallsTest
{
protected:
	void SetUp() override
	{
		MeshTextureCallsTest::SetUp();
		m_Renderer.Start();
		const Ref<Shader> testShader = Renderer::GetShaderLibrary()->GetShaderPack()->LoadShader("Resources/Shaders/TestMaterial.glsl");
		ASSERT_TRUE(testShader);
		Add(Ref<MaterialAsset>::Create(), Pbr);
		Add(Ref<MaterialAsset>::Create(Ref<Material>::Create(testShader, "Test")), Named);
		Entity entity = AddEntity("Lamp");
		auto& component = entity.AddComponent<StaticMeshComponent>();
		component.StaticMesh = StaticMeshHandle;
		component.MaterialTable->SetMaterial(0, Pbr);
		component.MaterialTable->SetMaterial(1, Named);
		m_Entity = entity.GetUUID();
		Play();
	}

	void TearDown() override
	{
		m_Assets->Known.clear();
		m_Assets->MemoryAssets.clear();
		m_Renderer.Stop();
		MeshTextureCallsTest::TearDown();
	}

	Ref<Material> MaterialOf(UUID handle) { return AssetManager::GetAsset<MaterialAsset>(handle)->GetMaterial(); }

	const UUID Pbr = 120, Named = 121;
	uint64_t m_Entity = 0;
	DevicelessRenderer m_Renderer;
};

TEST_F(MaterialCallsTest, ValuesAndNamedUniformsChangeOnlyWhereTheTypeMatches)
{
	const glm::vec3 red(1.0f, 0.0f, 0.0f);
	Material_SetAlbedoColor(m_Entity, StaticMeshHandle, Pbr, &red);
	Material_SetMetalness(m_Entity, StaticMeshHandle, Pbr, 0.25f);
	Material_SetRoughness(m_Entity, StaticMeshHandle, Pbr, 0.5f);
	Material_SetEmission(m_Entity, StaticMeshHandle, Pbr, 2.0f);
	glm::vec3 albedo(0.0f);
	Material_GetAlbedoColor(m_Entity, StaticMeshHandle, Pbr, &albedo);
	EXPECT_EQ(albedo, red);
	EXPECT_EQ(Material_GetMetalness(m_Entity, StaticMeshHandle, Pbr), 0.25f);
	EXPECT_EQ(Material_GetRoughness(m_Entity, StaticMeshHandle, Pbr), 0.5f);
	EXPECT_EQ(Material_GetEmission(m_Entity, StaticMeshHandle, Pbr), 2.0f);

	// M0 is the mesh's but not among the entity's own materials: not found there.
	Material_SetMetalness(m_Entity, StaticMeshHandle, M0, 0.9f);
	EXPECT_NE(AssetManager::GetAsset<MaterialAsset>(M0)->GetMetalness(), 0.9f);
	EXPECT_EQ(Material_GetRoughness(m_Entity, StaticMeshHandle, Stray), 0.0f);

	const glm::vec4 color(0.1f, 0.2f, 0.3f, 0.4f);
	Material_SetFloat(m_Entity, StaticMeshHandle, Named, ManagedText("u_Uniforms.Scale"), 3.0f);
	Material_SetVector4(m_Entity, StaticMeshHandle, Named, ManagedText("u_Uniforms.Color"), &color);
	EXPECT_EQ(MaterialOf(Named)->GetFloat("u_Uniforms.Scale"), 3.0f);
	EXPECT_EQ(MaterialOf(Named)->GetVector4("u_Uniforms.Color"), color);

	// A float into a vec3 is refused whole; an unknown or empty name changes nothing.
	const std::vector<uint8_t> before = [&] {
		const Buffer storage = MaterialOf(Named)->GetUniformStorageBuffer();
		return std::vector<uint8_t>(storage.Data, storage.Data + storage.Size);
	}();
	Material_SetFloat(m_Entity, StaticMeshHandle, Named, ManagedText("u_Uniforms.Direction"), 7.0f);
	Material_SetVector3(m_Entity, StaticMeshHandle, Named, ManagedText("u_Uniforms.Color"), &red);
	Material_SetFloat(m_Entity, StaticMeshHandle, Named, ManagedText("u_Uniforms.Missing"), 7.0f);
	Material_SetFloat(m_Entity, StaticMeshHandle, Named, ManagedText("u_Uniforms.Missing"), 7.0f);
	Material_SetFloat(m_Entity, StaticMeshHandle, Named, ManagedText(""), 7.0f);
	const Buffer after = MaterialOf(Named)->GetUniformStorageBuffer();
	EXPECT_EQ(std::vector<uint8_t>(after.Data, after.Data + after.Size), before);
	const std::vector<std::string> lines = ScriptingLogLines();
	ASSERT_EQ(lines.size(), 3u) << "both refusals, then the unknown name once";
	EXPECT_NE(lines[0].find("u_Uniforms.Direction"), std::string::npos);
	EXPECT_NE(lines[1].find("Material_SetVector3"), std::string::npos);
	EXPECT_NE(lines[2].find("u_Uniforms.Missing"), std::string::npos);

	uint64_t texture = 0;
	ASSERT_TRUE(Texture2D_Create(2, 2, 2, 1, &texture));
	Material_SetTexture(m_Entity, StaticMeshHandle, Named, ManagedText("u_Texture"), texture);
	EXPECT_EQ(MaterialOf(Named)->TryGetTexture2D("u_Texture"), AssetManager::GetAsset<Texture2D>(texture));
}

} // namespace
} // namespace Vorna::TestSupport
