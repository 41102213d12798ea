#include "Vorna/Core/Value.h"

#include "Support/ValueErrors.h"

#include <gtest/gtest.h>

namespace Vorna {

using TestSupport::ValueErrorOf;

TEST(ValueTest, PrimitivesKeepTheirKind)
{
	const std::pair<Value, ValueKind> cases[] = {
		{ Value(), ValueKind::Void },
		{ Value(true), ValueKind::Bool },
		{ Value(int32_t(-3)), ValueKind::Int32 },
		{ Value(5L), ValueKind::Int64 },
		{ Value(5LL), ValueKind::Int64 },
		{ Value(0.5f), ValueKind::Float32 },
		{ Value(0.5), ValueKind::Float64 },
		{ Value("text"), ValueKind::String },
		{ Value::CreateVector({ 1.0f, 2.0f }), ValueKind::Vector },
		{ Value::CreateEmptyArray(), ValueKind::Array },
		{ Value::CreateObject("Pose"), ValueKind::Object },
	};
	for (const auto& [value, kind] : cases)
	{
		EXPECT_EQ(value.GetKind(), kind);
		EXPECT_EQ(value.IsPrimitive(), kind >= ValueKind::Bool && kind <= ValueKind::Float64);
	}
	EXPECT_EQ(Value(int64_t(1) << 40).GetInt64(), int64_t(1) << 40);
	EXPECT_EQ(Value("text").GetString(), "text");
}

TEST(ValueTest, ReadingTheWrongKindRaisesAClearError)
{
	EXPECT_EQ(ValueErrorOf([] { Value(1).GetString(); }), "Value is not a string");
	EXPECT_EQ(ValueErrorOf([] { Value("1").GetInt64(); }), "Value is not an int64");
	EXPECT_EQ(ValueErrorOf([] { Value(1).GetObjectClassName(); }), "This type is not an object");
	EXPECT_EQ(ValueErrorOf([] { Value(1)["member"]; }), "This type is not an object");
	EXPECT_EQ(ValueErrorOf([] { Value(1).AddArrayElement(2); }), "This type is not an array");
	EXPECT_EQ(ValueErrorOf([] { Value::CreateEmptyArray()[0]; }), "Index out of range");
	EXPECT_EQ(ValueErrorOf([] { Value::CreateVector(std::vector<Value>{ 1, 2.0f }); }), "Vector elements must be primitives of one kind");
}

TEST(ValueTest, ObjectsKeepMembersInOrderAndCopiesAreDeep)
{
	Value pose = Value::CreateObject("Pose");
	pose.AddMember("Position", Value::CreateVector({ 1.0f, 2.0f, 3.0f }));
	pose.AddMember("Name", "base");
	Value tags = Value::CreateEmptyArray();
	tags.AddArrayElement("a");
	tags.AddArrayElement(7);
	pose.AddMember("Tags", tags);

	Value copy = pose;
	copy.SetMember("Name", "changed");
	copy.SetMember("Extra", true);

	EXPECT_EQ(pose["Name"].GetString(), "base");
	EXPECT_TRUE(pose["Missing"].IsVoid());
	EXPECT_FALSE(pose.HasObjectMember("Extra"));
	EXPECT_EQ(copy.GetObjectMemberAt(1).Name, "Name");
	EXPECT_EQ(copy.GetObjectMemberAt(3).Name, "Extra");
	EXPECT_EQ(pose["Tags"][1].GetInt32(), 7);
	EXPECT_EQ(pose["Position"].Size(), 3u);
	EXPECT_NE(copy, pose);
	copy.SetMember("Name", "base");
	EXPECT_NE(copy, pose);

	const ValueView view(pose);
	EXPECT_EQ(view->GetObjectClassName(), "Pose");
	EXPECT_TRUE(ValueView()->IsVoid());
}

} // namespace Vorna
