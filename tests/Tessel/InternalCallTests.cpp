#include "Tessel/Array.h"
#include "Tessel/Memory.h"
#include "Tessel/String.h"
#include "Tessel/TesselTestFixture.h"

#include <gtest/gtest.h>

#include <string>

using TesselTest::LoadedTestAssembly;

namespace {

// Text passed in stays managed; the returned String becomes managed and is freed there.
Tessel::String Echo(Tessel::String text)
{
	return Tessel::String::New("echo: " + std::string(text));
}

// Reads the managed block and hands back a new one from AllocHGlobal, which managed code frees.
Tessel::Array<int32_t> Reverse(Tessel::Array<int32_t> values)
{
	Tessel::Array<int32_t> result;
	result.m_Length = values.m_Length;
	result.m_Elements = static_cast<int32_t*>(Tessel::Memory::AllocHGlobal(sizeof(int32_t) * std::max(values.m_Length, 1)));
	for (int32_t index = 0; index < values.m_Length; ++index)
		result.m_Elements[index] = values.m_Elements[values.m_Length - 1 - index];
	return result;
}

} // namespace

TEST(TesselInternalCalls, StringsAndArraysPassByValueBothWays)
{
	LoadedTestAssembly loaded;
	Tessel::ManagedAssembly& assembly = *loaded.Assembly;
	assembly.AddInternalCall("TesselTests.Bridge", "Echo", reinterpret_cast<void*>(&Echo));
	assembly.AddInternalCall("TesselTests.Bridge", "Reverse", reinterpret_cast<void*>(&Reverse));
	assembly.UploadInternalCalls();
	Tessel::Type& bridge = assembly.GetType("TesselTests.Bridge");

	const struct
	{
		const char* In;
		const char* Out;
	} texts[] = { { "box", "echo: box" }, { "", "echo: " }, { "grüße", "echo: grüße" } };
	for (const auto& text : texts)
	{
		Tessel::String argument = Tessel::String::New(text.In);
		Tessel::String result = bridge.InvokeStaticMethod<Tessel::String>("EchoText", argument);
		EXPECT_EQ(std::string(result), text.Out);
		Tessel::String::Free(result);
		Tessel::String::Free(argument);
	}

	// [1..n] reversed, weighted by position: sum of (n+1-i)*i for i in 1..n.
	for (int32_t count : { 0, 1, 5 })
	{
		int32_t expected = 0;
		for (int32_t i = 1; i <= count; ++i)
			expected += (count + 1 - i) * i;
		EXPECT_EQ(bridge.InvokeStaticMethod<int32_t>("SumReversed", count), expected) << count;
	}
	EXPECT_TRUE(TesselTest::GetRecorder().TakeExceptions().empty());
}
