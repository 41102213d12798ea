#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Vulkan/VulkanShader.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/ShaderPack.h"
#include "Vorna/Renderer/Texture.h"

#include "Asset/AssetSerializerFixture.h"
#include "Support/DevicelessRenderer.h"
#include "Support/LogFiles.h"

#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vorna {

namespace {

std::vector<uint8_t> BytesOf(const void* data, size_t size)
{
	const auto* bytes = static_cast<const uint8_t*>(data);
	return std::vector<uint8_t>(bytes, bytes + size);
}

std::vector<uint8_t> StorageOf(const Material& material)
{
	const Buffer storage = material.GetUniformStorageBuffer();
	return BytesOf(storage.Data, storage.Size);
}

// Materials on the test shader of the built pack ("u_Uniforms": 128 bytes of every member kind),
// with a project served by a fake asset manager for the material assets.
class MaterialTest : public TestSupport::AssetSerializerFixture
{
protected:
	void SetUp() override
	{
		AssetSerializerFixture::SetUp();
		m_Renderer.Start();
		m_Shader = Renderer::GetShaderLibrary()->GetShaderPack()->LoadShader("Resources/Shaders/TestMaterial.glsl");
		ASSERT_TRUE(m_Shader);
	}
	void TearDown() override
	{
		m_Shader = nullptr;
		m_Renderer.Stop();
		AssetSerializerFixture::TearDown();
	}

	Ref<Material> MakeMaterial(const std::string& name = "Fixture") const { return Ref<Material>::Create(m_Shader, name); }

	TestSupport::DevicelessRenderer m_Renderer;
	Ref<Shader> m_Shader;
};

// Each kind lands at its member's reflected offset with exactly the member's bytes, every other
// byte staying 0; a bool is the 32-bit 1; a mat3 takes std430's 16-byte column stride.
TEST_F(MaterialTest, SetWritesEachKindAtItsReflectedOffset)
{
	ASSERT_EQ(StorageOf(*MakeMaterial()), std::vector<uint8_t>(128, 0)) << "the push block, zeroed";

	const glm::mat3 basis(1, 2, 3, 4, 5, 6, 7, 8, 9);
	const float paddedBasis[12] = { 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0 };
	const int32_t one = 1;
	struct Row
	{
		const char* Name;
		std::function<void(Material&)> Write;
		std::vector<uint8_t> Expected;
	};
	const glm::vec4 color(0.2f, 0.4f, 0.6f, 1.0f);
	const float scale = 0.5f;
	const int32_t count = -3;
	const uint32_t mask = 0xA5u;
	const glm::ivec2 cell(7, -8);
	const glm::vec2 offset(0.25f, -0.75f);
	const glm::vec3 direction(1, 2, 3);
	const glm::ivec4 corners(1, -2, 3, -4);
	const Row rows[] = {
		{ "u_Uniforms.Color", [&](Material& m) { m.Set("u_Uniforms.Color", color); }, BytesOf(&color, 16) },
		{ "u_Uniforms.Scale", [&](Material& m) { m.Set("u_Uniforms.Scale", scale); }, BytesOf(&scale, 4) },
		{ "u_Uniforms.Count", [&](Material& m) { m.Set("u_Uniforms.Count", count); }, BytesOf(&count, 4) },
		{ "u_Uniforms.Mask", [&](Material& m) { m.Set("u_Uniforms.Mask", mask); }, BytesOf(&mask, 4) },
		{ "u_Uniforms.Enabled", [&](Material& m) { m.Set("u_Uniforms.Enabled", true); }, BytesOf(&one, 4) },
		{ "u_Uniforms.Cell", [&](Material& m) { m.Set("u_Uniforms.Cell", cell); }, BytesOf(&cell, 8) },
		{ "u_Uniforms.Offset", [&](Material& m) { m.Set("u_Uniforms.Offset", offset); }, BytesOf(&offset, 8) },
		{ "u_Uniforms.Direction", [&](Material& m) { m.Set("u_Uniforms.Direction", direction); }, BytesOf(&direction, 12) },
		{ "u_Uniforms.Basis", [&](Material& m) { m.Set("u_Uniforms.Basis", basis); }, BytesOf(paddedBasis, 48) },
		{ "u_Uniforms.Corners", [&](Material& m) { m.Set("u_Uniforms.Corners", corners); }, BytesOf(&corners, 16) },
	};
	for (const Row& row : rows)
	{
		const Ref<Material> material = MakeMaterial();
		const ShaderUniform* uniform = material->FindUniformDeclaration(row.Name);
		ASSERT_TRUE(uniform) << row.Name;
		row.Write(*material);
		std::vector<uint8_t> expected(128, 0);
		std::memcpy(expected.data() + uniform->GetOffset(), row.Expected.data(), row.Expected.size());
		EXPECT_EQ(StorageOf(*material), expected) << row.Name;
	}

	// Reading back goes through the same offsets; a bool reads its first byte.
	const Ref<Material> material = MakeMaterial();
	material->Set("u_Uniforms.Color", color);
	material->Set("u_Uniforms.Enabled", true);
	EXPECT_EQ(material->GetVector4("u_Uniforms.Color"), color);
	EXPECT_TRUE(material->GetBool("u_Uniforms.Enabled"));
	material->GetFloat("u_Uniforms.Scale") = 2.0f;
	EXPECT_EQ(material->GetFloat("u_Uniforms.Scale"), 2.0f) << "the getter is a reference into the storage";
}

// An undeclared name changes nothing and says nothing when written, and throws when read; a value
// shorter than its member fills only its own bytes (no read past the argument) and warns.
TEST_F(MaterialTest, UnknownNamesAndShortValues)
{
	const Ref<Material> material = MakeMaterial("Short");
	const size_t logStart = TestSupport::ReadLogFile("VORNA.log").size();
	material->Set("u_Uniforms.Missing", 1.0f);
	material->Set("Color", glm::vec4(1.0f)); // members are addressed as "instance.member"
	EXPECT_EQ(StorageOf(*material), std::vector<uint8_t>(128, 0));
	EXPECT_EQ(TestSupport::ReadLogFile("VORNA.log").size(), logStart) << "nothing logged";
	EXPECT_THROW(material->GetFloat("u_Uniforms.Missing"), std::out_of_range);

	material->Set("u_Uniforms.Direction", 2.0f);
	const uint32_t offset = material->FindUniformDeclaration("u_Uniforms.Direction")->GetOffset();
	EXPECT_EQ(material->GetVector3("u_Uniforms.Direction"), glm::vec3(2.0f, 0.0f, 0.0f));
	std::vector<uint8_t> expected(128, 0);
	const float two = 2.0f;
	std::memcpy(expected.data() + offset, &two, 4);
	EXPECT_EQ(StorageOf(*material), expected);
	EXPECT_NE(TestSupport::ReadLogFile("VORNA.log").substr(logStart).find("[Material (Short)] u_Uniforms.Direction takes 12 bytes; a value of 4 bytes was given"), std::string::npos);

	// A shader without a push block: no storage, writes ignored, reads throw.
	const Ref<Material> bare = Ref<Material>::Create(Ref<VulkanShader>::Create(), "Bare");
	bare->Set("u_Uniforms.Color", glm::vec4(1.0f));
	EXPECT_EQ(bare->GetUniformStorageBuffer().Size, 0u);
	EXPECT_EQ(bare->FindUniformDeclaration("u_Uniforms.Color"), nullptr);
	EXPECT_THROW(bare->GetVector4("u_Uniforms.Color"), std::out_of_range);
}

// A copy starts equal (storage, flags, bound inputs) and then goes its own way in both directions;
// an empty name keeps the source's, and a nameless material is named after its shader.
TEST_F(MaterialTest, CopiesAreIndependentAndKeepTheSourcesName)
{
	const Ref<Material> source = MakeMaterial("Source");
	EXPECT_EQ(source->GetFlags(), Material::InitialFlags);
	source->Set("u_Uniforms.Color", glm::vec4(1, 2, 3, 4));
	source->SetFlag(MaterialFlag::DisableShadowCasting);
	source->SetInputFormat("u_Texture", RHI::Format::SRGBA8_UNORM);

	const Ref<Material> copy = Ref<Material>::Create(source, "");
	EXPECT_EQ(copy->GetName(), "Source");
	EXPECT_EQ(Ref<Material>::Create(source, "Renamed")->GetName(), "Renamed");
	EXPECT_EQ(StorageOf(*copy), StorageOf(*source));
	EXPECT_TRUE(copy->GetFlag(MaterialFlag::DisableShadowCasting));
	const RenderInputDeclaration* texture = copy->GetDescriptorSetManager().GetInputDeclaration("u_Texture");
	ASSERT_TRUE(texture);
	EXPECT_EQ(copy->GetDescriptorSetManager().GetInputs().at(0).at(texture->Binding).Format, RHI::Format::SRGBA8_UNORM);

	copy->Set("u_Uniforms.Color", glm::vec4(5, 6, 7, 8));
	source->Set("u_Uniforms.Scale", 3.0f);
	copy->SetFlag(MaterialFlag::DisableShadowCasting, false);
	EXPECT_EQ(source->GetVector4("u_Uniforms.Color"), glm::vec4(1, 2, 3, 4));
	EXPECT_EQ(copy->GetFloat("u_Uniforms.Scale"), 0.0f);
	EXPECT_TRUE(source->GetFlag(MaterialFlag::DisableShadowCasting));

	EXPECT_EQ(MakeMaterial("")->GetDescriptorSetManager().GetSpecification().DebugName, "TestMaterial (Material)");
	EXPECT_EQ(source->GetTexture2D("u_Missing"), nullptr);
}

// What a command captured stays as it was when a setter runs before the render thread binds it.
TEST_F(MaterialTest, CapturedInputsDoNotFollowLaterSetters)
{
	const Ref<Material> material = MakeMaterial();
	const DescriptorSetManager::InputSnapshot first = material->CaptureInputs();
	EXPECT_EQ(material->CaptureInputs(), first) << "unchanged inputs share one capture";
	const RenderInputDeclaration* texture = material->GetDescriptorSetManager().GetInputDeclaration("u_Texture");
	ASSERT_TRUE(texture);
	material->SetInputFormat("u_Texture", RHI::Format::SRGBA8_UNORM);
	EXPECT_EQ(first->at(0).at(texture->Binding).Format, RHI::Format::UNKNOWN);
	EXPECT_EQ(material->CaptureInputs()->at(0).at(texture->Binding).Format, RHI::Format::SRGBA8_UNORM);
}

// Each row: the count after each step of a table's life.
TEST(MaterialTableTest, CountsFollowTheHighestSlotTouched)
{
	struct Row
	{
		const char* Case;
		uint32_t InitialCount;
		std::function<void(MaterialTable&)> Steps;
		uint32_t Count;
		std::vector<uint32_t> Slots;
	};
	const Row rows[] = {
		{ "set past the end", 1, [](MaterialTable& t) { t.SetMaterial(5, 11); }, 6, { 5 } },
		{ "clearing a never-set slot still grows", 1, [](MaterialTable& t) { t.SetMaterial(5, 11); t.ClearMaterial(7); }, 8, { 5 } },
		{ "clear all keeps the count", 1, [](MaterialTable& t) { t.SetMaterial(5, 11); t.ClearMaterial(7); t.Clear(); }, 8, {} },
		{ "from zero", 0, [](MaterialTable& t) { t.SetMaterial(0, 1); t.SetMaterial(1, 2); }, 2, { 0, 1 } },
		{ "inside the count", 4, [](MaterialTable& t) { t.SetMaterial(1, 3); t.ClearMaterial(1); }, 4, {} },
	};
	for (const Row& row : rows)
	{
		MaterialTable table(row.InitialCount);
		row.Steps(table);
		EXPECT_EQ(table.GetMaterialCount(), row.Count) << row.Case;
		std::vector<uint32_t> slots;
		for (const auto& [slot, material] : table.GetMaterials())
			slots.push_back(slot);
		EXPECT_EQ(slots, row.Slots) << row.Case;
	}

	// A copy keeps the count and every slot, its count covering the highest slot.
	const Ref<MaterialTable> source = Ref<MaterialTable>::Create(3u);
	source->SetMaterial(2, 20);
	source->SetMaterialCount(1);
	const Ref<MaterialTable> copy = Ref<MaterialTable>::Create(source);
	EXPECT_EQ(copy->GetMaterialCount(), 3u);
	EXPECT_EQ(copy->GetMaterials(), source->GetMaterials());
}

// A new asset of each kind reads back its kind's defaults; an opaque asset's transparent-only
// getters give the defaults with a warning instead of throwing.
TEST_F(MaterialTest, NewMaterialAssetsReadBackTheirDefaults)
{
	const Ref<MaterialAsset> opaque = Ref<MaterialAsset>::Create(false);
	const Ref<MaterialAsset> transparent = Ref<MaterialAsset>::Create(true);
	ASSERT_EQ(opaque->GetMaterial()->GetShader()->GetName(), "VornaPBR_Static");
	ASSERT_EQ(transparent->GetMaterial()->GetShader()->GetName(), "VornaPBR_Transparent");
	EXPECT_NE(opaque->Handle, transparent->Handle);
	EXPECT_NE(opaque->Handle, AssetHandle(0));

	struct Row
	{
		const char* Parameter;
		std::function<glm::vec4(const MaterialAsset&)> Read;
		glm::vec4 Opaque;
		glm::vec4 Transparent;
	};
	auto scalar = [](float (MaterialAsset::*getter)() const) { return [getter](const MaterialAsset& a) { return glm::vec4((a.*getter)()); }; };
	const Row rows[] = {
		{ "albedo colour", [](const MaterialAsset& a) { return glm::vec4(a.GetAlbedoColor(), 0); }, { 0.8f, 0.8f, 0.8f, 0 }, { 0.8f, 0.8f, 0.8f, 0 } },
		{ "emission", scalar(&MaterialAsset::GetEmission), glm::vec4(0.0f), glm::vec4(0.0f) },
		{ "use normal map", [](const MaterialAsset& a) { return glm::vec4(a.IsUsingNormalMap() ? 1.0f : 0.0f); }, glm::vec4(0.0f), glm::vec4(0.0f) },
		{ "metalness", scalar(&MaterialAsset::GetMetalness), glm::vec4(0.0f), glm::vec4(0.0f) },
		{ "roughness", scalar(&MaterialAsset::GetRoughness), glm::vec4(0.4f), glm::vec4(0.1f) },
		{ "transparency", scalar(&MaterialAsset::GetTransparency), glm::vec4(0.5f), glm::vec4(0.5f) },
		{ "index of refraction", scalar(&MaterialAsset::GetIOR), glm::vec4(1.5f), glm::vec4(1.5f) },
		{ "transmission", scalar(&MaterialAsset::GetTransmission), glm::vec4(1.0f), glm::vec4(1.0f) },
		{ "thickness", scalar(&MaterialAsset::GetThickness), glm::vec4(0.5f), glm::vec4(0.5f) },
		{ "absorption colour", [](const MaterialAsset& a) { return glm::vec4(a.GetAbsorptionColor(), 0); }, { 1, 1, 1, 0 }, { 1, 1, 1, 0 } },
		{ "UV scale", [](const MaterialAsset& a) { return glm::vec4(a.GetUVScale(), 0, 0); }, { 1, 1, 0, 0 }, { 1, 1, 0, 0 } },
		{ "UV offset", [](const MaterialAsset& a) { return glm::vec4(a.GetUVOffset(), 0, 0); }, glm::vec4(0.0f), glm::vec4(0.0f) },
	};
	for (const Row& row : rows)
	{
		EXPECT_EQ(row.Read(*opaque), row.Opaque) << "opaque " << row.Parameter;
		EXPECT_EQ(row.Read(*transparent), row.Transparent) << "transparent " << row.Parameter;
	}
	EXPECT_NE(CoreLog().find("[MaterialAsset] VornaPBR_Static has no u_MaterialUniforms.Transparency; the default is returned"), std::string::npos);

	// The shaders' layout: the 16-byte per-draw header, then the material's members.
	EXPECT_EQ(opaque->GetMaterial()->FindUniformDeclaration(s_AlbedoColorUniform)->GetOffset(), 16u);
	EXPECT_EQ(transparent->GetMaterial()->FindUniformDeclaration(s_AlbedoColorUniform)->GetOffset(), 16u);

	// Writes reach the storage; an opaque asset ignores the transparent-only ones.
	opaque->SetRoughness(0.7f);
	opaque->SetTransparency(0.9f);
	EXPECT_FLOAT_EQ(opaque->GetRoughness(), 0.7f);
	EXPECT_FLOAT_EQ(opaque->GetTransparency(), 0.5f);
}

// Maps: setting 0 is clearing (own format again); a handle without a texture leaves the binding as
// it was but is still recorded as a dependency; a reload of a texture no map holds changes nothing.
TEST_F(MaterialTest, MaterialAssetMapsRecordTheirDependencies)
{
	const Ref<MaterialAsset> asset = Ref<MaterialAsset>::Create(false);
	const DescriptorSetManager& inputs = asset->GetMaterial()->GetDescriptorSetManager();
	const RenderInputDeclaration* albedo = inputs.GetInputDeclaration(s_AlbedoMapUniform);
	ASSERT_TRUE(albedo);
	auto albedoFormat = [&] { return inputs.GetInputs().at(0).at(albedo->Binding).Format; };

	asset->SetNormalMap(AssetHandle(404));
	EXPECT_EQ(asset->GetNormalMapHandle(), AssetHandle(404));
	EXPECT_EQ(asset->GetNormalMap(), Renderer::GetWhiteTexture()) << "the binding stays as it was";
	const std::vector<std::pair<AssetHandle, AssetHandle>> registered = { { 404, asset->Handle } };
	EXPECT_EQ(m_Manager->RegisteredDependencies, registered);

	asset->SetAlbedoMap(AssetHandle(0));
	EXPECT_EQ(albedoFormat(), RHI::Format::UNKNOWN);
	EXPECT_EQ(asset->GetAlbedoMapHandle(), AssetHandle(0));

	const std::string logBefore = CoreLog();
	asset->OnDependencyUpdated(AssetHandle(999));
	EXPECT_EQ(m_Manager->RegisteredDependencies, registered) << "no map holds 999";
	asset->OnDependencyUpdated(AssetHandle(404));
	EXPECT_EQ(m_Manager->RegisteredDependencies.size(), 2u) << "the normal map asks for its texture again";
}

// Without a renderer there is no material shader: the asset still works, its setters change
// nothing and its getters give the defaults.
TEST(MaterialAssetWithoutRendererTest, GettersGiveTheDefaults)
{
	Log::Init();
	ASSERT_FALSE(Renderer::GetShaderLibrary());
	const Ref<MaterialAsset> asset = Ref<MaterialAsset>::Create(true);
	EXPECT_FALSE(asset->GetMaterial()->GetShader());
	asset->SetRoughness(0.9f);
	asset->SetAlbedoMap(AssetHandle(5));
	EXPECT_FLOAT_EQ(asset->GetRoughness(), 0.1f);
	EXPECT_FLOAT_EQ(asset->GetIOR(), 1.5f);
	EXPECT_EQ(asset->GetAlbedoMap(), nullptr);
	Log::Shutdown();
}

} // namespace

} // namespace Vorna
