#include "Vorna/Utilities/PropertySet.h"

#include "Support/ValueErrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vorna::Utils {

using TestSupport::ValueErrorOf;

TEST(PropertySetTest, StoringAnExistingNameReplacesInPlace)
{
	PropertySet set;
	EXPECT_TRUE(set.IsEmpty());
	set.Set("A", 1);
	set.Set("B", 2);
	set.Set("A", 3);
	EXPECT_EQ(set.GetNames(), (std::vector<std::string>{ "A", "B" }));
	EXPECT_EQ(set.GetInt("A", 0), 3);
	set.Set("Speed", 1.0f);
	EXPECT_FALSE(set.HasValue("speed"));
	set.Remove("B");
	set.Remove("B");
	EXPECT_EQ(set.GetNames(), (std::vector<std::string>{ "A", "Speed" }));
	EXPECT_TRUE(set.GetValue("missing").IsVoid());
	EXPECT_EQ(set.GetValue("missing", Value(4)), Value(4));
}

TEST(PropertySetTest, TypedGettersConvertByStoredKind)
{
	PropertySet set;
	set.Set("bool", true);
	set.Set("int", -1);
	set.Set("int64", (1LL << 32) + 5);
	set.Set("float", -2.7f);
	set.Set("double", 1e300);
	set.Set("nan", std::numeric_limits<double>::quiet_NaN());
	set.Set("string", "text");
	set.Set("vector", Value::CreateVector({ 0.5f }));

	struct Row
	{
		const char* Name;
		float Float;
		double Double;
		int Int;
		long long Int64;
	};
	// The defaults are 11, 22, 33 and 44: a row showing one means the kind does not convert.
	const Row rows[] = {
		{ "bool", 11.0f, 22.0, 33, 44 },
		{ "int", -1.0f, -1.0, -1, -1 },
		{ "int64", 4294967301.0f, 4294967301.0, 5, (1LL << 32) + 5 },
		{ "float", -2.7f, double(-2.7f), -2, -2 },
		{ "double", std::numeric_limits<float>::infinity(), 1e300, std::numeric_limits<int>::max(), std::numeric_limits<long long>::max() },
		{ "string", 11.0f, 22.0, 33, 44 },
		{ "missing", 11.0f, 22.0, 33, 44 },
	};
	for (const Row& row : rows)
	{
		EXPECT_EQ(set.GetFloat(row.Name, 11.0f), row.Float) << row.Name;
		EXPECT_EQ(set.GetDouble(row.Name, 22.0), row.Double) << row.Name;
		EXPECT_EQ(set.GetInt(row.Name, 33), row.Int) << row.Name;
		EXPECT_EQ(set.GetInt64(row.Name, 44), row.Int64) << row.Name;
	}
	EXPECT_EQ(set.GetInt("nan", 33), 0);

	EXPECT_TRUE(set.GetBool("bool", false));
	EXPECT_TRUE(set.GetBool("int", false));
	EXPECT_TRUE(set.GetBool("vector", false)) << "a one-element vector converts its element";
	EXPECT_FALSE(set.GetBool("missing", false));
	EXPECT_EQ(ValueErrorOf([&] { set.GetBool("string", false); }), "Cannot convert this value to a numeric type");

	EXPECT_EQ(set.GetString("string", "d"), "text");
	EXPECT_EQ(set.GetString("missing", "d"), "d");
	EXPECT_EQ(ValueErrorOf([&] { set.GetString("int", "d"); }), "Value is not a string");
}

TEST(PropertySetTest, SortIsCaseInsensitiveAndAConsistentOrder)
{
	PropertySet set;
	for (const char* name : { "beta", "Alpha", "Gamma" })
		set.Set(name, 0);
	set.Sort();
	EXPECT_EQ(set.GetNames(), (std::vector<std::string>{ "Alpha", "beta", "Gamma" }));

	// Names equal but for case, or prefixes of each other, still get one order whatever the start.
	std::vector<std::string> names = { "ab", "a", "AB", "Ab", "ac", "A", "b" };
	std::sort(names.begin(), names.end());
	std::vector<std::string> first;
	do
	{
		PropertySet permuted;
		for (const std::string& name : names)
			permuted.Set(name, 0);
		permuted.Sort();
		if (first.empty())
			first = permuted.GetNames();
		ASSERT_EQ(permuted.GetNames(), first);
	} while (std::next_permutation(names.begin(), names.end()));
	EXPECT_EQ(first, (std::vector<std::string>{ "A", "a", "AB", "Ab", "ab", "ac", "b" }));
}

TEST(PropertySetTest, ExternalValueRoundTripsAndRejectsOtherShapes)
{
	PropertySet set;
	EXPECT_EQ(set.ToExternalValue().GetObjectClassName(), "PropertySet");
	EXPECT_EQ(set.ToExternalValue().Size(), 0u);
	set.Set("Speed", 2.5);
	set.Set("Name", "robot");
	set.Set("Weights", Value::CreateVector({ 1, 2, 3 }));

	const PropertySet rebuilt = PropertySet::FromExternalValue(set.ToExternalValue());
	EXPECT_EQ(rebuilt.GetNames(), set.GetNames());
	for (const std::string& name : set.GetNames())
		EXPECT_EQ(rebuilt.GetValue(name), set.GetValue(name)) << name;

	EXPECT_TRUE(PropertySet::FromExternalValue(Value(3)).IsEmpty());
	EXPECT_TRUE(PropertySet::FromExternalValue(Value::CreateObject("Properties")).IsEmpty());

	PropertySet target = set;
	target = PropertySet();
	EXPECT_TRUE(target.IsEmpty());
	EXPECT_EQ(set.Size(), 3u) << "copies are independent";
}

TEST(PropertySetTest, ConversionFunctionsBuildHandlesAndCustomObjects)
{
	PropertySet set;
	ParseAssetHandle(set, "Mesh", "MeshAsset", Value(42LL));
	EXPECT_EQ(set.GetValue("Mesh").GetObjectClassName(), "MeshAsset");
	EXPECT_EQ(set.GetValue("Mesh")["Id"].GetInt64(), 42);

	Value ids = Value::CreateArray({ Value(1LL), Value(2LL) });
	ParseAssetHandle(set, "Meshes", "MeshAsset", ids);
	EXPECT_EQ(set.GetValue("Meshes")[1u]["Id"].GetInt64(), 2);
	EXPECT_EQ(ValueErrorOf([&] { ParseAssetHandle(set, "Bad", "MeshAsset", Value("42")); }), "Value is not an int64");
	EXPECT_EQ(ValueErrorOf([&] { ParseAssetHandle(set, "Bad", "MeshAsset", Value::CreateArray({ Value(1LL), Value("x") })); }), "Value is not an int64");
	EXPECT_FALSE(set.HasValue("Bad"));

	Value wrapped = Value::CreateObject("Input");
	wrapped.AddMember("Value", ids);
	ParseValueOrArray<long long>(set, "Sounds", wrapped);
	EXPECT_EQ(set.GetValue("Sounds")[0u].GetObjectClassName(), "AudioAsset");
	EXPECT_EQ(ValueErrorOf([&] { ParseValueOrArray<long long>(set, "Bad", Value(1LL)); }), "This type is not an object");

	Value custom = Value::CreateObject("");
	custom.AddMember("TypeName", "Gains");
	custom.AddMember("Kp", 2.0f);
	Value holder = Value::CreateObject("Input");
	holder.AddMember("Value", custom);
	ParseCustomObject(set, "Gains", holder);
	EXPECT_EQ(set.GetValue("Gains").GetObjectClassName(), "Gains");
	EXPECT_EQ(set.GetValue("Gains").GetObjectMemberAt(0).Name, "TypeName");
	EXPECT_EQ(set.GetValue("Gains")["Kp"].GetFloat32(), 2.0f);

	Value arrayHolder = Value::CreateObject("Input");
	arrayHolder.AddMember("Value", Value::CreateEmptyArray());
	ParseCustomObject(set, "Nothing", arrayHolder);
	EXPECT_FALSE(set.HasValue("Nothing"));

	EXPECT_TRUE(ParseCustomValueType(Value()).IsVoid());
	EXPECT_TRUE(ParseCustomValueType(Value::CreateObject("NoTypeName")).IsVoid());
	EXPECT_EQ(ValueErrorOf([] { ParseCustomValueType(Value(1)); }), "This type is not an object");
}

} // namespace Vorna::Utils
