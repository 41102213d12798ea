#include "AgentBridge/Agent/VornaAgentInterface.h"

#include "AgentBridge/Agent/ScriptTypeReport.h"
#include "Vorna/Script/ScriptTypeSource.h"
#include "AgentBridge/Tools/ToolRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace Vorna {
namespace {

using testing::StartsWith;

ReflectedTypeName Named(const std::string& fullName) { return { true, fullName, false, {} }; }
ReflectedTypeName ArrayOf(const std::string& element) { return { true, "", true, element }; }

// A type table in the host's order; a type's id is its index.
class FakeTypeTable final : public ScriptTypeSource
{
public:
	std::vector<ReflectedType> Types;

	std::optional<TypeId> FindType(const std::string& fullName) const override
	{
		for (size_t i = 0; i < Types.size(); ++i)
			if (Types[i].FullName == fullName)
				return static_cast<TypeId>(i);
		return std::nullopt;
	}
	std::vector<TypeId> GetAllLoadedTypes() const override
	{
		std::vector<TypeId> ids;
		for (size_t i = 0; i < Types.size(); ++i)
			ids.push_back(static_cast<TypeId>(i));
		return ids;
	}
	std::string GetFullName(TypeId type) const override { return Types[type].FullName; }
	ReflectedType Describe(TypeId type) const override { return Types[type]; }
};

ReflectedType Bare(const std::string& fullName) { return { fullName, Named("System.Object"), {}, {}, {}, {}, {}, {} }; }

std::string BareReport(const std::string& fullName)
{
	return "Type: `" + fullName + "`\n\n(No public constructors, methods, properties, fields, events, or nested types present.)\n";
}

// A component with every kind of member the report prints or leaves out.
ReflectedType Motor()
{
	ReflectedType type;
	type.FullName = "Sandbox.Motor";
	type.Base = Named("Vorna.Component");
	type.Constructors = { { 0, "Motor()" }, { 1, "Motor(Int32)" } };
	type.Methods = { { "get_Speed", 0, Named("System.Single"), {} }, { "op_Equality", 0, Named("System.Boolean"), {} },
		{ "Configure", 0, Named("System.Void"), { ArrayOf("System.Int32"), Named("System.String") } },
		{ "Attach", 0, Named("Vorna.RigidBodyComponent"), { ReflectedTypeName{} } }, { "Secret", 1, Named("System.Void"), {} },
		{ "<Run>b__0", 0, Named("System.Void"), {} } };
	type.Properties = { { "Count", Named("System.Int32"), true, true, 0, 1, false }, { "Mode", Named("System.String"), true, true, 2, 0, false },
		{ "Hidden", Named("System.Int32"), false, true, 1, 1, false }, { "Instance", Named("Sandbox.Motor"), true, false, 0, 1, true },
		{ "Torque", ReflectedTypeName{}, true, false, 0, 1, false } };
	type.Fields = { { "MaxSpeed", Named("System.Single"), 0, true, true, false }, { "Default", Named("Sandbox.Motor"), 0, true, false, true },
		{ "<Tag>k__BackingField", Named("System.String"), 0, false, false, false }, { "m_Hidden", Named("System.Int32"), 1, false, false, false } };
	return type;
}

class ScriptInspectionTest : public ::testing::Test
{
protected:
	void SetUp() override { m_Previous = ScriptTypeSource::Set(m_Table); }
	void TearDown() override { ScriptTypeSource::Set(m_Previous); }

	std::string Inspect(const std::string& typeName) { return ToolRegistry::Get().Execute(m_Agent, "inspect_script_api", R"({"typeName":")" + typeName + R"("})"); }

	std::shared_ptr<FakeTypeTable> m_Table = std::make_shared<FakeTypeTable>();
	std::shared_ptr<const ScriptTypeSource> m_Previous;
	VornaAgentInterface m_Agent;
};

TEST_F(ScriptInspectionTest, TheReportListsThePublicSurfaceInShortCSharp)
{
	std::ostringstream report;
	BuildTypeReport(Motor(), report);
	EXPECT_EQ(report.str(),
		"Type: `Sandbox.Motor`\n"
		"Base: `Vorna.Component` (call inspect_script_api(\"Vorna.Component\") for inherited members)\n"
		"\n"
		"Constructors (public):\n```cs\nMotor()\n```\n\n"
		"Methods (public):\n```cs\nvoid Configure(int[], string)\nRigidBodyComponent Attach(?)\n```\n\n"
		"Properties (public):\n```cs\nint Count { get; private set; }\nstring Mode { protected get; set; }\nstatic Sandbox.Motor Instance { get; }\n"
		"? Torque { get; }\n```\n\n"
		"Fields (public):\n```cs\nconst float MaxSpeed\nstatic readonly Sandbox.Motor Default\n```\n\n"
		"(No public events or nested types present.)\n");

	// Only accessor, event and operator methods: the section is left out and named as missing.
	ReflectedType accessorsOnly = Bare("Sandbox.Flags");
	accessorsOnly.Base = Named("System.ValueType");
	accessorsOnly.Methods = { { "set_On", 0, Named("System.Void"), {} }, { "add_Changed", 0, Named("System.Void"), {} },
		{ "remove_Changed", 0, Named("System.Void"), {} } };
	accessorsOnly.Constructors = { { 0, "Flags()" } };
	accessorsOnly.Events = { { 0, "System.Action Changed" } };
	accessorsOnly.NestedTypes = { ReflectedTypeName{}, Named("Sandbox.Flags+Bit") };
	std::ostringstream flags;
	BuildTypeReport(accessorsOnly, flags);
	EXPECT_EQ(flags.str(), "Type: `Sandbox.Flags`\nBase: `System.ValueType` (call inspect_script_api(\"System.ValueType\") for inherited members)\n\n"
						   "Constructors (public):\n```cs\nFlags()\n```\n\nEvents (public):\n```cs\nSystem.Action Changed\n```\n\n"
						   "Nested types:\n```cs\nSandbox.Flags+Bit\n```\n\n(No public methods, properties, or fields present.)\n");
}

TEST_F(ScriptInspectionTest, AccessibilityAndTypeNamesFollowCSharp)
{
	struct Accessors
	{
		bool Getter, Setter;
		ReflectedAccessibility Get, Set, Effective;
	};
	const Accessors cases[] = {
		{ false, false, 0, 0, 1 }, { true, false, 2, 0, 2 }, { false, true, 1, 3, 3 },
		{ true, true, 1, 4, 4 },   { true, true, 3, 2, 3 }, { true, true, 5, 9, 5 }, // internal is more open than protected
	};
	for (const Accessors& test : cases)
		EXPECT_EQ(EffectivePropertyAccessibility({ "P", Named("System.Int32"), test.Getter, test.Setter, test.Get, test.Set, false }), test.Effective)
			<< test.Get << " " << test.Set;

	EXPECT_EQ(PrimitiveTypeAliases().size(), 15u);
	EXPECT_EQ(ShortenTypeName("System.UInt64"), "ulong");
	EXPECT_EQ(ShortenTypeName("Vorna.RigidBodyComponent"), "RigidBodyComponent");
	EXPECT_EQ(ShortenTypeName("System.Collections.Generic.List`1[System.Int32]"), "System.Collections.Generic.List`1[System.Int32]");
	EXPECT_EQ(PrettyTypeName(ArrayOf("")), "?[]");
	EXPECT_EQ(PrettyTypeName(ReflectedTypeName{}), "");
}

TEST_F(ScriptInspectionTest, MatchListsAreTriedInOrderAndNeverMerged)
{
	struct Case
	{
		const char* Label;
		std::vector<const char*> Types;
		const char* Query;
		std::string Reply;
	};
	const Case cases[] = {
		{ "exact full name", { "A.Item", "B.Item" }, "A.Item", BareReport("A.Item") },
		{ "short name over case-folded short name", { "Game.entity", "Vorna.Thing.Entity" }, "Entity", BareReport("Vorna.Thing.Entity") },
		{ "short name over case-folded full name", { "bar", "X.Bar" }, "Bar", BareReport("X.Bar") },
		{ "case-folded full name", { "Y.Bar", "x.bar" }, "X.BAR", BareReport("x.bar") },
		{ "trimmed", { "A.Item" }, " \nItem\t", BareReport("A.Item") },
		{ "four", { "A.Item", "B.Item", "C.Item", "D.Item" }, "Item",
			"AMBIGUOUS: Query 'Item' matches 4 types. Re-query with the fully-qualified name:\n  A.Item\n  B.Item\n  C.Item\n  D.Item\n" },
		{ "three", { "A.Item", "B.Item", "C.Item" }, "Item",
			"MULTIPLE: Query 'Item' matches 3 types. Showing all.\n\n// === Type 1 of 3 ===\n" + BareReport("A.Item") + "\n// === Type 2 of 3 ===\n" +
				BareReport("B.Item") + "\n// === Type 3 of 3 ===\n" + BareReport("C.Item") },
		{ "empty", { "A.Item" }, "  ", "ERROR: typeName is empty." },
		{ "nothing loaded", {}, "Entity",
			"NOT_FOUND: Type 'Entity' not found. Script engine has no loaded assemblies - open a project and build the script assembly first." },
	};
	for (const Case& test : cases)
	{
		m_Table->Types.clear();
		for (const char* name : test.Types)
			m_Table->Types.push_back(Bare(name));
		EXPECT_EQ(Inspect(test.Query == std::string(" \nItem\t") ? " \\nItem\\t" : test.Query), test.Reply) << test.Label;
	}
}

// The threshold is half the query's length but at least 5: scores up to 5 for six characters, up
// to 6 for twelve; at most five names, closest first.
TEST_F(ScriptInspectionTest, SuggestionsStayWithinTheThreshold)
{
	const std::string tail = " (Engine components live under 'Vorna.', user scripts under your project namespace.)";
	for (const char* name : { "M.Qwerty", "M.Abcdez", "M.Rotor", "M.LongTypeNaXYZWVUT", "M.LongTypXYZWVU", "M.LongTypeNameXYZWVU" })
		m_Table->Types.push_back(Bare(name));
	EXPECT_EQ(Inspect("Rotorz"), "NOT_FOUND: Type 'Rotorz' not found. Did you mean: 'M.Rotor', 'M.Abcdez'?" + tail);
	EXPECT_EQ(Inspect("LongTypeName"), "NOT_FOUND: Type 'LongTypeName' not found. Did you mean: 'M.LongTypeNameXYZWVU', 'M.LongTypXYZWVU'?" + tail);
	EXPECT_EQ(Inspect("Zzzzzzzzzzzzzzzzzzzz"), "NOT_FOUND: Type 'Zzzzzzzzzzzzzzzzzzzz' not found." + tail);
}

} // namespace
} // namespace Vorna
