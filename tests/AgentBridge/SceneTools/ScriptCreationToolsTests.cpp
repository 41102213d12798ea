#include "AgentBridge/SceneTools/ScriptCreationTools.h"

#include "Vorna/Asset/ScriptFileSerializer.h"
#include "Vorna/Platform/Platform.h"
#include "Vorna/Script/ScriptBuilder.h"

#include "Asset/AssetManager/EditorAssetTestProject.h"
#include "Support/TestPaths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Vorna {

namespace {

namespace fs = std::filesystem;

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr const char* BuildNote = "\nNote: Build the C# project (Tools > Build C# Assembly) to use this script.";
constexpr const char* TemplateSuffix = " (script file was created with the default Entity stub; template substitution failed afterwards).";

// The open project "Robot" (default namespace "Sandbox") with the real script file writer, and an
// engine root of its own holding the shipped class template and whatever agent templates a test
// writes.
class ScriptCreationToolsTest : public TestSupport::EditorAssetProjectTest
{
protected:
	void SetUp() override
	{
		EditorAssetProjectTest::SetUp();
		m_SavedRoot = Platform::GetEnvironmentVariable("OVERRIDE_SOLUTION_DIR");
		Platform::SetProcessEnvironmentVariable("OVERRIDE_SOLUTION_DIR", (m_Root / "engine").string());
		m_ClassTemplate = m_Root / "engine/PindoEditor/Resources/Templates/NewClassTemplate.cs";
		m_AgentTemplates = m_ClassTemplate.parent_path() / "AgentScripts";
		fs::create_directories(m_AgentTemplates);
		fs::copy_file(TestSupport::ResourcesSourceDirectory() / "Templates/NewClassTemplate.cs", m_ClassTemplate);

		m_Project->GetConfig().DefaultNamespace = "Sandbox";
		OpenProject();
		AssetImporter::RegisterSerializer(AssetType::ScriptFile, std::make_unique<ScriptFileSerializer>());
		ScriptBuilder::ClearRecordedCalls();
	}

	void TearDown() override
	{
		if (m_SavedRoot.empty())
			Platform::UnsetProcessEnvironmentVariable("OVERRIDE_SOLUTION_DIR");
		else
			Platform::SetProcessEnvironmentVariable("OVERRIDE_SOLUTION_DIR", m_SavedRoot);
		EditorAssetProjectTest::TearDown();
	}

	fs::path DefaultFolder() const { return m_ProjectDirectory / "Assets/Scripts/Source"; }

	// The default body of a class, as the shipped template gives it.
	std::string DefaultBody(const std::string& classNamespace, const std::string& className) const
	{
		return ScriptFileSerializer::FillClassTemplate(TestSupport::ReadTextFile(m_ClassTemplate), classNamespace, className);
	}

	std::string m_SavedRoot;
	fs::path m_ClassTemplate;
	fs::path m_AgentTemplates;
};

} // namespace

TEST_F(ScriptCreationToolsTest, CreatesTheDefaultBodyRegistersItAndRegeneratesTheSolution)
{
	const fs::path file = DefaultFolder() / "Mover.cs";
	EXPECT_EQ(ScriptCreationTools::CreateScript(" Mover\t", "", ""), "SUCCESS: Created script 'Sandbox.Mover' at " + file.string() + BuildNote);

	EXPECT_EQ(TestSupport::ReadTextFile(file), DefaultBody("Sandbox", "Mover"));
	EXPECT_NE(m_Manager->GetAssetHandleFromFilePath(file), 0u);
	EXPECT_EQ(m_Manager->GetMetadata(m_Manager->GetAssetHandleFromFilePath(file)).Type, AssetType::ScriptFile);
	EXPECT_THAT(ScriptBuilder::GetRecordedCalls(), Contains("RegenerateProjectScriptSolution " + m_ProjectDirectory.string()));

	// An existing file is never replaced.
	TestSupport::WriteTextFile(file, "edited by hand");
	ScriptBuilder::ClearRecordedCalls();
	EXPECT_EQ(ScriptCreationTools::CreateScript("Mover", "Other", ""), "ERROR: Script file already exists: " + file.string());
	EXPECT_EQ(TestSupport::ReadTextFile(file), "edited by hand");
	EXPECT_THAT(ScriptBuilder::GetRecordedCalls(), IsEmpty());

	// A link to a missing file is taken too: writing through it would create the file where it points.
	const fs::path ghost = DefaultFolder() / "Ghost.cs";
	fs::create_symlink(m_Root / "Elsewhere.cs", ghost);
	EXPECT_EQ(ScriptCreationTools::CreateScript("Ghost", "", ""), "ERROR: Script file already exists: " + ghost.string());
	EXPECT_FALSE(fs::exists(m_Root / "Elsewhere.cs"));
}

TEST_F(ScriptCreationToolsTest, NamesAndNamespacesThatAreNotCSharpAreRefusedBeforeAnyFileIsTouched)
{
	const std::string invalidCharacter = "ERROR: Script name can only contain letters, numbers, and underscores. Invalid character: '";
	const std::string separators = "ERROR: Invalid name - must not contain path separators (/ \\ ..)";
	struct Case
	{
		std::string Name, Namespace, Reply;
	};
	const Case cases[] = {
		{ "2Fast", "", "ERROR: Script name must start with a letter or underscore" },
		{ "Mover.cs", "", invalidCharacter + ".'" },
		{ "Arm-Driver", "", invalidCharacter + "-'" },
		{ "Scripts/Mover", "", separators },
		{ "..\\Mover", "", separators },
		{ "   ", "", separators },
		// The first byte of a two-byte UTF-8 letter is quoted.
		{ "M\xC3\xB6tor", "", invalidCharacter + "\xC3'" },
		{ "Mover", "A B", "ERROR: Namespace must be identifiers separated by dots: 'A B'" },
		{ "Mover", "Game..Robots", "ERROR: Namespace must be identifiers separated by dots: 'Game..Robots'" },
		{ "Mover", "Game.2D", "ERROR: Namespace must be identifiers separated by dots: 'Game.2D'" },
		{ "Mover", "Game;class X{}", "ERROR: Namespace must be identifiers separated by dots: 'Game;class X{}'" },
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(ScriptCreationTools::CreateScript(c.Name, c.Namespace, ""), c.Reply) << c.Name << " / " << c.Namespace;
		EXPECT_FALSE(fs::exists(DefaultFolder())) << c.Name;
	}

	// A project whose own default namespace is not C# is refused the same way.
	m_Project->GetConfig().DefaultNamespace = "My Game";
	EXPECT_EQ(ScriptCreationTools::CreateScript("Mover", "", ""), "ERROR: Namespace must be identifiers separated by dots: 'My Game'");

	const fs::path file = DefaultFolder() / "_Arm2.cs";
	EXPECT_EQ(ScriptCreationTools::CreateScript("_Arm2", "Game.Robots_1", ""), "SUCCESS: Created script 'Game.Robots_1._Arm2' at " + file.string() + BuildNote);
	EXPECT_EQ(TestSupport::ReadTextFile(file), DefaultBody("Game.Robots_1", "_Arm2"));
}

TEST_F(ScriptCreationToolsTest, TheSourceFolderIsThePremakeFilesFolderWhenItLiesInsideTheProject)
{
	fs::create_directories(m_Root / "Elsewhere");
	fs::create_directory_symlink(m_Root / "Elsewhere", m_ProjectDirectory / "Linked");
	struct Case
	{
		const char* Premake; // nullptr: no premake5.lua
		fs::path Folder;     // relative to the project folder
		bool Warned;
	};
	const Case cases[] = {
		{ nullptr, "Assets/Scripts/Source", false },
		{ "project \"Robot\"\n\t\"Assets/Scripts/Source/**.cs\",\n", "Assets/Scripts/Source", false },
		{ "\tfiles { \"Game/Source/**.cs\" }\n", "Game/Source", false },
		// A pattern with no quote before it is passed over for the next line.
		{ "-- Source/**.cs is compiled\nfiles { \"Game/Source/**.cs\" }\n", "Game/Source", false },
		{ "\t\"Game/../Code/Source/**.cs\",\n", "Game/../Code/Source", false },
		{ "\t\"../../Outside/Source/**.cs\",\n", "Assets/Scripts/Source", true },
		{ "\t\"/tmp/Source/**.cs\",\n", "Assets/Scripts/Source", true },
		// A link inside the project that leads out of it is outside too.
		{ "\t\"Linked/Source/**.cs\",\n", "Assets/Scripts/Source", true },
	};
	int index = 0;
	for (const Case& c : cases)
	{
		fs::remove(m_ProjectDirectory / "premake5.lua");
		if (c.Premake)
			TestSupport::WriteTextFile(m_ProjectDirectory / "premake5.lua", c.Premake);
		const std::string name = "Script" + std::to_string(index++);
		const size_t logStart = LogText().size();

		const fs::path file = m_ProjectDirectory / c.Folder / (name + ".cs");
		EXPECT_EQ(ScriptCreationTools::CreateScript(name, "", ""), "SUCCESS: Created script 'Sandbox." + name + "' at " + file.string() + BuildNote)
			<< (c.Premake ? c.Premake : "no premake5.lua");
		EXPECT_TRUE(fs::is_regular_file(file)) << file;
		const std::string log = LogText().substr(logStart);
		EXPECT_EQ(log.find("names a script folder outside the project") != std::string::npos, c.Warned) << log;
		if (c.Warned)
			EXPECT_THAT(log, HasSubstr(std::string(c.Premake).substr(0, std::string(c.Premake).size() - 1)));
	}
	EXPECT_TRUE(fs::is_empty(m_Root / "Elsewhere"));
}

TEST_F(ScriptCreationToolsTest, TemplatesFillEveryPlaceholderNamespaceFirst)
{
	struct Case
	{
		std::string Template, Namespace, Class, Expected;
	};
	const Case cases[] = {
		{ "class $CLASS_NAME$ { $CLASS_NAME$() {} static $CLASS_NAME$ Make(); }", "Game", "Arm", "class Arm { Arm() {} static Arm Make(); }" },
		{ "// nothing to fill\n", "Game", "Walk", "// nothing to fill\n" },
		// The class name is also a part of the namespace: each pass replaces only its own placeholder.
		{ "namespace $NAMESPACE_NAME$ { class $CLASS_NAME$ {} } // $NAMESPACE_NAME$.$CLASS_NAME$", "Robots.Mover", "Mover",
			"namespace Robots.Mover { class Mover {} } // Robots.Mover.Mover" },
	};
	for (size_t i = 0; i < std::size(cases); ++i)
	{
		const Case& c = cases[i];
		const std::string stem = "Template" + std::to_string(i);
		TestSupport::WriteTextFile(m_AgentTemplates / (stem + ".cs"), c.Template);
		ScriptBuilder::ClearRecordedCalls();

		const fs::path file = DefaultFolder() / (c.Class + ".cs");
		EXPECT_EQ(ScriptCreationTools::CreateScript(c.Class, c.Namespace, stem),
			"SUCCESS: Created script '" + c.Namespace + "." + c.Class + "' at " + file.string() + "\nApplied template: " + stem + BuildNote);
		EXPECT_EQ(TestSupport::ReadTextFile(file), c.Expected) << stem;
		EXPECT_FALSE(ScriptBuilder::GetRecordedCalls().empty());
	}
}

TEST_F(ScriptCreationToolsTest, AFailedTemplateLeavesTheDefaultBodyAndNoRegeneration)
{
	fs::create_directories(m_AgentTemplates / "Folder.cs");
	const fs::path missing = m_AgentTemplates / "Nope.cs";
	struct Case
	{
		std::string Name, Template, Reply;
	};
	const Case cases[] = {
		{ "Slash", "../x", "ERROR: templateName must be a bare stem (no slashes / dots), got '../x'" },
		{ "Dot", "Arm.cs", "ERROR: templateName must be a bare stem (no slashes / dots), got 'Arm.cs'" },
		{ "Back", "a\\b", "ERROR: templateName must be a bare stem (no slashes / dots), got 'a\\b'" },
		{ "Unknown", "Nope",
			"ERROR: Unknown templateName 'Nope' - no file at " + missing.string() + ". Available templates live under Resources/Templates/AgentScripts/." },
		{ "Unreadable", "Folder", "ERROR: Could not open template file: " + (m_AgentTemplates / "Folder.cs").string() },
	};
	for (const Case& c : cases)
	{
		ScriptBuilder::ClearRecordedCalls();
		EXPECT_EQ(ScriptCreationTools::CreateScript(c.Name, "", c.Template), c.Reply + TemplateSuffix);
		const fs::path file = DefaultFolder() / (c.Name + ".cs");
		EXPECT_EQ(TestSupport::ReadTextFile(file), DefaultBody("Sandbox", c.Name)) << c.Name;
		EXPECT_NE(m_Manager->GetAssetHandleFromFilePath(file), 0u) << c.Name;
		EXPECT_THAT(ScriptBuilder::GetRecordedCalls(), IsEmpty()) << c.Name;
		// The file stays: the same name is now taken.
		EXPECT_THAT(ScriptCreationTools::CreateScript(c.Name, "", ""), ::testing::StartsWith("ERROR: Script file already exists: "));
	}
}

TEST_F(ScriptCreationToolsTest, AFailedDefaultBodyLeavesNoRegistryEntrySoARetryWorks)
{
	fs::remove(m_ClassTemplate);
	const fs::path file = DefaultFolder() / "Mover.cs";
	EXPECT_EQ(ScriptCreationTools::CreateScript("Mover", "", ""), "ERROR: Could not write default script body: " + file.string());
	EXPECT_FALSE(fs::exists(file));
	EXPECT_EQ(m_Manager->GetAssetHandleFromFilePath(file), 0u);
	for (const TestSupport::RegistryFileEntry& entry : ReadRegistryFile())
		EXPECT_NE(entry.FilePath, "Scripts/Source/Mover.cs");

	fs::copy_file(TestSupport::ResourcesSourceDirectory() / "Templates/NewClassTemplate.cs", m_ClassTemplate);
	EXPECT_EQ(ScriptCreationTools::CreateScript("Mover", "", ""), "SUCCESS: Created script 'Sandbox.Mover' at " + file.string() + BuildNote);
}

TEST_F(ScriptCreationToolsTest, WithoutAProjectNothingIsCreated)
{
	CloseProject();
	EXPECT_EQ(ScriptCreationTools::CreateScript("Mover", "", ""), "ERROR: No active project");
	EXPECT_FALSE(fs::exists(DefaultFolder()));
}

} // namespace Vorna
