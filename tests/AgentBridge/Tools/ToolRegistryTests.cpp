#include "AgentBridge/Tools/ToolRegistry.h"

#include "AgentBridge/Agent/VornaAgentInterface.h"
#include "Vorna/Core/Log.h"
#include "Vorna/SimdjsonBridge/DomParser.h"
#include "Vorna/SimdjsonBridge/Parser.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorna {
namespace {

constexpr std::string_view Guidance =
	"Tool schemas are in the request - use the exact names as given. Do not invent tools; if you can't find what you need, ask the user "
	"or call read_doc(\"\") for the docs index.";

// A tool that answers with its name and the "parentID" it was given, so a test sees which tool ran
// with which arguments.
ToolDefinition EchoTool(const std::string& name)
{
	ToolDefinition definition;
	definition.Name = name;
	definition.Description = "Echoes " + name;
	definition.Handler = [name](VornaAgentInterface&, SimdjsonBridge::Object& arguments) {
		return "SUCCESS: " + name + " parentID=" + SimdjsonBridge::GetString(arguments, "parentID", "<absent>");
	};
	return definition;
}

// Tools named as the catalogue names them, with its alias and one of its steering entries.
class ToolRegistryTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		for (const char* name : { "search_entities", "read_file", "read_doc", "capture_viewport_screenshot" })
			m_Registry.Register(EchoTool(name));
		m_Registry.AddAlias("search_entities", "get_entity_list", R"({"parentID":""})", "Alias of search_entities.");
		m_Registry.AddPhantomSteer("frame_scene", "Use focus_camera_on_entity instead.");
	}

	std::string Run(const std::string& name, const std::string& arguments = "{}")
	{
		return m_Registry.Execute(m_Agent, name, arguments);
	}

	ToolRegistry m_Registry;
	VornaAgentInterface m_Agent;
};

TEST_F(ToolRegistryTest, UnknownNamesGetTheClosestToolsAsSuggestions)
{
	struct Case
	{
		std::string Name;
		std::string Matches; // the "Closest matches: " part, empty when none
	};
	const Case cases[] = {
		{ "serch_entities", "Closest matches: `search_entities`. " },
		// Stripped to read_fil: read_file contains it (-4), read_doc is 3 edits away.
		{ "mcp_read_fil", "Closest matches: `read_file`, or `read_doc`. " },
		// Only one prefix comes off: tool_read_file is no tool, but it contains read_file.
		{ "mcp_tool_read_file", "Closest matches: `read_file`. " },
		// Contained in capture_viewport_screenshot, yet 15 - 5 is above the threshold 4.
		{ "screenshot", "" },
		{ "!!!", "" },
		{ "", "" },
		// Too short to carry a prefix: looked up whole.
		{ "mcp_", "" },
		{ "tool_", "" },
	};
	for (const Case& c : cases)
	{
		EXPECT_FALSE(m_Registry.FindDefinition(c.Name).Definition) << c.Name;
		EXPECT_EQ(Run(c.Name), "ERROR: Unknown tool '" + c.Name + "'. `" + c.Name + "` is not a registered tool. " + c.Matches + std::string(Guidance)) << c.Name;
	}
}

TEST_F(ToolRegistryTest, ClientPrefixesAndAliasesReachTheTool)
{
	struct Case
	{
		std::string Name;
		bool AutoCorrected;
		bool ThroughAlias;
	};
	for (const Case& c : { Case{ "search_entities", false, false }, Case{ "mcp_search_entities", true, false }, Case{ "tool_search_entities", true, false },
			 Case{ "harness_search_entities", true, false }, Case{ "function_search_entities", true, false }, Case{ "get_entity_list", false, true },
			 Case{ "mcp_get_entity_list", true, true } })
	{
		const ToolRegistry::LookupResult lookup = m_Registry.FindDefinition(c.Name);
		ASSERT_TRUE(lookup.Definition) << c.Name;
		EXPECT_EQ(lookup.Definition->Name, "search_entities") << c.Name;
		EXPECT_EQ(lookup.AutoCorrected, c.AutoCorrected) << c.Name;
		EXPECT_EQ(lookup.Note, c.ThroughAlias ? "Alias of search_entities." : "") << c.Name;
		EXPECT_EQ(lookup.DefaultArgs, c.ThroughAlias ? R"({"parentID":""})" : "") << c.Name;
	}
}

TEST_F(ToolRegistryTest, AliasDefaultArgumentsReplaceOnlyAnEmptyObject)
{
	EXPECT_EQ(Run("get_entity_list", "{}"), "SUCCESS: search_entities parentID=");
	EXPECT_EQ(Run("get_entity_list", " \n{ \t }\r\n"), "SUCCESS: search_entities parentID=");
	EXPECT_EQ(Run("get_entity_list", R"({"parentID":"42"})"), "SUCCESS: search_entities parentID=42");
	EXPECT_EQ(Run("get_entity_list", ""), "ERROR: Failed to parse tool arguments");
	// The tool itself has no defaults.
	EXPECT_EQ(Run("search_entities", "{}"), "SUCCESS: search_entities parentID=<absent>");
}

TEST_F(ToolRegistryTest, ArgumentsMustBeAJsonObject)
{
	EXPECT_EQ(Run("read_doc", "[1,2]"), "ERROR: Tool arguments must be a JSON object");
	EXPECT_EQ(Run("read_doc", "\"text\""), "ERROR: Tool arguments must be a JSON object");
	EXPECT_EQ(Run("read_doc", R"({"parentID":)"), "ERROR: Failed to parse tool arguments");
	EXPECT_EQ(Run("read_doc", R"({"parentID":"a",})"), "ERROR: Failed to parse tool arguments");
	EXPECT_EQ(Run("read_doc", R"({"a":1} {"b":2})"), "ERROR: Failed to parse tool arguments");
}

TEST_F(ToolRegistryTest, PhantomSteersAnswerWithTheirGuidanceOnly)
{
	const std::string steer = "` is not a registered tool. Use focus_camera_on_entity instead.";
	EXPECT_EQ(Run("frame_scene"), "ERROR: Unknown tool 'frame_scene'. `frame_scene" + steer);
	EXPECT_EQ(Run("mcp_frame_scene"), "ERROR: Unknown tool 'mcp_frame_scene'. `mcp_frame_scene" + steer);
	EXPECT_FALSE(m_Registry.FindDefinition("frame_scene").Definition);

	// An empty steer falls back to suggestions.
	m_Registry.AddPhantomSteer("read_docs", "");
	EXPECT_EQ(Run("read_docs"), "ERROR: Unknown tool 'read_docs'. `read_docs` is not a registered tool. Closest matches: `read_doc`, or `read_file`. " + std::string(Guidance));
}

TEST_F(ToolRegistryTest, NamesStayInOneTableWhateverTheOrderOfRegistration)
{
	// An alias or phantom named like a tool is refused; a tool named like either replaces it.
	m_Registry.AddAlias("read_doc", "read_file", "", "");
	m_Registry.AddPhantomSteer("read_doc", "steer");
	m_Registry.AddAlias("no_such_tool", "nowhere", "", "");
	EXPECT_EQ(Run("read_file"), "SUCCESS: read_file parentID=<absent>");
	EXPECT_EQ(Run("read_doc"), "SUCCESS: read_doc parentID=<absent>");
	EXPECT_FALSE(m_Registry.FindDefinition("nowhere").Definition);

	// An alias replaces a phantom of its name; a phantom never replaces an alias.
	m_Registry.AddPhantomSteer("list_entities", "steer");
	m_Registry.AddAlias("search_entities", "list_entities", "", "note");
	m_Registry.AddPhantomSteer("list_entities", "steer again");
	EXPECT_EQ(m_Registry.FindDefinition("list_entities").Note, "note");

	m_Registry.Register(EchoTool("get_entity_list"));
	m_Registry.Register(EchoTool("frame_scene"));
	EXPECT_EQ(Run("get_entity_list"), "SUCCESS: get_entity_list parentID=<absent>");
	EXPECT_EQ(Run("frame_scene"), "SUCCESS: frame_scene parentID=<absent>");
	EXPECT_EQ(m_Registry.FindDefinition("get_entity_list").Note, "");
}

TEST_F(ToolRegistryTest, CollisionsBeforeTheLoggerExistsGoToStandardError)
{
	// Registrars run before main, when there is no logger yet.
	ASSERT_FALSE(Log::GetCoreLogger());
	::testing::internal::CaptureStderr();
	m_Registry.AddAlias("read_doc", "read_file", "", "");
	m_Registry.Register(EchoTool("frame_scene"));
	const std::string printed = ::testing::internal::GetCapturedStderr();
	EXPECT_NE(printed.find("[ToolRegistry] AddAlias(read_file -> read_doc): alias collides with a registered tool; skipping."), std::string::npos) << printed;
	EXPECT_NE(printed.find("[ToolRegistry] Tool 'frame_scene' collides with an existing phantom-steer; dropping the phantom."), std::string::npos) << printed;
}

TEST(ToolDefinitionsJsonTest, ListsEveryToolAsAFunctionWithItsSchema)
{
	ToolRegistry registry;
	EXPECT_EQ(registry.BuildToolDefinitionsJson(), "[]");

	ToolDefinition reader = EchoTool("read_file");
	reader.Description = "Reads a \"file\"\nfrom the project.";
	reader.Params = {
		{ "path", ToolParamType::String, "", true, "\"\"", {} },
		{ "mode", ToolParamType::Integer, "How to read", false, "0", { "text", "base64" } },
		{ "odd", static_cast<ToolParamType>(17), "", false, "", {} },
	};
	registry.Register(std::move(reader));
	registry.Register(EchoTool("bare"));
	ToolDefinition typed = EchoTool("typed");
	typed.SchemaWriter = [](std::ostream& out) { out << R"({"type":"object","properties":{"x":{"type":"boolean"}}})"; };
	registry.Register(std::move(typed));

	const std::string json = registry.BuildToolDefinitionsJson();
	EXPECT_EQ(json,
		R"([{"type":"function","function":{"name":"bare","description":"Echoes bare","parameters":{"type":"object","properties":{}}}},)"
		R"({"type":"function","function":{"name":"read_file","description":"Reads a \"file\"\nfrom the project.","parameters":)"
		R"({"type":"object","properties":{"path":{"type":"string"},"mode":{"type":"integer","description":"How to read","enum":["text","base64"]},)"
		R"("odd":{"type":"string"}},"required":["path"]}}},)"
		R"({"type":"function","function":{"name":"typed","description":"Echoes typed","parameters":{"type":"object","properties":{"x":{"type":"boolean"}}}}}])");
	SimdjsonBridge::DomParser parser;
	EXPECT_TRUE(parser.Parse(json).IsValid());
}

TEST(ToolDefinitionsJsonTest, ServedFromItsCacheUntilTheNextRegister)
{
	ToolRegistry registry;
	int schemaWrites = 0;
	ToolDefinition counted = EchoTool("counted");
	counted.SchemaWriter = [&schemaWrites](std::ostream& out) {
		++schemaWrites;
		out << "{}";
	};
	registry.Register(std::move(counted));

	const std::string first = registry.BuildToolDefinitionsJson();
	EXPECT_EQ(registry.BuildToolDefinitionsJson(), first);
	EXPECT_EQ(schemaWrites, 1);

	registry.Register(EchoTool("another"));
	EXPECT_NE(registry.BuildToolDefinitionsJson().find("\"another\""), std::string::npos);
	EXPECT_EQ(schemaWrites, 2);
	// Aliases are not listed and leave the cache alone.
	registry.AddAlias("another", "yet_another", "", "");
	registry.BuildToolDefinitionsJson();
	EXPECT_EQ(schemaWrites, 2);
}

} // namespace
} // namespace Vorna
