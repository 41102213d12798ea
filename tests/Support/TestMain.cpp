// Test entry: gives every test process a private temporary folder (so parallel tests never share
// a Logs folder), runs death tests in re-executed children, since the core starts threads, and
// routes MuJoCo's messages as the editor does.

#include "Vorna/Editor/EditorApplicationSettings.h"
#include "Vorna/Physics/Mujoco/MujocoErrorGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

int main(int argc, char** argv)
{
	::testing::InitGoogleTest(&argc, argv);
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	// MuJoCo's errors end a test program as they end the editor: logged, with their own status.
	Vorna::MujocoErrorGuard::Install();
	// Tests never touch the desktop keyring of whoever runs them.
	Vorna::EditorApplicationSettingsSerializer::ForceFileKeyStore(true);

	// Death-test children inherit the parent's folder, so the parent can read what they logged.
	const bool ownsFolder = std::getenv("VORNA_TEST_TMPDIR") == nullptr;
	if (ownsFolder)
	{
		const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vorna-tests-" + std::to_string(getuid())) / std::to_string(getpid());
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
