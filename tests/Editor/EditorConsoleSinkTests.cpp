#include "Vorna/Core/Log.h"
#include "Vorna/Core/Log/EditorConsoleSink.h"
#include "Vorna/Editor/EditorLog.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

namespace Vorna {

TEST(MakeShortMessageTest, OneLineForms)
{
	const std::string longWithSpace = std::string(120, 'a') + " " + std::string(29, 'b');
	const std::string longWithoutSpace = std::string(150, 'c');
	const std::pair<std::string, std::string> cases[] = {
		{ "done\n", "done" },
		{ "\r\n\n", "" },
		{ "a\r\nb\nc\rd", "a\xE2\x86\xB5" "b\xE2\x86\xB5" "c\xE2\x86\xB5" "d" },
		{ longWithSpace, std::string(120, 'a') + "..." },
		{ longWithoutSpace, longWithoutSpace },
	};
	for (const auto& [text, expected] : cases)
		EXPECT_EQ(MakeShortMessage(text), expected) << text;
}

TEST(EditorConsoleSinkTest, EditorLoggersReachTheConsoleWithTypeAndLevel)
{
	Log::Init();
	std::vector<ConsoleMessage> seen;
	const auto listener = EditorLog::Get().AddListener([&seen](const ConsoleMessage& message) { seen.push_back(message); });

	Log::GetEditorAppLogger()->warn("[EditorLayer] opened {}", "scene");
	Log::GetEditorHubLogger()->error("sign-in failed");
	Log::GetEditorCoreLogger()->trace("line one\nline two");
	EditorLog::Get().RemoveListener(listener);
	Log::Shutdown();

	ASSERT_EQ(seen.size(), 3u);
	EXPECT_EQ(seen[0].Type, EditorLogType::App);
	EXPECT_EQ(seen[0].Flags, ConsoleMessageFlags::Warning);
	EXPECT_NE(seen[0].LongMessage.find("[EditorLayer] opened scene"), std::string::npos);
	EXPECT_EQ(seen[1].Type, EditorLogType::Core);
	EXPECT_EQ(seen[1].Flags, ConsoleMessageFlags::Error);
	EXPECT_NE(seen[1].LongMessage.find("HUB: sign-in failed"), std::string::npos);
	EXPECT_EQ(seen[2].Flags, ConsoleMessageFlags::Info);
	EXPECT_NE(seen[2].ShortMessage.find("line one\xE2\x86\xB5line two"), std::string::npos);
	EXPECT_LT(seen[0].Sequence, seen[1].Sequence);
	EXPECT_GT(seen[0].Time, 1700000000);
	EXPECT_FALSE(EditorLog::Get().GetBackingFilePath().empty());
}

} // namespace Vorna
