#include "Vorna/Platform/Vulkan/DefaultMessageCallback.h"

#include "Vorna/Core/Log.h"

#include "Support/LogFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Vorna {

TEST(DefaultMessageCallbackTest, SeveritiesMapOneLevelUpAndUnknownOnesAreDropped)
{
	Log::Init();
	DefaultMessageCallback& callback = DefaultMessageCallback::GetInstance();
	callback.message(RHI::MessageSeverity::Error, "device lost in test");
	callback.message(RHI::MessageSeverity::Warning, "a warning in test");
	callback.message(RHI::MessageSeverity::Fatal, "fatal but only logged");
	callback.message(RHI::MessageSeverity(7), "never shown");
	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	EXPECT_THAT(log, ::testing::HasSubstr("[error] VORNA: device lost in test"));
	EXPECT_THAT(log, ::testing::HasSubstr("[warning] VORNA: a warning in test"));
	EXPECT_THAT(log, ::testing::HasSubstr("[critical] VORNA: fatal but only logged"));
	EXPECT_THAT(log, ::testing::Not(::testing::HasSubstr("never shown")));
	Log::Shutdown();
}

} // namespace Vorna
