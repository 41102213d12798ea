#include "AgentBridge/Tools/TypedArgs.h"

#include "AgentBridge/Agent/VornaAgentInterface.h"
#include "AgentBridge/Tools/CatalogueToolArgs.h"
#include "AgentBridge/Tools/ToolArgs.h"
#include "AgentBridge/Tools/ToolRegistry.h"
#include "Vorna/SimdjsonBridge/DomParser.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace Vorna {
namespace {

template<typename Args>
std::string SchemaOf()
{
	std::ostringstream out;
	EmitJsonSchema<Args>(out, {}, {});
	return out.str();
}

std::string Show(const std::optional<std::string>& value)
{
	return value ? "'" + *value + "'" : "-";
}

// The typed tools, each answering with the record its handler received.
class TypedArgsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_Registry.Register(MakeTypedToolDefinition<DuplicateEntityArgs>("duplicate_entity", "", [](VornaAgentInterface&, const DuplicateEntityArgs& args) {
			return fmt::format("{}|{}|{}", args.sourceEntityID, args.count, args.namePrefix);
		}, "", false));
		m_Registry.Register(MakeTypedToolDefinition<MakeMujocoDynamicBodyArgs>("make_mujoco_dynamic_body", "", [](VornaAgentInterface&, const MakeMujocoDynamicBodyArgs& args) {
			return fmt::format("{}|{}|{}", args.entityID, args.shape, args.isStatic);
		}, "", false));
		m_Registry.Register(MakeTypedToolDefinition<BatchDestroyArgs>("batch_destroy_entities", "", [](VornaAgentInterface&, const BatchDestroyArgs& args) {
			return fmt::format("{}", args.entityIDs);
		}, "", false));
		m_Registry.Register(MakeTypedToolDefinition<BatchSetArgs>("batch_set_entity_property", "", [](VornaAgentInterface&, const BatchSetArgs& args) {
			std::string text;
			for (const BatchPropertyOp& op : args.operations)
				text += fmt::format("[{} {} {} {}]", op.entityID, op.componentName, op.propertyName, op.value);
			return text;
		}, "", false));
		m_Registry.Register(MakeTypedToolDefinition<SearchEntitiesArgs>("search_entities", "", [](VornaAgentInterface&, const SearchEntitiesArgs& args) {
			return fmt::format("{}|{}|{}|{}|{}", Show(args.namePattern), Show(args.parentID), args.hasAllComponents ? fmt::format("{}", *args.hasAllComponents) : "-",
				args.depth, args.maxResults);
		}, "", false));
		m_Registry.Register(MakeTypedToolDefinition<ReadDocArgs>("read_doc", "", [](VornaAgentInterface&, const ReadDocArgs& args) {
			return "topic='" + args.topic + "'";
		}, "", false));
	}

	ToolRegistry m_Registry;
	VornaAgentInterface m_Agent;
};

TEST_F(TypedArgsTest, ParsesStrictlyAndNamesTheFirstFault)
{
	struct Case
	{
		const char* Tool;
		const char* Arguments;
		const char* Expected;
	};
	const Case cases[] = {
		// Integers: a literal or a plain decimal text, within 32 bits.
		{ "duplicate_entity", R"({"sourceEntityID":"7","namePrefix":"Box","count":"3"})", "7|3|Box" },
		{ "duplicate_entity", R"({"namePrefix":"Box","sourceEntityID":"7","count":-2})", "7|-2|Box" },
		{ "duplicate_entity", R"({"sourceEntityID":"7","namePrefix":"Box"})", "7|1|Box" },
		{ "duplicate_entity", R"({"sourceEntityID":"7","namePrefix":"Box","count":3.5})", "ERROR: count: expected integer" },
		{ "duplicate_entity", R"({"sourceEntityID":"7","namePrefix":"Box","count":" 3"})", "ERROR: count: expected integer" },
		{ "duplicate_entity", R"({"sourceEntityID":"7","namePrefix":"Box","count":"+3"})", "ERROR: count: expected integer" },
		{ "duplicate_entity", R"({"sourceEntityID":"7","namePrefix":"Box","count":"three"})", "ERROR: count: expected integer" },
		{ "duplicate_entity", R"({"sourceEntityID":"7","namePrefix":"Box","count":4294967297})", "ERROR: count: expected integer" },
		{ "duplicate_entity", R"({"sourceEntityID":"7","namePrefix":"Box","count":"4294967297"})", "ERROR: count: expected integer" },
		{ "duplicate_entity", R"({"sourceEntityID":"7"})", "ERROR: namePrefix: missing required field" },
		{ "duplicate_entity", R"({})", "ERROR: sourceEntityID: missing required field" },
		{ "duplicate_entity", R"({"SourceEntityID":"7","namePrefix":"Box"})", "ERROR: sourceEntityID: missing required field" },
		// Booleans: literals and the four texts, nothing else.
		{ "make_mujoco_dynamic_body", R"({"entityID":"1","isStatic":"TRUE"})", "1|box|true" },
		{ "make_mujoco_dynamic_body", R"({"entityID":"1","isStatic":"0","shape":"cone"})", "1|cone|false" },
		{ "make_mujoco_dynamic_body", R"({"entityID":"1","isStatic":1})", "ERROR: isStatic: expected boolean" },
		{ "make_mujoco_dynamic_body", R"({"entityID":"1","isStatic":""})", "ERROR: isStatic: expected boolean" },
		// Lists: an array, or an array inside a string with blanks around it.
		{ "batch_destroy_entities", R"({"entityIDs":["1","2"]})", R"(["1", "2"])" },
		{ "batch_destroy_entities", R"({"entityIDs":" \n[\"1\", \"2\"]\t"})", R"(["1", "2"])" },
		{ "batch_destroy_entities", R"({"entityIDs":[]})", "[]" },
		{ "batch_destroy_entities", R"({"entityIDs":["1",2]})", "ERROR: entityIDs[1]: expected string" },
		{ "batch_destroy_entities", R"({"entityIDs":"1"})", R"(ERROR: entityIDs: expected array, e.g. ["X"] - pass JSON array, not a stringified one)" },
		{ "batch_destroy_entities", R"({"entityIDs":"[\"1\","})", R"(ERROR: entityIDs: expected array, e.g. ["X"] - pass JSON array, not a stringified one)" },
		{ "batch_destroy_entities", R"({"entityIDs":"[\"1\"] tail"})", R"(ERROR: entityIDs: expected array, e.g. ["X"] - pass JSON array, not a stringified one)" },
		{ "batch_set_entity_property", R"({"operations":[{"entityID":"1","componentName":"Transform","propertyName":"Translation","value":"1 2 3"}]})",
			"[1 Transform Translation 1 2 3]" },
		{ "batch_set_entity_property", R"({"operations":[{"entityID":"1","componentName":"T","propertyName":"P"}]})", "ERROR: operations[0].value: missing required field" },
		{ "batch_set_entity_property", R"({"operations":[{"entityID":"1","componentName":"T","propertyName":"P","value":"v"},{"entityID":2}]})",
			"ERROR: operations[1].entityID: expected string" },
		{ "batch_set_entity_property", R"({"operations":[5]})", "ERROR: operations[0]: expected object" },
		// Optionals: absent stays empty, "" is engaged, null is a fault.
		{ "search_entities", R"({})", "-|-|-|-1|500" },
		{ "search_entities", R"({"parentID":"","hasAllComponents":"[\"Mesh\"]","depth":"0"})", R"(-|''|["Mesh"]|0|500)" },
		{ "search_entities", R"({"namePattern":null})", "ERROR: namePattern: expected string" },
		{ "read_doc", R"({})", "ERROR: topic: missing required field" },
		{ "read_doc", R"({"topic":""})", "topic=''" },
	};
	for (const Case& c : cases)
		EXPECT_EQ(m_Registry.Execute(m_Agent, c.Tool, c.Arguments), c.Expected) << c.Tool << " " << c.Arguments;
}

TEST(TypedArgsSchemaTest, MatchesTheDocumentedSchemas)
{
	EXPECT_EQ(SchemaOf<BatchDestroyArgs>(),
		R"({"type":"object","properties":{"entityIDs":{"type":"array","items":{"type":"string"},"description":"Entity UUIDs to destroy"}},"required":["entityIDs"]})");
	EXPECT_EQ(SchemaOf<MakeMujocoDynamicBodyArgs>(),
		R"({"type":"object","properties":{"entityID":{"type":"string","description":"Entity UUID to configure."},)"
		R"("shape":{"type":"string","description":"Collider shape. Defaults to 'box'. Use 'mesh' to wrap an existing StaticMesh on the entity.",)"
		R"("enum":["box","sphere","capsule","cylinder","mesh"]},)"
		R"("isStatic":{"type":"boolean","description":"true = collider only (static body, welded to the world). false (default) = collider + free joint (dynamic, 6 DOF)."}},)"
		R"("required":["entityID"]})");
	EXPECT_EQ(SchemaOf<BatchSetArgs>(),
		R"({"type":"object","properties":{"operations":{"type":"array","items":{"type":"object","properties":{)"
		R"("entityID":{"type":"string","description":"Entity UUID"},"componentName":{"type":"string","description":"Component name"},)"
		R"x("propertyName":{"type":"string","description":"Property name (case-sensitive)"},)x"
		R"("value":{"type":"string","description":"Value as string. vec3: \"x y z\". bool: \"true\"/\"false\". float/int: \"1.5\"."}},)"
		R"("required":["entityID","componentName","propertyName","value"]},"description":"Per-entity property edits"}},"required":["operations"]})");
}

TEST(TypedArgsSchemaTest, RequiredListsFollowDefaultsAndOptionals)
{
	struct Case
	{
		std::string Schema;
		const char* Required; // the "required" array, or null for none
	};
	const Case cases[] = {
		{ SchemaOf<SearchEntitiesArgs>(), nullptr },
		{ SchemaOf<SearchDocsArgs>(), nullptr },
		{ SchemaOf<ReadDocArgs>(), R"(["topic"])" },
		{ SchemaOf<DuplicateEntityArgs>(), R"(["sourceEntityID","namePrefix"])" },
		{ SchemaOf<CreateScriptArgs>(), R"(["scriptName","namespaceName"])" },
	};
	for (const Case& c : cases)
	{
		SimdjsonBridge::DomParser parser;
		const SimdjsonBridge::DomElement root = parser.Parse(c.Schema);
		ASSERT_TRUE(root.IsObject()) << c.Schema;
		EXPECT_EQ(c.Schema.find("additionalProperties"), std::string::npos);
		EXPECT_EQ(c.Schema.find("\"default\""), std::string::npos);
		if (!c.Required)
			EXPECT_FALSE(root.HasField("required")) << c.Schema;
		else
			EXPECT_NE(c.Schema.find(std::string(R"(},"required":)") + c.Required + "}"), std::string::npos) << c.Schema;
	}
	// A list's allowed values constrain its items; the empty template name is one of the values.
	EXPECT_NE(SchemaOf<SearchDocsArgs>().find(R"("categories":{"type":"array","items":{"type":"string","enum":["components","csharp-api","patterns"]},)"),
		std::string::npos);
	EXPECT_NE(SchemaOf<CreateScriptArgs>().find(R"("enum":["","PickPlaceArmDriver","HumanoidWalkDriver","HumanoidPickPlaceDriver"])"), std::string::npos);
}

TEST_F(TypedArgsTest, TheToolListCarriesTheRecordSchema)
{
	const std::string json = m_Registry.BuildToolDefinitionsJson();
	EXPECT_NE(json.find(R"("name":"batch_destroy_entities","description":"","parameters":)" + SchemaOf<BatchDestroyArgs>() + "}}"), std::string::npos) << json;
}

} // namespace
} // namespace Vorna
