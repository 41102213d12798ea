#include "Script/Managed/ScriptGlueFixture.h"

#include "Vorna/Script/ScriptHostStart.h"

#include "Tessel/HostInstance.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Vorna {
namespace {

TEST(ScriptHostStart, FailedStartThrowsThenAGoodOneRuns)
{
	const std::filesystem::path root = std::filesystem::temp_directory_path(); // no private Mono here
	try
	{
		StartScriptHost(root, root / "no-managed-folder");
		FAIL() << "a start without Tessel.Managed.dll must throw";
	}
	catch (const std::runtime_error& error)
	{
		EXPECT_STREQ(error.what(), "C# scripting engine failed to initialize");
	}
	std::unique_ptr<Tessel::HostInstance> host = StartScriptHost(root, ScriptGlueTest::TesselManagedDirectory());
	ASSERT_NE(host, nullptr);
	host->Shutdown();
}

} // namespace
} // namespace Vorna
