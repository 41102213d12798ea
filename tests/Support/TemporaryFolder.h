#pragma once

#include <gtest/gtest.h>

#include <filesystem>

namespace Vorna::TestSupport {

// Fixture base: a fresh, empty folder for each test under the test process's private temporary
// directory, removed again after the test.
class TemporaryFolderTest : public ::testing::Test
{
protected:
	std::filesystem::path m_Root;

	void SetUp() override
	{
		const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
		m_Root = std::filesystem::temp_directory_path() / (std::string(test->test_suite_name()) + "." + test->name());
		std::filesystem::remove_all(m_Root);
		std::filesystem::create_directories(m_Root);
	}

	void TearDown() override
	{
		std::error_code error;
		std::filesystem::remove_all(m_Root, error);
	}
};

} // namespace Vorna::TestSupport
