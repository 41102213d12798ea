#include "Tessel/Array.h"
#include "Tessel/ManagedObject.h"
#include "Tessel/TesselTestFixture.h"
#include "Tessel/Type.h"
#include "Tessel/TypeCache.h"
#include "Support/ManagedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using TesselTest::LoadedTestAssembly;

namespace {

using Vorna::TestSupport::TakeManagedText;

std::string NameOf(const Tessel::Type& type)
{
	return TakeManagedText(type.GetFullName());
}

struct Vector3
{
	float X, Y, Z;
};

class TesselTypes : public testing::Test
{
protected:
	Tessel::Type& Box() { return m_Loaded.Assembly->GetType("TesselTests.Box"); }
	Tessel::Type& Local(const char* name) { return m_Loaded.Assembly->GetLocalType(name); }

	LoadedTestAssembly m_Loaded;
};

} // namespace

TEST_F(TesselTypes, BaseAndInterfaceTypes)
{
	Tessel::Type& box = Box();
	EXPECT_EQ(NameOf(box.GetBaseType()), "TesselTests.Shape");
	EXPECT_EQ(NameOf(box.GetBaseType().GetBaseType()), "System.Object");
	EXPECT_EQ(&box.GetBaseType(), &box.GetBaseType()); // fetched once

	std::vector<std::string> interfaces;
	for (Tessel::Type* face : box.GetInterfaceTypes())
		interfaces.push_back(NameOf(*face));
	std::sort(interfaces.begin(), interfaces.end());
	EXPECT_EQ(interfaces, (std::vector<std::string> { "TesselTests.INamed", "TesselTests.IShape" }));

	ASSERT_EQ(box.GetNestedTypes().size(), 1u);
	EXPECT_EQ(NameOf(*box.GetNestedTypes()[0]), "TesselTests.Box+Lid");
	EXPECT_EQ(TakeManagedText(box.GetAssemblyQualifiedName()).rfind("TesselTests.Box, TesselTestAssembly, Version=", 0), 0u);

	Tessel::Type& shape = Local("TesselTests.Shape");
	Tessel::Type& iShape = Local("TesselTests.IShape");
	EXPECT_TRUE(box.IsSubclassOf(shape));
	EXPECT_FALSE(box.IsSubclassOf(box));
	EXPECT_FALSE(shape.IsSubclassOf(box));
	EXPECT_TRUE(box.IsAssignableTo(iShape));
	EXPECT_TRUE(iShape.IsAssignableFrom(box));
	EXPECT_FALSE(box.IsAssignableFrom(shape));
	EXPECT_FALSE(box.IsSZArray());
	EXPECT_EQ(Local("TesselTests.Vector3").GetSize(), 12);
	EXPECT_TRUE(box.HasAttribute(Local("TesselTests.LabelAttribute")));
	EXPECT_FALSE(shape.HasAttribute(Local("TesselTests.LabelAttribute")));
}

// Binding flags 0 list every field of the type and its bases, public or not, with static and
// constant ones flagged so callers can skip them.
TEST_F(TesselTypes, FieldsWithFlagsAttributesAndAccess)
{
	std::map<std::string, Tessel::FieldInfo> fields;
	for (Tessel::FieldInfo& field : Box().GetFields(0))
		fields[TakeManagedText(field.GetName())] = field;
	for (const char* name : { "Width", "Count", "Title", "Position", "Instances", "Limit", "Fixed", "m_Sides" })
		EXPECT_TRUE(fields.count(name)) << name;

	EXPECT_TRUE(fields["Instances"].IsStatic());
	EXPECT_TRUE(fields["Limit"].IsLiteral());
	EXPECT_TRUE(fields["Fixed"].IsInitOnly());
	EXPECT_FALSE(fields["Width"].IsStatic() || fields["Width"].IsLiteral() || fields["Width"].IsInitOnly());
	EXPECT_EQ(fields["Width"].GetAccessibility(), Tessel::TypeAccessibility::Public);
	EXPECT_EQ(fields["m_Sides"].GetAccessibility(), Tessel::TypeAccessibility::Protected);
	EXPECT_EQ(NameOf(fields["Width"].GetType()), "System.Single");
	EXPECT_EQ(fields["Width"].GetType().GetManagedType(), Tessel::ManagedType::Float);

	const std::vector<Tessel::Attribute> attributes = fields["Width"].GetAttributes();
	ASSERT_EQ(attributes.size(), 1u);
	Tessel::Attribute label = attributes[0];
	EXPECT_EQ(NameOf(label.GetType()), "TesselTests.LabelAttribute");
	EXPECT_EQ(label.GetFieldValue<std::string>("Text"), "width");
	EXPECT_FALSE(label.GetFieldValue<bool>("Visible"));

	std::vector<Tessel::Attribute> typeAttributes = Box().GetAttributes();
	ASSERT_EQ(typeAttributes.size(), 1u);
	EXPECT_EQ(typeAttributes[0].GetFieldValue<std::string>("Text"), "box");
	EXPECT_TRUE(typeAttributes[0].GetFieldValue<bool>("Visible"));
}

TEST_F(TesselTypes, MethodsPropertiesConstructorsAndEvents)
{
	const std::vector<Tessel::MethodInfo> first = Box().GetMethods();
	const std::vector<Tessel::MethodInfo> second = Box().GetMethods();
	ASSERT_EQ(first.size(), second.size()); // two separate lists of equal content
	std::map<std::string, Tessel::MethodInfo> methods;
	for (const Tessel::MethodInfo& method : first)
		methods[TakeManagedText(method.GetName())] = method;
	ASSERT_TRUE(methods.count("AddInt") && methods.count("Unused") && methods.count("ToString"));
	EXPECT_EQ(methods["Unused"].GetAccessibility(), Tessel::TypeAccessibility::Private);
	EXPECT_EQ(NameOf(methods["AddInt"].GetReturnType()), "System.Int32");
	const auto& parameters = methods["AddInt"].GetParameterTypes();
	ASSERT_EQ(parameters.size(), 2u);
	EXPECT_EQ(NameOf(*parameters[1]), "System.Int32");
	EXPECT_NE(TakeManagedText(methods["AddInt"].GetFriendlyName()).find("AddInt"), std::string::npos);

	std::map<std::string, Tessel::PropertyInfo> properties;
	for (const Tessel::PropertyInfo& property : Box().GetProperties())
		properties[TakeManagedText(property.GetName())] = property;
	ASSERT_TRUE(properties.count("Name") && properties.count("Height"));
	EXPECT_TRUE(properties["Name"].HasGetter());
	EXPECT_FALSE(properties["Name"].HasSetter());
	EXPECT_TRUE(properties["Height"].HasSetter());
	EXPECT_EQ(NameOf(properties["Name"].GetType()), "System.String");
	EXPECT_FALSE(properties["Height"].IsStatic());

	EXPECT_EQ(Box().GetConstructors().size(), 2u);
	const std::vector<Tessel::EventInfo> events = Box().GetEvents();
	ASSERT_EQ(events.size(), 1u);
	Tessel::EventInfo opened = events[0];
	EXPECT_EQ(TakeManagedText(opened.GetName()), "Opened");
	EXPECT_EQ(NameOf(opened.GetEventHandlerType()), "System.EventHandler");
}

TEST_F(TesselTypes, ObjectsFieldsAndPropertiesRoundTrip)
{
	Tessel::ManagedObject byDefault = Box().CreateInstance();
	ASSERT_TRUE(byDefault.IsValid());
	EXPECT_FLOAT_EQ(byDefault.GetFieldValue<float>("Width"), 1.0f);

	Tessel::ManagedObject box = Box().CreateInstance(2.5f, int32_t(3));
	ASSERT_TRUE(box.IsValid());
	EXPECT_FLOAT_EQ(box.GetFieldValue<float>("Width"), 2.5f);
	EXPECT_EQ(box.GetFieldValue<int32_t>("Count"), 3);
	EXPECT_EQ(NameOf(box.GetType()), "TesselTests.Box");

	box.SetFieldValue<uint32_t>("Mask", 0xF0F0F0F0u);
	box.SetFieldValue<uint64_t>("Id", 0x1234567890ull);
	box.SetFieldValue<bool>("Enabled", true);
	box.SetFieldValue<Vector3>("Position", { 1, 2, 3 });
	Tessel::String title = Tessel::String::New("lid");
	box.SetFieldValue<Tessel::String>("Title", title);
	Tessel::String::Free(title);
	box.SetPropertyValue<float>("Height", 4.0f);

	EXPECT_EQ(box.GetFieldValue<uint32_t>("Mask"), 0xF0F0F0F0u);
	EXPECT_EQ(box.GetFieldValue<uint64_t>("Id"), 0x1234567890ull);
	EXPECT_TRUE(box.GetFieldValue<bool>("Enabled"));
	EXPECT_FLOAT_EQ(box.GetFieldValue<Vector3>("Position").Z, 3.0f);
	EXPECT_EQ(TakeManagedText(box.GetPropertyValue<Tessel::String>("Name")), "lid");
	EXPECT_FLOAT_EQ(box.GetPropertyValue<float>("Height"), 4.0f);
	EXPECT_TRUE(TesselTest::GetRecorder().TakeExceptions().empty());
}

// One call per argument code the managed side must understand.
TEST_F(TesselTypes, InvokesWithEachManagedTypeCode)
{
	Tessel::ManagedObject box = Box().CreateInstance(2.0f, int32_t(0));
	EXPECT_EQ(box.InvokeMethod<int32_t>("AddInt", int32_t(-7), int32_t(3)), -4);
	EXPECT_EQ(box.InvokeMethod<uint32_t>("Flip", uint32_t(0)), 0xFFFFFFFFu);
	EXPECT_EQ(box.InvokeMethod<uint64_t>("Twice", uint64_t(1) << 40), uint64_t(1) << 41);
	EXPECT_FLOAT_EQ(box.InvokeMethod<float>("Scale", 1.5f), 3.0f);
	EXPECT_FALSE(box.InvokeMethod<bool>("Not", true));
	EXPECT_TRUE(box.InvokeMethod<bool>("Not", false));
	Tessel::String who = Tessel::String::New("world");
	EXPECT_EQ(TakeManagedText(box.InvokeMethod<Tessel::String>("Greet", who)), "hello world");
	Tessel::String::Free(who);
	EXPECT_FLOAT_EQ(box.InvokeMethod<float>("SumPosition", Vector3 { 1, 2, 4 }), 7.0f);
	EXPECT_EQ(Box().InvokeStaticMethod<int32_t>("StaticTwice", int32_t(9)), 18);
	EXPECT_TRUE(TesselTest::GetRecorder().TakeExceptions().empty());
}

TEST_F(TesselTypes, ManagedExceptionsReachTheCallbackAndTheCallReturns)
{
	Tessel::ManagedObject box = Box().CreateInstance();
	box.InvokeMethod("Fail");
	std::vector<std::string> exceptions = TesselTest::GetRecorder().TakeExceptions();
	ASSERT_EQ(exceptions.size(), 1u);
	EXPECT_EQ(exceptions[0].rfind("System.InvalidOperationException: the box is closed", 0), 0u) << exceptions[0];
	// A null dereference in managed code faults natively; the runtime's signal handling turns it
	// into an exception (the sanitizers' handlers are chained, not replaced).
	EXPECT_EQ(box.InvokeMethod<int32_t>("NullLength"), 0);
	exceptions = TesselTest::GetRecorder().TakeExceptions();
	ASSERT_EQ(exceptions.size(), 1u);
	EXPECT_EQ(exceptions[0].rfind("System.NullReferenceException", 0), 0u) << exceptions[0];
	// The same from a method with a parameter, as update methods have: its text names that frame.
	box.InvokeMethod("NullScale", 2.0f);
	exceptions = TesselTest::GetRecorder().TakeExceptions();
	ASSERT_EQ(exceptions.size(), 1u);
	EXPECT_EQ(exceptions[0].rfind("System.NullReferenceException", 0), 0u) << exceptions[0];
	// The runtime is still usable afterwards.
	EXPECT_EQ(box.InvokeMethod<int32_t>("AddInt", int32_t(1), int32_t(1)), 2);
}

// A copy is a second handle to the same object (never a clone); moves hand the handle over.
TEST_F(TesselTypes, CopiesShareTheObjectAndMovesReleaseTheTarget)
{
	Tessel::ManagedObject box = Box().CreateInstance();
	Tessel::ManagedObject copy = box;
	ASSERT_TRUE(copy.IsValid());
	EXPECT_NE(copy.GetHandle(), box.GetHandle());
	copy.SetFieldValue<int32_t>("Count", 11);
	EXPECT_EQ(box.GetFieldValue<int32_t>("Count"), 11);

	Tessel::ManagedObject empty;
	Tessel::ManagedObject emptyCopy = empty;
	EXPECT_FALSE(emptyCopy.IsValid());

	Tessel::ManagedObject other = Box().CreateInstance();
	other = std::move(copy); // releases other's object first
	EXPECT_FALSE(copy.IsValid());
	EXPECT_EQ(other.GetFieldValue<int32_t>("Count"), 11);
	other.Destroy();
	EXPECT_FALSE(other.IsValid());
	EXPECT_EQ(box.GetFieldValue<int32_t>("Count"), 11);
}

// Misuse reports a message and returns, leaving result storage untouched; nothing reaches the
// runtime with a null object.
TEST_F(TesselTypes, MisdirectedCallsReportAndReturn)
{
	Tessel::ManagedObject none = Box().CreateInstance(int32_t(1), int32_t(2), int32_t(3));
	EXPECT_FALSE(none.IsValid());
	EXPECT_EQ(&none.GetType(), &Box()); // the type is set even when no object was made
	EXPECT_EQ(none.InvokeMethod<int32_t>("AddInt", int32_t(1), int32_t(2)), 0);
	none.SetFieldValue<int32_t>("Count", 1);
	EXPECT_EQ(Box().InvokeStaticMethod<int32_t>("AddInt", int32_t(1), int32_t(2)), 0); // not static
	Tessel::ManagedObject box = Box().CreateInstance();
	EXPECT_EQ(box.InvokeMethod<int32_t>("NoSuchMethod"), 0);
	EXPECT_EQ(box.GetFieldValue<int32_t>("NoSuchField"), 0);
	EXPECT_EQ(TesselTest::GetRecorder().TakeMessages().size(), 6u);
	EXPECT_TRUE(TesselTest::GetRecorder().TakeExceptions().empty());
}

// Arrays of objects travel as ManagedObjects and arrays of texts as Strings, both ways; a null
// element is an empty object or a null text.
TEST_F(TesselTypes, ArraysOfObjectsAndTextsRoundTrip)
{
	Tessel::ManagedObject shelf = Local("TesselTests.Shelf").CreateInstance();
	ASSERT_TRUE(shelf.IsValid());
	auto boxes = Tessel::Array<Tessel::ManagedObject>::New(3);
	boxes[0] = Box().CreateInstance(1.0f, int32_t(4));
	boxes[2] = Box().CreateInstance(1.0f, int32_t(6));
	auto labels = Tessel::Array<Tessel::String>::New(2);
	labels[0].Assign("top");
	shelf.SetFieldValueRaw("Boxes", &boxes);
	shelf.SetFieldValueRaw("Labels", &labels);
	EXPECT_EQ(TakeManagedText(shelf.InvokeMethod<Tessel::String>("Describe", boxes, labels)), "3 boxes: 4 none 6 labels: top,");
	Tessel::Array<Tessel::ManagedObject>::Free(boxes);
	Tessel::Array<Tessel::String>::Free(labels);

	Tessel::Array<Tessel::ManagedObject> readBoxes;
	shelf.GetFieldValueRaw("Boxes", &readBoxes);
	ASSERT_EQ(readBoxes.Length(), 3);
	EXPECT_EQ(readBoxes[0].GetFieldValue<int32_t>("Count"), 4);
	EXPECT_FALSE(readBoxes[1].IsValid());
	readBoxes[2].SetFieldValue<int32_t>("Count", 60); // the element is the stored object itself
	Tessel::Array<Tessel::ManagedObject>::Free(readBoxes);
	shelf.GetFieldValueRaw("Boxes", &readBoxes);
	EXPECT_EQ(readBoxes[2].GetFieldValue<int32_t>("Count"), 60);
	Tessel::Array<Tessel::ManagedObject>::Free(readBoxes);

	Tessel::Array<Tessel::String> readLabels;
	shelf.GetFieldValueRaw("Labels", &readLabels);
	ASSERT_EQ(readLabels.Length(), 2);
	EXPECT_EQ(readLabels[0], "top");
	EXPECT_TRUE(readLabels[1].IsEmpty());
	Tessel::Array<Tessel::String>::Free(readLabels);

	// Unset arrays read as empty blocks; value arrays keep their bytes.
	Tessel::Array<int32_t> counts;
	shelf.GetFieldValueRaw("Counts", &counts);
	EXPECT_EQ(counts.Length(), 0);
	EXPECT_EQ(counts.m_Elements, nullptr);
	EXPECT_TRUE(TesselTest::GetRecorder().TakeExceptions().empty());
	EXPECT_TRUE(TesselTest::GetRecorder().TakeMessages().empty());
}

// A method found once is called without a look-up by name, dispatching virtually to the object's
// override; a handle of no method, or a call with the wrong number of arguments, reports and returns.
TEST_F(TesselTypes, MethodsFoundOnceAreCalledByHandle)
{
	Tessel::ManagedObject box = Box().CreateInstance(2.0f, int32_t(0));
	box.SetPropertyValue<float>("Height", 3.0f);
	const Tessel::MethodInfo addInt = Box().GetMethod("AddInt", 2);
	ASSERT_TRUE(addInt.IsValid());
	EXPECT_EQ(box.InvokeMethod<int32_t>(addInt, int32_t(40), int32_t(2)), 42);
	const Tessel::MethodInfo area = Local("TesselTests.Shape").GetMethod("Area", 0);
	ASSERT_TRUE(area.IsValid());
	EXPECT_FLOAT_EQ(box.InvokeMethod<float>(area), 6.0f) << "Box overrides Shape.Area";
	EXPECT_TRUE(Box().GetMethod("Area", 0).IsValid()) << "found on the class itself";
	EXPECT_TRUE(TesselTest::GetRecorder().TakeMessages().empty());

	EXPECT_FALSE(Box().GetMethod("AddInt", 3).IsValid());
	EXPECT_FALSE(Box().GetMethod("NoSuchMethod", 0).IsValid());
	EXPECT_EQ(box.InvokeMethod<int32_t>(Tessel::MethodInfo(), int32_t(1)), 0);
	EXPECT_EQ(box.InvokeMethod<int32_t>(addInt, int32_t(1)), 0);
	EXPECT_EQ(TesselTest::GetRecorder().TakeMessages().size(), 2u);
}

TEST_F(TesselTypes, TypeCacheKeepsRepeatedIdsAndClears)
{
	Tessel::TypeCache& cache = Tessel::TypeCache::Get();
	const int32_t id = Box().GetTypeId();
	Tessel::Type* older = cache.GetTypeByID(id);
	Tessel::Type* newer = cache.CacheType(Tessel::Type(id));
	EXPECT_NE(older, newer);
	EXPECT_EQ(cache.GetTypeByID(id), newer);
	EXPECT_EQ(cache.GetTypeByName("TesselTests.Box"), newer);
	EXPECT_EQ(older->GetTypeId(), id); // the first stays stored

	cache.Clear();
	EXPECT_EQ(cache.GetTypeByName("TesselTests.Box"), nullptr);
	EXPECT_EQ(cache.GetTypeByID(id), nullptr);
	Tessel::Type& fromReflection = Tessel::ReflectionType { id };
	EXPECT_EQ(fromReflection.GetTypeId(), id);
	EXPECT_EQ(cache.GetTypeByName("TesselTests.Box"), &fromReflection);
}
