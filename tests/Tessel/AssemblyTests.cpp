#include "Tessel/Assembly.h"
#include "Tessel/ManagedFunctions.h"
#include "Tessel/HostInstance.h"
#include "Tessel/TesselTestFixture.h"
#include "Tessel/TypeCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using TesselTest::LoadedTestAssembly;

namespace {

std::vector<std::string> FullNames(const std::vector<Tessel::Type*>& types)
{
	std::vector<std::string> names;
	for (Tessel::Type* type : types)
	{
		Tessel::String name = type->GetFullName();
		names.emplace_back(name);
		Tessel::String::Free(name);
	}
	return names;
}

int32_t AddNative(int32_t a, int32_t b)
{
	return a + b;
}

int32_t CallAddThrough(Tessel::Type& bridge, int32_t a, int32_t b)
{
	return bridge.InvokeStaticMethod<int32_t>("AddThrough", a, b);
}

} // namespace

TEST(TesselAssembly, LoadListsTheAssemblysTypesInOrder)
{
	LoadedTestAssembly loaded;
	const Tessel::ManagedAssembly& assembly = *loaded.Assembly;
	ASSERT_EQ(assembly.m_LoadStatus, 0);
	EXPECT_EQ(assembly.m_Name, "TesselTestAssembly");
	EXPECT_EQ(assembly.m_OwnerContextId, loaded.Context.GetContextId());

	const std::vector<std::string> names = FullNames(assembly.GetTypes());
	// Declaration order of the C# file, nested types included.
	const std::vector<std::string> expected = { "TesselTests.LabelAttribute", "TesselTests.IShape", "TesselTests.INamed", "TesselTests.Shape",
		"TesselTests.Vector3", "TesselTests.Box", "TesselTests.Box+Lid", "TesselTests.Shelf", "TesselTests.Bridge" };
	EXPECT_EQ(names, expected);
	ASSERT_EQ(assembly.GetLocalTypes().size(), expected.size());
	EXPECT_EQ(assembly.GetLocalType("TesselTests.Box").GetTypeId(), assembly.GetType("TesselTests.Box").GetTypeId());
	EXPECT_EQ(&assembly.GetLocalType(assembly.GetTypes()[5]->GetTypeId()), &assembly.GetLocalType("TesselTests.Box"));
}

TEST(TesselAssembly, LookupsMissAsTheNullType)
{
	LoadedTestAssembly loaded;
	EXPECT_EQ(loaded.Assembly->GetLocalType("TesselTests.Nope").GetTypeId(), -1);
	EXPECT_EQ(loaded.Assembly->GetLocalType(987654).GetTypeId(), -1);
	EXPECT_EQ(loaded.Assembly->GetType("TesselTests.Nope").GetTypeId(), -1);

	// A type cached from elsewhere is found by GetType (process-wide) but not as a local type.
	Tessel::ReflectionType objectType { loaded.Assembly->GetLocalType("TesselTests.Shape").GetBaseType().GetTypeId() };
	Tessel::Type& object = objectType;
	Tessel::String name = object.GetFullName();
	EXPECT_EQ(std::string(name), "System.Object");
	Tessel::String::Free(name);
	EXPECT_EQ(loaded.Assembly->GetType("System.Object").GetTypeId(), object.GetTypeId());
	EXPECT_EQ(loaded.Assembly->GetLocalType("System.Object").GetTypeId(), -1);
}

TEST(TesselAssembly, FailedLoadsReportAStatusAndNoTypes)
{
	TesselTest::Host();
	Tessel::AssemblyLoadContext context = TesselTest::Host().CreateAssemblyLoadContext("Failures");
	const std::string notAnAssembly = testing::TempDir() + "/tessel-not-an-assembly.dll";
	std::ofstream(notAnAssembly) << "MZ but nothing else";

	for (const std::string& path : { std::string("/nonexistent/Missing.dll"), notAnAssembly, std::string() })
	{
		const Tessel::ManagedAssembly& assembly = context.LoadAssembly(path);
		EXPECT_NE(assembly.m_LoadStatus, 0) << path;
		EXPECT_TRUE(assembly.m_Name.empty());
		EXPECT_TRUE(assembly.GetTypes().empty());
	}
	const std::byte garbage[4] = {};
	EXPECT_NE(context.LoadAssemblyFromMemory(garbage, sizeof(garbage)).m_LoadStatus, 0);
	TesselTest::Host().UnloadAssemblyLoadContext(context);
	EXPECT_EQ(context.GetContextId(), -1);
	EXPECT_EQ(context.GetLoadedAssemblies().GetElementCount(), 0u);
}

TEST(TesselAssembly, LoadFromMemoryCachesTypesWithoutLocalCopies)
{
	TesselTest::Host();
	std::ifstream file(TesselTest::TestAssemblyPath(), std::ios::binary);
	const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	Tessel::AssemblyLoadContext context = TesselTest::Host().CreateAssemblyLoadContext("Memory");
	const Tessel::ManagedAssembly& assembly = context.LoadAssemblyFromMemory(reinterpret_cast<const std::byte*>(bytes.data()), static_cast<int64_t>(bytes.size()));
	ASSERT_EQ(assembly.m_LoadStatus, 0);
	EXPECT_EQ(assembly.m_Name, "TesselTestAssembly");
	EXPECT_EQ(assembly.m_OwnerContextId, 0);
	EXPECT_EQ(assembly.GetTypes().size(), 9u);
	EXPECT_TRUE(assembly.GetLocalTypes().empty());
	EXPECT_NE(assembly.GetType("TesselTests.Box").GetTypeId(), -1);
	TesselTest::Host().UnloadAssemblyLoadContext(context);
	Tessel::TypeCache::Get().Clear();
}

// The second text of a context is the folder its assemblies resolve their references from.
TEST(TesselAssembly, ContextBaseDirectoryIsTheDomainsBase)
{
	Tessel::HostInstance& host = TesselTest::Host();
	const std::string folder = testing::TempDir();
	Tessel::AssemblyLoadContext context = host.CreateAssemblyLoadContext("Scripts", folder);
	Tessel::ManagedAssembly& assembly = context.LoadAssembly(TesselTest::TestAssemblyPath());
	ASSERT_EQ(assembly.m_LoadStatus, 0);
	Tessel::String base = assembly.GetType("TesselTests.Bridge").InvokeStaticMethod<Tessel::String>("BaseDirectory");
	const std::string baseText = base;
	Tessel::String::Free(base);
	EXPECT_EQ(baseText.rfind(folder.substr(0, folder.find_last_not_of('/') + 1), 0), 0u) << baseText;
	host.UnloadAssemblyLoadContext(context);
	Tessel::TypeCache::Get().Clear();
}

TEST(TesselAssemblyDeathTest, NullInternalCallIsFatal)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	Tessel::ManagedAssembly assembly;
	EXPECT_DEATH(assembly.AddInternalCall("Vorna.InternalCalls", "Log_LogMessage", nullptr), "Expression: InFunctionPtr != nullptr");
}

// Unloading and re-creating the context keeps calls bound, and the old context's type ids no
// longer name a class once it is gone.
TEST(TesselAssembly, InternalCallsStayBoundAcrossContextReloads)
{
	Tessel::HostInstance& host = TesselTest::Host();
	std::vector<int32_t> oldIds;
	for (int round = 0; round < 4; ++round)
	{
		SCOPED_TRACE(round);
		Tessel::AssemblyLoadContext context = host.CreateAssemblyLoadContext("Reload");
		Tessel::ManagedAssembly& assembly = context.LoadAssembly(TesselTest::TestAssemblyPath());
		ASSERT_EQ(assembly.m_LoadStatus, 0);
		if (round == 0)
		{
			assembly.AddInternalCall("TesselTests.Bridge", "Add", reinterpret_cast<void*>(&AddNative));
			assembly.UploadInternalCalls();
		}
		for (int32_t oldId : oldIds)
		{
			Tessel::Type stale(oldId);
			Tessel::String name = stale.GetFullName();
			EXPECT_EQ(name.m_Text, nullptr) << "id " << oldId << " still names " << std::string(name);
			Tessel::String::Free(name);
		}
		Tessel::Type& bridge = assembly.GetType("TesselTests.Bridge");
		EXPECT_EQ(CallAddThrough(bridge, 40, round), 40 + round);
		oldIds.push_back(bridge.GetTypeId());
		host.UnloadAssemblyLoadContext(context);
		Tessel::TypeCache::Get().Clear();
	}
}

// The editor rebuilds a project's assembly in place and reloads it in a fresh context: the reload must
// read the file as it is now, not hand back the image the first load opened from the same path.
TEST(TesselAssembly, AnAssemblyRewrittenAtItsPathReloadsWithItsNewTypes)
{
	Tessel::HostInstance& host = TesselTest::Host();
	const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "TesselRebuiltProject";
	std::filesystem::create_directories(folder);
	const std::filesystem::path project = folder / "Project.dll";
	const std::filesystem::path builds = std::filesystem::path(TesselTest::ManagedDirectory()) / "Rebuilt";

	struct Build
	{
		const char* Version;
		int32_t KeptVersion;
		bool HasAdded;
	};
	for (const Build& build : { Build { "Before", 1, false }, Build { "After", 2, true }, Build { "Before", 1, false } })
	{
		SCOPED_TRACE(build.Version);
		std::filesystem::copy_file(builds / build.Version / "Project.dll", project, std::filesystem::copy_options::overwrite_existing);
		Tessel::AssemblyLoadContext context = host.CreateAssemblyLoadContext("Rebuilt");
		Tessel::ManagedAssembly& assembly = context.LoadAssembly(project.string());
		ASSERT_EQ(assembly.m_LoadStatus, 0);
		EXPECT_EQ(assembly.GetLocalType("Rebuilt.Kept").InvokeStaticMethod<int32_t>("Version"), build.KeptVersion);
		EXPECT_EQ(assembly.GetLocalType("Rebuilt.Added").GetTypeId() != -1, build.HasAdded);
		host.UnloadAssemblyLoadContext(context);
		Tessel::TypeCache::Get().Clear();
	}
	std::filesystem::remove_all(folder);
}

// The upload entry is swapped for a recorder: the records' keys and order are what the managed
// side binds by.
TEST(TesselAssembly, InternalCallKeysAndRepeatedUploads)
{
	static std::vector<std::pair<std::string, void*>> s_Uploaded;
	static int32_t s_UploadContext = -1;
	s_Uploaded.clear();
	const auto real = Tessel::s_ManagedFunctions.SetInternalCallsFptr;
	Tessel::s_ManagedFunctions.SetInternalCallsFptr = [](int32_t contextId, const Tessel::InternalCall* calls, int32_t count) {
		s_UploadContext = contextId;
		for (int32_t index = 0; index < count; ++index)
			s_Uploaded.emplace_back(calls[index].Name, calls[index].NativeFunctionPtr);
	};

	Tessel::ManagedAssembly assembly;
	assembly.m_Name = "Vorna-ScriptCore";
	assembly.m_OwnerContextId = 7;
	auto* add = reinterpret_cast<void*>(&AddNative);
	assembly.AddInternalCall("Vorna.InternalCalls", "Log_LogMessage", add);
	// Many more keys: the first key's characters must stay where the first record points.
	for (int index = 0; index < 100; ++index)
		assembly.AddInternalCall("Vorna.InternalCalls", "Call" + std::to_string(index), add);
	assembly.UploadInternalCalls();
	assembly.AddInternalCall("Vorna.InternalCalls", "Late", add);
	assembly.UploadInternalCalls();
	Tessel::s_ManagedFunctions.SetInternalCallsFptr = real;

	EXPECT_EQ(s_UploadContext, 7);
	ASSERT_EQ(s_Uploaded.size(), 101u + 102u);
	EXPECT_EQ(s_Uploaded[0].first, "Vorna.InternalCalls+Log_LogMessage, Vorna-ScriptCore");
	EXPECT_EQ(s_Uploaded[0].second, add);
	EXPECT_EQ(s_Uploaded[101].first, s_Uploaded[0].first); // the second upload resends the first records
	EXPECT_EQ(s_Uploaded.back().first, "Vorna.InternalCalls+Late, Vorna-ScriptCore");
}

TEST(TesselAssembly, SecondNativeThreadRunsManagedCode)
{
	LoadedTestAssembly loaded;
	Tessel::Type& box = loaded.Assembly->GetType("TesselTests.Box");
	int32_t fromThread = 0;
	std::thread worker([&] { fromThread = box.InvokeStaticMethod<int32_t>("StaticTwice", int32_t(21)); });
	worker.join();
	EXPECT_EQ(fromThread, 42);
	// The thread detached as it ended; the main thread still runs managed code.
	EXPECT_EQ(box.InvokeStaticMethod<int32_t>("StaticTwice", int32_t(4)), 8);
	EXPECT_TRUE(TesselTest::GetRecorder().TakeExceptions().empty());
}
