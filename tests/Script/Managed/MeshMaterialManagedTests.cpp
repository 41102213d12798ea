#include "Script/Managed/ScriptCallFamilyScripts.h"
#include "Script/Managed/ScriptGlueFixture.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/ShaderPack.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include "Support/FakeAssetManager.h"
#include "Support/LogFiles.h"
#include "Support/ManagedText.h"

#include "Tessel/Type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorna {

namespace {

using TestSupport::ManagedText;

// A played scene, current in the script engine, in a project whose assets are a static mesh with
// materials in slots 0 to 2 and 5 (count 6) and materials on the real shaders; the renderer runs
// without a graphics device, so textures are their CPU pixels.
class MeshMaterialManagedTest : public ::testing::Test
{
protected:
	static void SetUpTestSuite() { Log::Init(); }

	void SetUp() override
	{
		m_Config = Renderer::GetConfig();
		RendererConfig config = m_Config;
		config.ShaderPackPath = MESH_MATERIAL_SHADER_PACK;
		Renderer::SetConfig(config);
		Renderer::Init();
		InternalCallsHelpers::ResetReportedCallErrors();

		m_Assets = Ref<TestSupport::FakeAssetManager>::Create();
		Project::SetActiveState(Ref<Project>::Create(), m_Assets);
		for (UUID material : { M0, M1, M2, M5, Other, Pbr })
			Add(Ref<MaterialAsset>::Create(), material);
		const Ref<Shader> testShader = Renderer::GetShaderLibrary()->GetShaderPack()->LoadShader("Resources/Shaders/TestMaterial.glsl");
		ASSERT_TRUE(testShader);
		Add(Ref<MaterialAsset>::Create(Ref<Material>::Create(testShader, "Test")), Named);
		auto mesh = Ref<StaticMesh>::Create(UUID(0), false);
		mesh->GetMaterials()->Clear();
		for (auto [slot, material] : { std::pair { 0u, M0 }, { 1u, M1 }, { 2u, M2 }, { 5u, M5 } })
			mesh->GetMaterials()->SetMaterial(slot, material);
		Add(mesh, MeshHandle);

		m_Scene = Ref<Scene>::Create("Level1");
		Entity entity = m_Scene->CreateEntity("Statue");
		auto& component = entity.AddComponent<StaticMeshComponent>();
		component.StaticMesh = MeshHandle;
		component.MaterialTable->SetMaterialCount(3);
		component.MaterialTable->SetMaterial(1, Override);
		m_Entity = entity.GetUUID();
		ScriptEngine::GetMutable().SetSceneContext(m_Scene);
		m_Scene->OnRuntimeStart();
		m_Scripts = &m_Bound.Context.LoadAssembly(ScriptGlueTest::ScriptCallFamilyAssemblyPath());
		ASSERT_EQ(m_Scripts->m_LoadStatus, 0);
	}

	void TearDown() override
	{
		m_Scene->OnRuntimeStop();
		ScriptEngine::GetMutable().SetSceneContext(nullptr);
		m_Scene = nullptr;
		Project::SetActiveState(nullptr, nullptr);
		m_Assets = nullptr;
		Renderer::Shutdown();
		Renderer::SetConfig(m_Config);
	}

	void Add(Ref<Asset> asset, UUID handle)
	{
		asset->Handle = handle;
		m_Assets->Known[handle] = asset;
	}

	const Tessel::Type& Scripts() { return m_Scripts->GetType("CallTests.MeshMaterialScripts"); }

	std::vector<uint8_t> PixelsOf(uint64_t handle)
	{
		const Buffer pixels = AssetManager::GetAsset<Texture2D>(handle)->GetWriteableBuffer();
		return std::vector<uint8_t>(pixels.Data, pixels.Data + pixels.Size);
	}

	const UUID M0 = 100, M1 = 101, M2 = 102, M5 = 105, Override = 110, Other = 111, Pbr = 120, Named = 121;
	const UUID MeshHandle = 201;
	ScriptGlueTest::BoundCoreAssembly m_Bound;
	Tessel::ManagedAssembly* m_Scripts = nullptr;
	Ref<TestSupport::FakeAssetManager> m_Assets;
	Ref<Scene> m_Scene;
	uint64_t m_Entity = 0;
	RendererConfig m_Config;
};

} // namespace

TEST_F(MeshMaterialManagedTest, ScriptsMakeTexturesAndWritePixelsByTheTable)
{
	const uint64_t handle = Scripts().InvokeStaticMethod<uint64_t>("MakeTableTexture");
	ASSERT_NE(handle, 0u) << "Create returned a texture that reads back as 2 x 2";
	EXPECT_EQ(PixelsOf(handle), (std::vector<uint8_t> { 255, 0, 0, 255, 0, 127, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255 }));

	Scripts().InvokeStaticMethod("WriteOnePixel", handle, -0.25f, 1.5f);
	EXPECT_EQ(PixelsOf(handle)[0], 0);
	EXPECT_EQ(PixelsOf(handle)[1], 126);

	Scripts().InvokeStaticMethod("WriteThreeWhitePixels", handle);
	EXPECT_EQ(PixelsOf(handle), (std::vector<uint8_t> { 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255 }));

	const size_t registered = m_Assets->MemoryAssets.size();
	EXPECT_TRUE(Scripts().InvokeStaticMethod<bool>("CreateRefused", uint32_t(0), uint32_t(2)));
	EXPECT_TRUE(Scripts().InvokeStaticMethod<bool>("CreateRefused", uint32_t(65536), uint32_t(2)));
	EXPECT_EQ(m_Assets->MemoryAssets.size(), registered);
}

TEST_F(MeshMaterialManagedTest, StaticMeshSlotsResolveThroughTheComponent)
{
	EXPECT_EQ(Scripts().InvokeStaticMethod<uint32_t>("MeshMaterialCount", uint64_t(MeshHandle)), 6u);
	struct Row
	{
		int32_t Index;
		UUID Mesh;      // the mesh's own slot (0: none)
		UUID Component; // as the entity resolves it
	};
	for (const Row& row : { Row { 0, M0, M0 }, { 1, M1, Override }, { 3, 0, 0 }, { 5, M5, M5 }, { 6, 0, 0 }, { -1, 0, 0 } })
	{
		EXPECT_EQ(Scripts().InvokeStaticMethod<uint64_t>("MeshSlot", uint64_t(MeshHandle), row.Index), uint64_t(row.Mesh)) << "slot " << row.Index;
		EXPECT_EQ(Scripts().InvokeStaticMethod<uint64_t>("ComponentSlot", m_Entity, row.Index), uint64_t(row.Component)) << "slot " << row.Index;
		EXPECT_EQ(Scripts().InvokeStaticMethod<bool>("ComponentHasSlot", m_Entity, row.Index), row.Component != 0) << "slot " << row.Index;
	}

	Scripts().InvokeStaticMethod("SetComponentSlot", m_Entity, int32_t(3), uint64_t(Other)); // the component's count is 3
	EXPECT_EQ(Scripts().InvokeStaticMethod<uint64_t>("ComponentSlot", m_Entity, int32_t(3)), 0u);
	Scripts().InvokeStaticMethod("SetComponentSlot", m_Entity, int32_t(2), uint64_t(Other));
	EXPECT_EQ(Scripts().InvokeStaticMethod<uint64_t>("ComponentSlot", m_Entity, int32_t(2)), uint64_t(Other));

	EXPECT_FALSE(Scripts().InvokeStaticMethod<bool>("ClearMeshAndRead", m_Entity, uint64_t(MeshHandle)));
	EXPECT_EQ(m_Scene->TryGetEntityWithUUID(m_Entity).GetComponent<StaticMeshComponent>().StaticMesh, MeshHandle);
	EXPECT_EQ(Scripts().InvokeStaticMethod<uint64_t>("ComponentSlot", m_Entity, int32_t(1)), uint64_t(Override)) << "the override stays";
}

TEST_F(MeshMaterialManagedTest, ScriptsEditAMaterialReachedThroughTheEntity)
{
	StaticMeshComponent& component = m_Scene->TryGetEntityWithUUID(m_Entity).GetComponent<StaticMeshComponent>();
	component.MaterialTable->SetMaterial(0, Pbr);
	component.MaterialTable->SetMaterial(2, Named);
	const uint64_t texture = Scripts().InvokeStaticMethod<uint64_t>("MakeTableTexture");

	// The PBR values land on the PBR material; the named ones on the test shader's material.
	for (int32_t slot : { 0, 2 })
		Scripts().InvokeStaticMethod("EditSlotMaterial", m_Entity, slot, texture, ManagedText("u_Uniforms.Scale"), ManagedText("u_Uniforms.Color"),
			ManagedText("u_Uniforms.Direction"), ManagedText("u_Texture"));

	const Ref<MaterialAsset> pbr = AssetManager::GetAsset<MaterialAsset>(Pbr);
	EXPECT_EQ(pbr->GetAlbedoColor(), glm::vec3(0.5f, 0.25f, 1.0f));
	EXPECT_EQ(pbr->GetMetalness(), 0.75f);
	EXPECT_EQ(pbr->GetRoughness(), 0.125f);
	EXPECT_EQ(pbr->GetEmission(), 4.0f);

	const Ref<Material> named = AssetManager::GetAsset<MaterialAsset>(Named)->GetMaterial();
	EXPECT_EQ(named->GetFloat("u_Uniforms.Scale"), 3.0f);
	EXPECT_EQ(named->GetVector4("u_Uniforms.Color"), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
	EXPECT_EQ(named->GetVector3("u_Uniforms.Direction"), glm::vec3(0.0f)) << "a float into a vec3 is refused";
	EXPECT_EQ(named->TryGetTexture2D("u_Texture"), AssetManager::GetAsset<Texture2D>(texture));
	EXPECT_NE(TestSupport::ReadLogFile("VORNA.log").find("uniform 'u_Uniforms.Direction' is declared as another type"), std::string::npos);

	// A material held from before is not found once it has left the entity's table.
	EXPECT_EQ(Scripts().InvokeStaticMethod<float>("RoughnessAfterSlotSwap", m_Entity, int32_t(0), uint64_t(Other)), 0.0f);
	EXPECT_EQ(pbr->GetRoughness(), 0.125f);
}

} // namespace Vorna
