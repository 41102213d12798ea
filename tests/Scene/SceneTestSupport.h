#pragma once

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Scene.h"

#include "Support/TestFiles.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <string>

namespace Vorna::TestSupport {

// A fresh scene per test, with logging started so warnings can be read back.
class SceneFixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Log::Init();
		m_Scene = Ref<Scene>::Create("Test");
	}

	void TearDown() override
	{
		m_Scene = nullptr;
		Log::Shutdown();
	}

	Scene& GetScene() { return *m_Scene; }

	// Everything the core logger wrote so far.
	static std::string ReadCoreLog()
	{
		Log::GetCoreLogger()->flush();
		return ReadTextFile(Log::GetLogsDirectory() / "VORNA.log");
	}

	static size_t CountOccurrences(const std::string& text, const std::string& needle)
	{
		size_t count = 0;
		for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
			++count;
		return count;
	}

	Ref<Scene> m_Scene;
};

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f)
{
	for (int axis = 0; axis < 3; ++axis)
		EXPECT_NEAR(actual[axis], expected[axis], tolerance) << "axis " << axis;
}

} // namespace Vorna::TestSupport
