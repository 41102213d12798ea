#include "Vorna/Asset/ScriptFileAsset.h"
#include "Vorna/Asset/ScriptFileSerializer.h"
#include "Vorna/Platform/Platform.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include "Asset/AssetFileTestProject.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <regex>

#include <unistd.h>

namespace Vorna {

namespace {

// An engine root of its own holding a copy of the shipped class template.
class ScriptFileSerializerTest : public TestSupport::AssetFileProjectTest
{
protected:
	void SetUp() override
	{
		AssetFileProjectTest::SetUp();
		m_SavedRoot = Platform::GetEnvironmentVariable("OVERRIDE_SOLUTION_DIR");
		Platform::SetProcessEnvironmentVariable("OVERRIDE_SOLUTION_DIR", (m_Root / "engine").string());
		m_TemplatePath = m_Root / "engine/PindoEditor/Resources/Templates/NewClassTemplate.cs";
		std::filesystem::create_directories(m_TemplatePath.parent_path());
		std::filesystem::copy_file(TestSupport::ResourcesSourceDirectory() / "Templates/NewClassTemplate.cs", m_TemplatePath);
	}

	void TearDown() override
	{
		if (m_SavedRoot.empty())
			Platform::UnsetProcessEnvironmentVariable("OVERRIDE_SOLUTION_DIR");
		else
			Platform::SetProcessEnvironmentVariable("OVERRIDE_SOLUTION_DIR", m_SavedRoot);
		AssetFileProjectTest::TearDown();
	}

	void Save(const char* classNamespace, const char* className)
	{
		m_Serializer.Serialize(Metadata("Player.cs", AssetType::ScriptFile), Ref<ScriptFileAsset>::Create(classNamespace, className));
	}

	std::string m_SavedRoot;
	std::filesystem::path m_TemplatePath;
	ScriptFileSerializer m_Serializer;
};

} // namespace

TEST_F(ScriptFileSerializerTest, NewScriptIsTheTemplateWithItsNamesAndReplacesAnOldFile)
{
	WriteAsset("Player.cs", "old content that is much longer than the template could ever be ....................................................................................................................................................................................................................................................................................................................................................................................................................................................................................................");
	Save("Game", "Player");

	const std::string templateText = TestSupport::ReadTextFile(m_TemplatePath);
	ASSERT_NE(templateText.find("$NAMESPACE_NAME$"), std::string::npos);
	ASSERT_NE(templateText.find("$CLASS_NAME$"), std::string::npos);
	const std::string expected = std::regex_replace(std::regex_replace(templateText, std::regex("\\$NAMESPACE_NAME\\$"), "Game"), std::regex("\\$CLASS_NAME\\$"), "Player");
	EXPECT_EQ(ReadAsset("Player.cs"), expected);
}

TEST_F(ScriptFileSerializerTest, EveryPlaceholderIsFilledAndInsertedTextIsNotSearched)
{
	const std::string longName(40, 'N');
	struct Case
	{
		std::string Text, Namespace, Class, Expected;
	};
	const Case cases[] = {
		{ "$CLASS_NAME$$CLASS_NAME$", "Game", "A", "AA" },
		{ "$NAMESPACE_NAME$$CLASS_NAME$.$CLASS_NAME$", "G", "P", "GP.P" },
		{ "<$CLASS_NAME$$CLASS_NAME$>", "Game", longName, "<" + longName + longName + ">" },
		{ "$CLASS_NAME$", "Game", "$CLASS_NAME$x", "$CLASS_NAME$x" },
		{ "no placeholders", "Game", "Player", "no placeholders" },
	};
	for (const Case& c : cases)
		EXPECT_EQ(ScriptFileSerializer::FillClassTemplate(c.Text, c.Namespace, c.Class), c.Expected) << c.Text;
}

TEST_F(ScriptFileSerializerTest, RefusalsWriteNothingAndAreLogged)
{
	Save("A; class X {}", "Player");
	EXPECT_FALSE(std::filesystem::exists(m_AssetDirectory / "Player.cs"));
	EXPECT_NE(CoreLog().find("namespace 'A; class X {}'"), std::string::npos);

	Save("Game", "Player\n}");
	EXPECT_FALSE(std::filesystem::exists(m_AssetDirectory / "Player.cs"));

	std::filesystem::remove(m_TemplatePath);
	Save("Game", "Player");
	EXPECT_FALSE(std::filesystem::exists(m_AssetDirectory / "Player.cs"));
	EXPECT_NE(CoreLog().find("the class template"), std::string::npos);

	std::filesystem::copy_file(TestSupport::ResourcesSourceDirectory() / "Templates/NewClassTemplate.cs", m_TemplatePath);
	std::filesystem::permissions(m_AssetDirectory, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
	Save("Game", "Player");
	std::filesystem::permissions(m_AssetDirectory, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
	if (::geteuid() != 0)
	{
		EXPECT_NE(CoreLog().find("Could not write script file"), std::string::npos);
	}
}

TEST_F(ScriptFileSerializerTest, LoadingGivesEmptyNamesWithoutTheFileAndPacksNothing)
{
	Ref<Asset> asset;
	ASSERT_TRUE(m_Serializer.TryLoadData(Metadata("Nowhere.cs", AssetType::ScriptFile, 31), asset));
	Ref<ScriptFileAsset> script = asset.As<ScriptFileAsset>();
	ASSERT_TRUE(script);
	EXPECT_EQ(script->Handle, 31u);
	EXPECT_TRUE(script->ClassNamespace.empty() && script->ClassName.empty());

	FileStreamWriter writer(m_Root / "pack.bin");
	writer.WriteRaw(uint64_t(1));
	AssetSerializationInfo info;
	EXPECT_TRUE(m_Serializer.SerializeToAssetPack(31, writer, info));
	EXPECT_EQ(info.Offset, 8u);
	EXPECT_EQ(info.Size, 0u);
	EXPECT_EQ(writer.GetStreamPosition(), 8u);
}

} // namespace Vorna
