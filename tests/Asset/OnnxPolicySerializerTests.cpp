#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/OnnxModelAsset.h"
#include "Vorna/Asset/OnnxModelSerializer.h"
#include "Vorna/Asset/OnnxPolicyAsset.h"
#include "Vorna/Asset/OnnxPolicySerializer.h"
#include "Vorna/Asset/ParquetFileSerializer.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include "Asset/AssetFileTestProject.h"
#include "Asset/AssetManager/EditorAssetTestProject.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& bytes)
{
	fs::create_directories(path.parent_path());
	std::ofstream(path, std::ios::binary) << bytes;
}

// What a Python expression prints about the JSON file `path`, read with Python's own json module.
std::string PythonJson(const fs::path& path, const std::string& expression)
{
	const std::string command = "python3 -c 'import json,sys; m=json.load(open(sys.argv[1])); print(" + expression + ")' '" + path.string() + "'";
	std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
	std::string out;
	char buffer[256];
	while (pipe && fgets(buffer, sizeof(buffer), pipe.get()))
		out += buffer;
	return out;
}

// Import into a real editor project: a network with external weights and its configuration
// lying outside the asset folder.
class OnnxPolicyImportTest : public TestSupport::EditorAssetProjectTest
{
protected:
	void SetUp() override
	{
		EditorAssetProjectTest::SetUp();
		m_Source = m_Root / "Downloads";
		WriteFile(m_Source / "walk.onnx", "network bytes");
		WriteFile(m_Source / "walk.onnx.data", std::string(4096, '\x5a'));
		WriteFile(m_Source / "model_config.json", "{\"observations\": []}");
		OpenProject();
	}

	fs::path m_Source;
};

class OnnxPolicyLoadTest : public TestSupport::AssetFileProjectTest
{
protected:
	// Loads a manifest with this text; the asset, or null when the load failed.
	Ref<OnnxPolicyAsset> Load(const std::string& text)
	{
		WriteAsset("walk.vonnx", text);
		Ref<Asset> asset;
		if (!m_Serializer.TryLoadData(Metadata("walk.vonnx", AssetType::OnnxPolicy), asset))
			return nullptr;
		return asset.As<OnnxPolicyAsset>();
	}

	OnnxPolicySerializer m_Serializer;
};

} // namespace

TEST_F(OnnxPolicyImportTest, ImportMakesAPackageAndReimportFromInsideKeepsTheWeights)
{
	const fs::path folder = m_AssetDirectory / "Policies";
	const UUID handle = OnnxPolicySerializer::ImportAsVonnx(m_Source / "walk.onnx", m_Source / "model_config.json", folder);
	ASSERT_NE(handle, 0u);
	for (const char* name : { "walk.onnx", "walk.onnx.data", "model_config.json" })
		EXPECT_EQ(TestSupport::ReadTextFile(folder / name), TestSupport::ReadTextFile(m_Source / name)) << name;

	const fs::path manifest = folder / "walk.vonnx";
	EXPECT_EQ(PythonJson(manifest, "m[\"schema\"], m[\"onnx\"], m[\"model_config\"]"), "vonnx_manifest walk.onnx model_config.json\n");

	EXPECT_EQ(m_Manager->GetAssetType(handle), AssetType::OnnxPolicy);
	m_Manager->WriteRegistryToFile();
	const std::vector<TestSupport::RegistryFileEntry> entries = ReadRegistryFile();
	EXPECT_NE(std::find(entries.begin(), entries.end(), TestSupport::RegistryFileEntry{ handle, "Policies/walk.vonnx", "OnnxPolicy" }), entries.end());

	Ref<OnnxPolicyAsset> policy = AssetManager::GetAsset<OnnxPolicyAsset>(handle);
	ASSERT_TRUE(policy);
	EXPECT_EQ(policy->OnnxPath, folder / "walk.onnx");
	EXPECT_EQ(policy->ModelConfigPath, folder / "model_config.json");

	const std::string weights = TestSupport::ReadTextFile(folder / "walk.onnx.data");
	EXPECT_EQ(OnnxPolicySerializer::ImportAsVonnx(folder / "walk.onnx", folder / "model_config.json", folder), handle);
	EXPECT_EQ(TestSupport::ReadTextFile(folder / "walk.onnx.data"), weights) << "a file is never copied onto itself";
	EXPECT_EQ(TestSupport::ReadTextFile(folder / "walk.onnx"), "network bytes");
	EXPECT_EQ(TestSupport::ReadTextFile(folder / "model_config.json"), "{\"observations\": []}");
}

TEST_F(OnnxPolicyImportTest, MissingInputCreatesNothing)
{
	const fs::path folder = m_AssetDirectory / "Policies";
	EXPECT_EQ(OnnxPolicySerializer::ImportAsVonnx(m_Source / "walk.onnx", m_Source / "missing.json", folder), 0u);
	EXPECT_EQ(OnnxPolicySerializer::ImportAsVonnx(m_Source / "run.onnx", m_Source / "model_config.json", folder), 0u);
	EXPECT_FALSE(fs::exists(folder));
}

TEST_F(OnnxPolicyLoadTest, ManifestTable)
{
	const fs::path folder = m_AssetDirectory;
	struct Case
	{
		const char* Text;
		bool Loads;
		fs::path Onnx, ModelConfig;
		const char* CoreLogPart;
	};
	const Case cases[] = {
		{ R"({"schema": "vonnx_manifest", "onnx": "walk.onnx", "model_config": "c.json"})", true, folder / "walk.onnx", folder / "c.json", "" },
		{ R"({"onnx": "walk.onnx"})", true, folder / "walk.onnx", {}, "" },
		{ R"({"onnx": "", "model_config": 3})", true, {}, {}, "" },
		{ "walk.onnx, c.json", false, {}, {}, "OnnxPolicySerializer: failed to parse .vonnx manifest '" },
		{ R"({"onnx": "walk.onnx",)", false, {}, {}, "failed to parse .vonnx manifest" },
		{ R"({"onnx": "../other/walk.onnx"})", false, {}, {}, "member 'onnx' of .vonnx manifest" },
		{ R"({"onnx": "walk.onnx", "model_config": "/etc/passwd"})", false, {}, {}, "member 'model_config' of .vonnx manifest" },
		{ R"({"onnx": ".."})", false, {}, {}, "member 'onnx'" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Text);
		const size_t logStart = CoreLog().size();
		Ref<OnnxPolicyAsset> policy = Load(c.Text);
		ASSERT_EQ(bool(policy), c.Loads);
		if (policy)
		{
			EXPECT_EQ(policy->OnnxPath, c.Onnx);
			EXPECT_EQ(policy->ModelConfigPath, c.ModelConfig);
		}
		if (*c.CoreLogPart)
		{
			EXPECT_NE(CoreLog().find(c.CoreLogPart, logStart), std::string::npos);
		}
	}
	EXPECT_NE(CoreLog().find("failed to parse .vonnx manifest '" + (folder / "walk.vonnx").string() + "'"), std::string::npos);

	Ref<Asset> held;
	EXPECT_FALSE(m_Serializer.TryLoadData(Metadata("none.vonnx", AssetType::OnnxPolicy), held));
	EXPECT_FALSE(held);
}

TEST_F(OnnxPolicyLoadTest, NetworksAndTablesLoadWithoutTheirFilesAndPackNothing)
{
	const OnnxModelSerializer onnx;
	const ParquetFileSerializer parquet;
	const std::pair<const AssetSerializer*, AssetType> serializers[] = {
		{ &onnx, AssetType::OnnxModel },
		{ &parquet, AssetType::ParquetFile },
		{ &m_Serializer, AssetType::OnnxPolicy },
	};
	FileStreamWriter writer(m_Root / "pack.bin");
	writer.WriteRaw(uint32_t(9));
	for (const auto& [serializer, type] : serializers)
	{
		SCOPED_TRACE(Utils::AssetTypeToString(type));
		if (type != AssetType::OnnxPolicy)
		{
			Ref<Asset> asset;
			ASSERT_TRUE(serializer->TryLoadData(Metadata("absent.file", type, 12), asset));
			EXPECT_EQ(asset->GetAssetType(), type);
			EXPECT_EQ(asset->Handle, 12u);
		}
		AssetSerializationInfo info;
		EXPECT_TRUE(serializer->SerializeToAssetPack(12, writer, info));
		EXPECT_EQ(info.Offset, 4u);
		EXPECT_EQ(info.Size, 0u);
	}
	EXPECT_EQ(writer.GetStreamPosition(), 4u);
}

} // namespace Vorna
