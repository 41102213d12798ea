#include "Vorna/CrashReporter/ReportDialogModel.h"
#include "Vorna/CrashReporter/ScriptedReportDialog.h"
#include "Vorna/CrashReporter/TerminalReportDialog.h"
#include "Vorna/CrashReporter/ZenityReportDialog.h"
#include "Vorna/Utilities/FileSystem.h"

#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Vorna {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

void WriteFile(const fs::path& path, const std::string& text)
{
	fs::create_directories(path.parent_path());
	std::ofstream(path, std::ios::binary) << text;
}

Attachment Grouped(std::string group, std::string fileName, uint64_t size, bool include)
{
	Attachment attachment;
	attachment.FileName = std::move(fileName);
	attachment.SourcePath = "/nowhere/" + attachment.FileName;
	attachment.Size = size;
	attachment.DisplayGroup = std::move(group);
	attachment.Include = include;
	return attachment;
}

std::vector<std::string> GroupNames(const ReportDialogModel& model)
{
	std::vector<std::string> names;
	for (const ReportDialogGroup& group : model.Groups())
		names.push_back(group.Name);
	return names;
}

// A storage folder (the settings files), a logs folder and a dump database, each empty unless a
// test puts something there; the child's pid is made up and never signalled.
class ReportDialogModelTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		m_Database = std::make_unique<CrashpadDatabase>(m_Root / "storage" / "Crashpad");
	}

	ReportDialogRequest Request(ReportMode mode, std::vector<Attachment> attachments = {})
	{
		ReportDialogRequest request;
		request.Config.StorageDirectory = m_Root / "storage";
		request.Config.ProductName = "PindoEditor";
		request.Config.DisplayName = "Pindo Editor";
		request.Config.ReportCallback = [this](const fs::path& path, std::string_view description, ReportMode reported) {
			m_Callbacks.push_back({ path, std::string(description), reported });
		};
		request.Mode = mode;
		request.ChildPid = 4242;
		request.Attachments = std::move(attachments);
		request.Database = m_Database.get();
		request.KnownPendingCount = m_Database->GetPendingCount();
		request.CaptureCounter = mode == ReportMode::Crash ? 0 : 1;
		request.LogsFolder = m_Root / "logs";
		request.KillChild = [this] { m_Kills++; };
		request.CaptureScreenshot = [](const std::string& path, const std::string& group, const std::string& reason, int64_t) {
			WriteFile(path, "\x89PNG");
			Attachment picture = Grouped(group, fs::path(path).filename().string(), 4, false);
			picture.SourcePath = path;
			picture.Reason = reason;
			picture.RemoveSourceAfterCopy = true;
			return std::optional<Attachment>(picture);
		};
		return request;
	}

	// A finished dump in the database, as the dump writer leaves it.
	fs::path AddDump(const std::string& name, int32_t signal)
	{
		const fs::path path = m_Root / "storage" / "Crashpad" / "pending" / name;
		WriteFile(path, signal > 0 ? "VornaDump 1\nKind: Crash\nSignal: " + std::to_string(signal) + "\nCode: 1\nThread 1 main crashed\nEnd\n"
								   : "VornaDump 1\nKind: Request\nRequestingThread: 7\nThread 7 main\nEnd\n");
		return path;
	}

	struct Callback
	{
		fs::path Path;
		std::string Description;
		ReportMode Mode;
	};
	std::unique_ptr<CrashpadDatabase> m_Database;
	std::vector<Callback> m_Callbacks;
	int m_Kills = 0;
};

TEST_F(ReportDialogModelTest, ReportButtonNeedsADescriptionAndConsent)
{
	struct Case
	{
		const char* Description;
		bool Consent;
		bool Enabled;
	};
	const Case cases[] = { { "", false, false }, { "", true, false }, { "   ", false, false }, { "   ", true, true }, { "It froze", false, false },
		{ "It froze", true, true } };
	for (const Case& c : cases)
	{
		SCOPED_TRACE(std::string("'") + c.Description + "' consent " + (c.Consent ? "yes" : "no"));
		ReportDialogModel model(Request(ReportMode::Manual));
		model.SetDescription(c.Description);
		model.SetConsent(c.Consent);
		EXPECT_EQ(model.CanReport(), c.Enabled);
		EXPECT_EQ(model.Report(), c.Enabled);
		EXPECT_EQ(model.IsFinished(), c.Enabled);
		EXPECT_EQ(m_Callbacks.size(), c.Enabled ? 1u : 0u);
		m_Callbacks.clear();
	}
}

TEST_F(ReportDialogModelTest, TextsAndTheRedHintFollowTheMode)
{
	struct Case
	{
		ReportMode Mode;
		const char* Headline;
		const char* Hint;
		bool Question;
		bool Capture;
	};
	const Case cases[] = {
		{ ReportMode::Crash, "An unexpected error occurred and Pindo Editor had to close.", "Please describe what you were doing at the time.", true, false },
		{ ReportMode::Manual, "Report Problem", "Please describe the problem.", false, true },
		{ ReportMode::Hang, "Pindo Editor stopped responding.", "Please describe what you were doing at the time.", false, true },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Headline);
		ReportDialogModel model(Request(c.Mode));
		EXPECT_EQ(model.Headline(), c.Headline);
		EXPECT_EQ(model.Question().empty(), !c.Question);
		EXPECT_EQ(model.CanAddCapture(), c.Capture);
		EXPECT_EQ(model.Hint(), ""); // no consent yet
		model.SetConsent(true);
		EXPECT_EQ(model.Hint(), c.Hint);
		model.SetDescription("x");
		EXPECT_EQ(model.Hint(), "");
	}
}

TEST_F(ReportDialogModelTest, GroupsSortByteWiseWithViewAndTotals)
{
	ReportDialogModel model(Request(ReportMode::Manual,
		{ Grouped("Screenshot #1", "capture-1.png", 100, false), Grouped("Logs", "VORNA.log", 1000, true), Grouped("Capture #2", "c2.dmp", 1, true),
			Grouped("Crash Capture", "crash.dmp", 1, true), Grouped("Capture #10", "c10.dmp", 1, true), Grouped("Config", "Shot.PNG", 7, true),
			Grouped("Capture #1", "c1.dmp", 1, true), Grouped("Logs", "APP.log", 24, true) }));

	EXPECT_THAT(GroupNames(model), ElementsAre("Capture #1", "Capture #10", "Capture #2", "Config", "Crash Capture", "Logs", "Screenshot #1"));
	const std::vector<ReportDialogGroup> groups = model.Groups();
	EXPECT_EQ(groups[5].TotalSize, 1024u);
	EXPECT_FALSE(groups[5].CanView);  // several members
	EXPECT_FALSE(groups[3].CanView);  // ".PNG": the extension test is case-sensitive
	EXPECT_TRUE(groups[6].CanView);
	EXPECT_TRUE(groups[6].ShowScreenshotHint); // a picture left out
	EXPECT_EQ(model.TotalText(), "Total: 1.01 KB"); // 1 + 1 + 7 + 1 + 1 + 1024

	for (const std::string& name : GroupNames(model))
		model.SetGroupIncluded(name, false);
	EXPECT_EQ(model.TotalText(), "Total: 0.00 bytes");
	EXPECT_FALSE(model.SetGroupIncluded("Nothing", true));
}

TEST_F(ReportDialogModelTest, OutcomeIsManualAfterDismissTheModeAfterCloseOrReport)
{
	for (const ReportMode mode : { ReportMode::Crash, ReportMode::Manual, ReportMode::Hang })
	{
		SCOPED_TRACE(static_cast<int>(mode));
		ReportDialogModel dismissed(Request(mode));
		dismissed.Dismiss();
		EXPECT_EQ(dismissed.GetResult(), ReportMode::Manual);

		ReportDialogModel closed(Request(mode));
		closed.Close();
		EXPECT_TRUE(closed.IsFinished());
		EXPECT_EQ(closed.GetResult(), mode);

		ReportDialogModel reported(Request(mode));
		reported.SetDescription("It broke");
		reported.SetConsent(true);
		ASSERT_TRUE(reported.Report());
		EXPECT_EQ(reported.GetResult(), mode);
		ASSERT_EQ(m_Callbacks.size(), 1u);
		EXPECT_EQ(m_Callbacks[0].Path, reported.GetReportPath());
		EXPECT_EQ(m_Callbacks[0].Description, "It broke");
		EXPECT_EQ(m_Callbacks[0].Mode, mode);
		EXPECT_TRUE(fs::exists(reported.GetReportPath()));
		m_Callbacks.clear();
	}
}

// A CrashReports folder that cannot be made leaves no report to hand on, but the dialog still ends
// with its mode (the failure goes to the supervisor's standard error).
TEST_F(ReportDialogModelTest, AReportThatCannotBeWrittenStillFinishes)
{
	WriteFile(m_Root / "blocked", "a file where the storage folder should be");
	ReportDialogRequest request = Request(ReportMode::Hang);
	request.Config.StorageDirectory = m_Root / "blocked";
	ReportDialogModel model(std::move(request));
	model.SetDescription("It hung");
	model.SetConsent(true);

	EXPECT_TRUE(model.Report());

	EXPECT_TRUE(model.IsFinished());
	EXPECT_EQ(model.GetResult(), ReportMode::Hang);
	EXPECT_FALSE(fs::exists(model.GetReportPath()));
	EXPECT_TRUE(m_Callbacks.empty());
}

TEST_F(ReportDialogModelTest, AnotherCaptureTakesTheNextNumber)
{
	ReportDialogRequest request = Request(ReportMode::Manual);
	request.RequestDump = [this] { AddDump("00000000000000000500-1-0000.dmp", 0); };
	ReportDialogModel model(std::move(request));

	model.AddAnotherCapture();

	EXPECT_THAT(GroupNames(model), ElementsAre("Capture #2", "Screenshot #2"));
	const std::vector<ReportDialogGroup> groups = model.Groups();
	EXPECT_TRUE(groups[0].Included);
	EXPECT_FALSE(groups[1].Included);
	EXPECT_TRUE(groups[1].CanView);
	ASSERT_EQ(model.GetCaptures().size(), 1u);
	EXPECT_TRUE(model.GetCaptures()[0].Name.starts_with("capture-2-"));
	EXPECT_EQ(model.GetCaptures()[0].Reason, "Manual");

	ReportDialogRequest gone = Request(ReportMode::Manual);
	gone.ChildPid = 0;
	ReportDialogModel withoutChild(std::move(gone));
	withoutChild.AddAnotherCapture();
	EXPECT_TRUE(withoutChild.GetAttachments().empty());
	EXPECT_TRUE(withoutChild.GetCaptures().empty());
}

// A crash the program announced: the dialog waits for the dump, polling every 250 ms, then takes
// the newest dump with the signal it records, and asks the supervisor (never a pid) to end the child.
TEST_F(ReportDialogModelTest, GeneratingCrashReportUntilTheDatabaseCountRises)
{
	AddDump("00000000000000000100-1-0000.dmp", 6); // an older crash, already known
	ReportDialogRequest request = Request(ReportMode::Crash);
	request.Captures = { MakeCapture("crash", "Crash") };
	ReportDialogModel model(std::move(request));
	const auto start = ReportDialogModel::Clock::now();

	model.Poll(start);
	EXPECT_TRUE(model.IsWaitingForDump());
	const fs::path dump = AddDump("00000000000000000200-1-0000.dmp", 11);
	model.Poll(start + std::chrono::milliseconds(249));
	EXPECT_TRUE(model.IsWaitingForDump()); // too soon to look again
	EXPECT_EQ(m_Kills, 0);
	model.Poll(start + std::chrono::milliseconds(250));

	EXPECT_FALSE(model.IsWaitingForDump());
	EXPECT_EQ(model.GetDumpPath(), dump.string());
	EXPECT_EQ(model.GetSignal(), 11);
	EXPECT_EQ(m_Kills, 1);
	EXPECT_THAT(GroupNames(model), ElementsAre("Crash Capture"));
	EXPECT_EQ(model.GetCaptures().size(), 1u); // the supervisor's crash capture, not a second one
	EXPECT_EQ(model.GetAttachments()[0].FileName, model.GetCaptures()[0].Name + ".dmp");

	model.SetDescription("I pressed play");
	model.SetConsent(true);
	ASSERT_TRUE(model.Report());
	EXPECT_TRUE(model.GetReportPath().filename().string().starts_with("Crash-PindoEditor-"));
}

TEST_F(ReportDialogModelTest, ACrashReportedAfterDeathDoesNotWait)
{
	ReportDialogRequest request = Request(ReportMode::Crash);
	request.Signal = 9;
	ReportDialogModel model(std::move(request));
	EXPECT_FALSE(model.IsWaitingForDump());
	EXPECT_TRUE(model.GetDumpPath().empty());
	EXPECT_EQ(model.GetSignal(), 9);
}

// Only the user's own regular files are offered, never through a link; settings start unticked.
TEST_F(ReportDialogModelTest, LogsAndSettingsAreOfferedAsOwnRegularFiles)
{
	WriteFile(m_Root / "logs" / "VORNA.log", "log");
	WriteFile(m_Root / "storage" / "EditorApplicationSettings.yaml", "ApiKey: x\n");
	WriteFile(m_Root / "elsewhere" / "shadow", "not yours");
	fs::create_symlink(m_Root / "elsewhere" / "shadow", m_Root / "logs" / "shadow.log");
	fs::create_symlink(m_Root / "elsewhere" / "shadow", m_Root / "storage" / "Linked.yaml");
	fs::create_directories(m_Root / "storage" / "CrashReports");

	ReportDialogModel model(Request(ReportMode::Manual));

	std::vector<std::string> offered;
	for (const Attachment& attachment : model.GetAttachments())
	{
		offered.push_back(attachment.Subfolder + "/" + attachment.FileName + (attachment.Include ? " ticked" : " unticked"));
		EXPECT_TRUE(attachment.RedactSecrets);
	}
	EXPECT_THAT(offered, ElementsAre("Logs/VORNA.log ticked", "Config/EditorApplicationSettings.yaml unticked"));
}

TEST_F(ReportDialogModelTest, DescriptionKeepsAtMost4095BytesWholeCharacters)
{
	ReportDialogModel model(Request(ReportMode::Manual));
	model.SetDescription(std::string(4094, 'a') + "\xC3\xA9" + "tail"); // "é" straddles the limit
	EXPECT_EQ(model.GetDescription(), std::string(4094, 'a'));
	model.SetDescription(std::string(5000, 'b'));
	EXPECT_EQ(model.GetDescription().size(), 4095u);
}

TEST_F(ReportDialogModelTest, ScriptedAnswersTickGroupsDescribeAndReport)
{
	WriteFile(m_Root / "storage" / "Settings.yaml", "Token: abc\n");
	WriteFile(m_Root / "script", "# a user who sends everything\ninclude Config\ndescription line one\\nline two\nconsent yes\nanswer report\nfly away\n");
	ReportDialogModel model(Request(ReportMode::Manual));
	ScriptedReportDialog script(m_Root / "script");

	ASSERT_TRUE(script.Run(model));

	EXPECT_EQ(model.GetResult(), ReportMode::Manual);
	EXPECT_EQ(model.GetDescription(), "line one\nline two");
	ASSERT_EQ(m_Callbacks.size(), 1u);
	const FileSystem::CommandResult listing = FileSystem::RunCommandCapture({ "unzip", "-p", model.GetReportPath().string(), "*/Config/Settings.yaml" });
	EXPECT_EQ(listing.Output, "Token: <redacted>\n");

	ScriptedReportDialog missing(m_Root / "no-script");
	ReportDialogModel untouched(Request(ReportMode::Manual));
	EXPECT_FALSE(missing.Run(untouched));
	EXPECT_FALSE(untouched.IsFinished());
}

TEST_F(ReportDialogModelTest, TerminalFormTakesOneCommandALine)
{
	WriteFile(m_Root / "logs" / "VORNA.log", "log");
	struct Case
	{
		const char* Input;
		bool Finished;
		ReportMode Result;
		bool Reported;
	};
	const Case cases[] = {
		{ "r\nd\nIt froze\nwhile saving\n\nc\n1\nr\n", true, ReportMode::Hang, true }, // the first r is refused
		{ "x\n", true, ReportMode::Manual, false },
		{ "c\n", true, ReportMode::Hang, false }, // the input ends: closed like the window
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Input);
		ReportDialogModel model(Request(ReportMode::Hang));
		std::istringstream in(c.Input);
		std::ostringstream out;
		TerminalReportDialog form(in, out);

		ASSERT_TRUE(form.Run(model));

		EXPECT_EQ(model.IsFinished(), c.Finished);
		EXPECT_EQ(model.GetResult(), c.Result);
		EXPECT_EQ(!model.GetReportPath().empty(), c.Reported);
		EXPECT_THAT(out.str(), HasSubstr("Pindo Editor stopped responding."));
		EXPECT_THAT(out.str(), HasSubstr("1. [x] Logs  (3.00 bytes)"));
		if (c.Reported)
		{
			EXPECT_EQ(model.GetDescription(), "It froze\nwhile saving");
			EXPECT_THAT(out.str(), HasSubstr("1. [ ] Logs"));
			EXPECT_THAT(out.str(), HasSubstr("Report written: " + model.GetReportPath().string()));
		}
	}
}


// zenity is replaced by a recording fake on PATH: each call appends its arguments (each ended by
// 0x1E, the call by 0x1D) to a log and answers with the next exit status and output of its answer files.
class ZenityReportDialogTest : public ReportDialogModelTest
{
protected:
	void SetUp() override
	{
		ReportDialogModelTest::SetUp();
		const fs::path bin = m_Root / "bin";
		WriteFile(bin / "zenity", "#!/bin/sh\n"
								  "dir=$(dirname \"$0\")\n"
								  "for a in \"$@\"; do printf '%s\\036' \"$a\" >> \"$dir/calls\"; done; printf '\\035' >> \"$dir/calls\"\n"
								  "n=$(cat \"$dir/count\" 2>/dev/null || echo 0); n=$((n + 1)); echo $n > \"$dir/count\"\n"
								  "cat \"$dir/out$n\" 2>/dev/null; exit $(cat \"$dir/exit$n\")\n");
		fs::permissions(bin / "zenity", fs::perms::owner_all);
		m_OldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
		setenv("PATH", (bin.string() + ":" + m_OldPath).c_str(), 1);
	}
	void TearDown() override
	{
		setenv("PATH", m_OldPath.c_str(), 1);
		ReportDialogModelTest::TearDown();
	}

	void Answer(int call, int exitCode, const std::string& output = {})
	{
		WriteFile(m_Root / "bin" / ("exit" + std::to_string(call)), std::to_string(exitCode));
		WriteFile(m_Root / "bin" / ("out" + std::to_string(call)), output);
	}

	// The arguments of each call.
	std::vector<std::vector<std::string>> Calls() const
	{
		std::vector<std::vector<std::string>> calls;
		std::istringstream log(TestSupport::ReadTextFile(m_Root / "bin" / "calls"));
		for (std::string call; std::getline(log, call, '\x1d');)
		{
			calls.emplace_back();
			std::istringstream arguments(call);
			for (std::string argument; std::getline(arguments, argument, '\x1e');)
				calls.back().push_back(argument);
		}
		return calls;
	}

	std::string m_OldPath;
};

TEST_F(ZenityReportDialogTest, ChecklistThenDescriptionWithConsentMakesTheReport)
{
	WriteFile(m_Root / "logs" / "VORNA.log", "log");
	Answer(1, 1, "Add Another Capture\n");             // the extra button
	Answer(2, 0, "Capture #2\x1fScreenshot #2\n");     // Logs cleared, the new picture ticked
	Answer(3, 0, "");                                  // consent, but no description
	Answer(4, 0, "");                                  // the warning
	Answer(5, 0, "It froze\nwhile saving\n");
	ReportDialogModel model(Request(ReportMode::Hang));

	ASSERT_TRUE(ZenityReportDialog().Run(model));

	EXPECT_EQ(model.GetResult(), ReportMode::Hang);
	EXPECT_EQ(model.GetDescription(), "It froze\nwhile saving");
	ASSERT_EQ(m_Callbacks.size(), 1u);
	const std::vector<ReportDialogGroup> groups = model.Groups();
	ASSERT_THAT(GroupNames(model), ElementsAre("Logs", "Screenshot #2"));
	EXPECT_FALSE(groups[0].Included);
	EXPECT_TRUE(groups[1].Included);

	const std::vector<std::vector<std::string>> calls = Calls();
	ASSERT_EQ(calls.size(), 5u);
	EXPECT_THAT(calls[0], ::testing::IsSupersetOf({ std::string("--checklist"), std::string("--extra-button=Add Another Capture"),
							  std::string("--cancel-label=Dismiss"), std::string("TRUE"), std::string("Logs"), std::string("3.00 bytes") }));
	EXPECT_THAT(calls[1], ::testing::IsSupersetOf({ std::string("FALSE"), std::string("Screenshot #2") }));
	EXPECT_THAT(calls[2], ::testing::IsSupersetOf({ std::string("--text-info"), std::string("--editable"),
							  std::string("--checkbox=") + ReportDialogModel::ConsentText, std::string("--ok-label=Open GitHub Issue") }));
	EXPECT_THAT(calls[3], ::testing::Contains(std::string("--text=Please describe what you were doing at the time.")));
}

// Cancel dismisses; zenity that cannot open a window leaves the dialog to the next front end, and
// one that fails half-way dismisses (never the mode, which would end a hanging editor).
TEST_F(ZenityReportDialogTest, DismissOrNoWindowAtAll)
{
	struct Case
	{
		std::vector<std::pair<int, std::string>> Answers; // exit status and output per call
		bool Shown;
	};
	const Case cases[] = {
		{ { { 1, "" } }, true },
		{ { { 127, "" } }, false },
		{ { { 255, "" } }, false },
		{ { { 1, "Add Another Capture\n" }, { 255, "" } }, true },
		{ { { 0, "Capture #1\n" }, { 255, "" } }, true },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(::testing::PrintToString(c.Answers));
		fs::remove(m_Root / "bin" / "count");
		for (size_t i = 0; i < c.Answers.size(); i++)
			Answer(static_cast<int>(i) + 1, c.Answers[i].first, c.Answers[i].second);
		ReportDialogModel model(Request(ReportMode::Hang, { Grouped("Capture #1", "capture-1.dmp", 1, true) }));
		EXPECT_EQ(ZenityReportDialog().Run(model), c.Shown);
		EXPECT_EQ(model.IsFinished(), c.Shown);
		EXPECT_EQ(model.GetResult(), c.Shown ? ReportMode::Manual : ReportMode::Hang);
		EXPECT_TRUE(model.GetReportPath().empty());
	}
}

} // namespace
} // namespace Vorna
