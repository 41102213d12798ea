#include "Vorna/Core/Log.h"
#include "Vorna/Physics/Mujoco/MujocoErrorGuard.h"

#include "Support/LogFiles.h"

#include <mujoco/mujoco.h>

#include <gtest/gtest.h>

namespace Vorna {

namespace {

class MujocoErrorGuardTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Log::Init();
		MujocoErrorGuard::Install();
	}

	void TearDown() override { Log::Shutdown(); }
};

} // namespace

TEST_F(MujocoErrorGuardTest, WarningsAreLoggedAndMujocoGoesOn)
{
	mju_warning("contact buffer nearly full: %d", 3);

	EXPECT_NE(TestSupport::ReadLogFile("VORNA.log").find("[warning] VORNA: [Mujoco] MuJoCo warning: contact buffer nearly full: 3"), std::string::npos);
}

// MuJoCo's error handler must not return: the process ends with its own status, and the reason
// reaches the log file before it does.
TEST_F(MujocoErrorGuardTest, AnErrorEndsTheProcessAfterFlushingTheLog)
{
	EXPECT_EXIT(mju_error("model has %d bodies", -1), ::testing::ExitedWithCode(MujocoErrorGuard::ExitStatus),
	            "MuJoCo error, ending the program: model has -1 bodies");

	// The child wrote the log folder this process shares with it.
	EXPECT_NE(TestSupport::ReadLogFile("VORNA.log").find("[Mujoco] MuJoCo error, ending the program: model has -1 bodies"), std::string::npos);
}

} // namespace Vorna
