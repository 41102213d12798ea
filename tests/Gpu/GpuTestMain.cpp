// Entry of the GPU tests: as the engine's test entry, plus the validation gate. Every error the
// validation layer reports while a test runs fails that test, with the report as the message.

#include "Vorna/Platform/Vulkan/VulkanValidationGate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

class ValidationGateListener : public ::testing::EmptyTestEventListener
{
	void OnTestStart(const ::testing::TestInfo&) override
	{
		Vorna::VulkanValidationGate::SetErrorHook([](const std::string& message) { ADD_FAILURE() << "Vulkan validation error: " << message; });
	}
	void OnTestEnd(const ::testing::TestInfo&) override { Vorna::VulkanValidationGate::SetErrorHook({}); }
};

} // namespace

int main(int argc, char** argv)
{
	::testing::InitGoogleTest(&argc, argv);
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	::testing::UnitTest::GetInstance()->listeners().Append(new ValidationGateListener);

	const bool ownsFolder = std::getenv("VORNA_TEST_TMPDIR") == nullptr;
	if (ownsFolder)
	{
		const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vorna-gpu-tests-" + std::to_string(getuid())) / std::to_string(getpid());
		std::filesystem::create_directories(folder);
		setenv("VORNA_TEST_TMPDIR", folder.c_str(), 1);
		setenv("TMPDIR", folder.c_str(), 1);
	}

	const int result = RUN_ALL_TESTS();
	if (ownsFolder && result == 0)
	{
		std::error_code error;
		std::filesystem::remove_all(std::getenv("VORNA_TEST_TMPDIR"), error);
	}
	return result;
}
