#include "Vorna/Asset/MaterialAssetSerializer.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include "Asset/AssetSerializerFixture.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace Vorna {

namespace {

using Registered = std::vector<std::pair<AssetHandle, AssetHandle>>; // (dependency, material)

struct TestSound : Asset
{
	static constexpr AssetType GetStaticType() { return AssetType::Audio; }
	AssetType GetAssetType() const override { return GetStaticType(); }
};

// Materials on the real PBR shaders of the built pack (no device), in a project served by a fake
// asset manager that knows one texture (10) and one asset that is not a texture (11).
class MaterialAssetSerializerTest : public TestSupport::RendererAssetSerializerFixture
{
protected:
	void SetUp() override
	{
		RendererAssetSerializerFixture::SetUp();
		m_Manager->Known[KnownTexture] = MakeTexture();
		m_Manager->Known[KnownSound] = Ref<TestSound>::Create();
	}

	// A texture object without a GPU image: bound by reference only.
	static Ref<Texture2D> MakeTexture() { return Ref<Texture2D>::Create(TextureSpecification(), Buffer()); }

	// The material the file's text loads into; null when the load failed.
	Ref<MaterialAsset> Load(const std::string& text)
	{
		WriteAssetFile("Steel.vmaterial", text);
		Ref<Asset> asset;
		if (!m_Serializer.TryLoadData(Metadata(AssetType::Material, "Steel.vmaterial", 7), asset))
			return nullptr;
		return asset.As<MaterialAsset>();
	}

	static constexpr uint64_t KnownTexture = 10;
	static constexpr uint64_t KnownSound = 11;
	MaterialAssetSerializer m_Serializer;
};

TEST_F(MaterialAssetSerializerTest, NewMaterialsAreWrittenAsTheGoldenFiles)
{
	const Ref<MaterialAsset> opaque = Ref<MaterialAsset>::Create(false);
	ASSERT_TRUE(opaque->GetMaterial()->GetShader()) << "the built pack holds the PBR shaders";
	m_Serializer.Serialize(Metadata(AssetType::Material, "Opaque.vmaterial"), opaque);
	EXPECT_EQ(ReadAssetFile("Opaque.vmaterial"), TestSupport::ReadTextFile(TestSupport::TestsSourceDirectory() / "Asset/Golden/NewOpaque.vmaterial"));

	const std::string transparent = m_Serializer.SerializeToYAML(Ref<MaterialAsset>::Create(true));
	EXPECT_NE(transparent.find("  Transparent: true\n"), std::string::npos) << transparent;
	for (const char* key : { "Metalness:", "MetalnessMap:" })
		EXPECT_EQ(transparent.find(key), std::string::npos) << key;
	EXPECT_NE(transparent.find("  IOR: 1.5\n"), std::string::npos);
	EXPECT_EQ(transparent.rfind("  MaterialFlags: 6\n"), transparent.size() - 19);
}

// Values set on each kind come back from the file (and from the pack string) as they were written;
// a memory-only texture is written as 0, since it has no file a handle could find again.
TEST_F(MaterialAssetSerializerTest, EachKindReadsBackWhatItWrote)
{
	m_Manager->MemoryAssets[12] = MakeTexture();
	for (const bool transparent : { false, true })
	{
		SCOPED_TRACE(transparent ? "transparent" : "opaque");
		const Ref<MaterialAsset> material = Ref<MaterialAsset>::Create(transparent);
		material->SetAlbedoColor({ 0.25f, 0.5f, 1.0f });
		material->SetEmission(2.0f);
		material->SetUVScale({ 2.0f, 3.0f });
		material->SetUVOffset({ 0.5f, -0.5f });
		material->SetUseNormalMap(true);
		material->SetRoughness(0.75f);
		if (transparent)
		{
			material->SetTransparency(0.3f);
			material->SetIOR(1.33f);
			material->SetAbsorptionColor({ 0.1f, 0.2f, 0.3f });
		}
		else
		{
			material->SetMetalness(0.9f);
			material->SetMetalnessMap(KnownTexture);
		}
		material->SetAlbedoMap(KnownTexture);
		material->SetNormalMap(12);
		material->GetMaterial()->SetFlags(3);
		const std::string text = m_Serializer.SerializeToYAML(material);
		EXPECT_NE(text.find("  NormalMap: 0\n"), std::string::npos) << text;
		EXPECT_NE(text.find("  AlbedoMap: 10\n"), std::string::npos) << text;

		const Ref<MaterialAsset> read = Load(text);
		ASSERT_TRUE(read);
		EXPECT_EQ(read->Handle, AssetHandle(7));
		EXPECT_EQ(read->IsTransparent(), transparent);
		EXPECT_EQ(m_Serializer.SerializeToYAML(read), text);

		m_Manager->Known[5] = material;
		const std::filesystem::path pack = m_Root / "pack.bin";
		AssetSerializationInfo info;
		{
			FileStreamWriter writer(pack);
			ASSERT_TRUE(m_Serializer.SerializeToAssetPack(5, writer, info));
			ASSERT_TRUE(writer.Close());
		}
		EXPECT_EQ(info.Size, 8 + text.size());
		FileStreamReader reader(pack);
		const Ref<MaterialAsset> unpacked = m_Serializer.DeserializeFromAssetPack(reader, {}).As<MaterialAsset>();
		ASSERT_TRUE(unpacked);
		EXPECT_EQ(unpacked->Handle, AssetHandle(0));
		EXPECT_EQ(m_Serializer.SerializeToYAML(unpacked), text);
	}
}

// Missing keys take the reader's own defaults silently; values that do not convert take them with
// a message for the user; a map is bound only to a known texture.
TEST_F(MaterialAssetSerializerTest, ReadsTableOfFiles)
{
	struct Case
	{
		const char* Name;
		std::string Text;
		std::function<void(const MaterialAsset&)> Check;
		bool Logged;
	};
	const Case cases[] = {
		{ "an empty file", "", [](const MaterialAsset& m) {
			 EXPECT_FALSE(m.IsTransparent());
			 EXPECT_FLOAT_EQ(m.GetRoughness(), 0.5f);
			 EXPECT_EQ(m.GetAlbedoColor(), glm::vec3(0.8f));
			 EXPECT_EQ(m.GetMaterial()->GetFlags(), 6u);
		 },
		  false },
		{ "opaque without roughness", "Material:\n  Metalness: 0.25\n", [](const MaterialAsset& m) {
			 EXPECT_FLOAT_EQ(m.GetRoughness(), 0.5f);
			 EXPECT_FLOAT_EQ(m.GetMetalness(), 0.25f);
		 },
		  false },
		{ "transparent without roughness", "Material:\n  Transparent: true\n", [](const MaterialAsset& m) {
			 EXPECT_TRUE(m.IsTransparent());
			 EXPECT_FLOAT_EQ(m.GetRoughness(), 0.1f);
			 EXPECT_FLOAT_EQ(m.GetTransparency(), 1.0f);
			 EXPECT_FLOAT_EQ(m.GetTransmission(), 0.0f);
		 },
		  false },
		{ "a two-number albedo colour", "Material:\n  AlbedoColor: [0.1, 0.2]\n  Emission: 3\n", [](const MaterialAsset& m) {
			 EXPECT_EQ(m.GetAlbedoColor(), glm::vec3(0.8f));
			 EXPECT_FLOAT_EQ(m.GetEmission(), 3.0f);
		 },
		  true },
		{ "maps: a texture, an unknown handle, an asset that is no texture", "Material:\n  AlbedoMap: 10\n  NormalMap: 404\n  RoughnessMap: 11\n",
		  [](const MaterialAsset& m) {
			  EXPECT_EQ(m.GetAlbedoMapHandle(), AssetHandle(KnownTexture));
			  EXPECT_EQ(m.GetNormalMapHandle(), AssetHandle(0));
			  EXPECT_EQ(m.GetRoughnessMapHandle(), AssetHandle(0));
		  },
		  false },
		{ "a transparent file's metalness map", "Material:\n  Transparent: true\n  MetalnessMap: 10\n",
		  [](const MaterialAsset& m) { EXPECT_EQ(m.GetMetalnessMapHandle(), AssetHandle(0)); }, false },
		{ "no flag word", "Material:\n  Emission: 1\n", [](const MaterialAsset& m) { EXPECT_EQ(m.GetMaterial()->GetFlags(), 6u); }, false },
		{ "a flag word", "Material:\n  MaterialFlags: 3\n", [](const MaterialAsset& m) { EXPECT_EQ(m.GetMaterial()->GetFlags(), 3u); }, false },
		{ "a flag word and a normal-map switch that do not convert", "Material:\n  MaterialFlags: many\n  UseNormalMap: perhaps\n",
		  [](const MaterialAsset& m) {
			  EXPECT_EQ(m.GetMaterial()->GetFlags(), 6u);
			  EXPECT_FALSE(m.IsUsingNormalMap());
		  },
		  true },
		{ "a material that is not a map", "Material: 3\n", [](const MaterialAsset& m) { EXPECT_FLOAT_EQ(m.GetRoughness(), 0.5f); }, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		const size_t appStart = AppLog().size();
		const Ref<MaterialAsset> material = Load(c.Text);
		ASSERT_TRUE(material);
		EXPECT_EQ(material->Handle, AssetHandle(7));
		c.Check(*material);
		EXPECT_EQ(AppLog().size() > appStart, c.Logged) << AppLog().substr(appStart);
	}

	EXPECT_FALSE(Load("Material: [\n")) << "text that is not YAML fails the load";
}

// Every load names all four maps, so a map that was removed from the file stops being a dependency;
// a 0 only enters the material in the dependency table. A transparent file's metalness map is a
// dependency even though it is not bound.
TEST_F(MaterialAssetSerializerTest, TheFilesTextureMapsBecomeTheMaterialsDependencies)
{
	WriteAssetFile("Materials/Steel.vmaterial", "Material:\n  Transparent: true\n  AlbedoMap: 42\n  NormalMap: 0\n  MetalnessMap: 43\n");
	m_Serializer.RegisterDependencies(Metadata(AssetType::Material, "Materials/Steel.vmaterial", 7));
	EXPECT_EQ(m_Manager->RegisteredDependencies, (Registered{ { 42, 7 }, { 0, 7 }, { 43, 7 }, { 0, 7 } }));

	struct Row
	{
		const char* Case;
		const char* Text;
		Registered Expected;
	};
	const Row rows[] = {
		{ "unreadable handle", "Material:\n  AlbedoMap: wood\n  RoughnessMap: 9\n", { { 0, 8 }, { 0, 8 }, { 0, 8 }, { 9, 8 } } },
		{ "not a material", "Scene: x\n", { { 0, 8 }, { 0, 8 }, { 0, 8 }, { 0, 8 } } },
		{ "not YAML", "Material: [\n", { { 0, 8 }, { 0, 8 }, { 0, 8 }, { 0, 8 } } },
	};
	for (const Row& row : rows)
	{
		m_Manager->RegisteredDependencies.clear();
		m_Serializer.RegisterDependenciesFromYAML(row.Text, 8);
		EXPECT_EQ(m_Manager->RegisteredDependencies, row.Expected) << row.Case;
	}
}

} // namespace

} // namespace Vorna
