#include "Vorna/Editor/ProblemReport.h"

#include "Vorna/Editor/Docs.h"
#include "Vorna/Editor/EditorApplicationSettings.h"
#include "Vorna/Utilities/UrlBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace Vorna {

namespace {

const std::string Down = "\u25BC";
const std::string Up = "\u25B2";

std::string Repeat(const std::string& text, int times)
{
	std::string repeated;
	for (int i = 0; i < times; ++i)
		repeated += text;
	return repeated;
}

// The query's parameter names, in order.
std::vector<std::string> ParameterNames(const std::string& url)
{
	std::vector<std::string> names;
	std::istringstream query(url.substr(url.find('?') + 1));
	for (std::string pair; std::getline(query, pair, '&');)
		names.push_back(pair.substr(0, pair.find('=')));
	return names;
}

// The raw (encoded) value of one parameter.
std::string ParameterValue(const std::string& url, const std::string& name)
{
	for (const char separator : { '?', '&' })
	{
		const size_t start = url.find(separator + name + '=');
		if (start == std::string::npos)
			continue;
		const size_t valueStart = start + name.size() + 2;
		return url.substr(valueStart, url.find('&', valueStart) - valueStart);
	}
	return {};
}

class ProblemReportTest : public ::testing::Test
{
protected:
	ProblemReportTest() : m_Saved(EditorApplicationSettings::Get())
	{
		EditorApplicationSettings::Get().IssueFormUrl = "https://tracker.example/org/repo/issues/new";
		EditorApplicationSettings::Get().DocumentationUrl = "https://docs.example.org";
	}
	~ProblemReportTest() override { EditorApplicationSettings::Get() = m_Saved; }

	EditorApplicationSettings m_Saved;
};

} // namespace

TEST_F(ProblemReportTest, TitlesAndBodiesFollowTheModeAndTheDescription)
{
	struct Case
	{
		ReportMode Mode;
		std::string Description;
		std::string Title;
		bool UserBlock;
		const char* Reason;
	};
	const std::string eighty(80, 'a');
	const Case cases[] = {
		{ ReportMode::Crash, "It fell over\nwhile saving", "Crash: It fell over...", true, "Crash" },
		{ ReportMode::Hang, "", "Hang: ", false, "Hang" },
		{ ReportMode::Manual, "", "", false, "Help > Report Problem" },
		{ ReportMode::Manual, eighty, eighty, true, "Help > Report Problem" },
		{ ReportMode::Manual, eighty + "b", eighty + "...", true, "Help > Report Problem" },
		{ ReportMode::Crash, "\nonly the second line", "Crash: ...", true, "Crash" },
		{ ReportMode(7), "x", "x", true, "Help > Report Problem" },
	};
	const std::filesystem::path report = "/tmp/reports/1234.pindoreport";
	for (const Case& c : cases)
	{
		EXPECT_EQ(ProblemReportTitle(c.Description, c.Mode), c.Title) << c.Title;
		const std::string body = ProblemReportBody(report, c.Description, c.Mode);
		const std::string hint = Repeat(Down, 25) + "\n\nPlease drag and drop the report file into this issue:\n\n`" + report.string() + "`\n\n"
			+ Repeat(Up, 25) + "\n\n";
		EXPECT_TRUE(body.starts_with(hint)) << body;
		EXPECT_EQ(body.find(Down, Repeat(Down, 25).size()), std::string::npos); // exactly 25 of each
		EXPECT_EQ(body.find(Up, hint.size()), std::string::npos);
		const std::string userBlock = "**User description:**\n" + c.Description + "\n\n";
		EXPECT_EQ(body.find(userBlock) != std::string::npos, c.UserBlock) << c.Title;
		EXPECT_TRUE(body.ends_with(std::string("**Report reason:** ") + c.Reason)) << body;
	}
}

TEST_F(ProblemReportTest, TheIssueAddressCarriesTheParametersInOrderAndStaysShort)
{
	const std::string url = BuildProblemReportUrl("/tmp/r.pindoreport", "Broke\nbadly", ReportMode::Crash);
	EXPECT_TRUE(url.starts_with("https://tracker.example/org/repo/issues/new?template=bug.yml&title=Crash%3A%20Broke..."));
	EXPECT_EQ(ParameterNames(url), (std::vector<std::string>{ "template", "title", "version", "os", "hardware", "description" }));
	EXPECT_EQ(ParameterValue(url, "version"), "Pindo%20Engine%202026.1%20%28Linux%20Dist%29");

	// A long description is cut in the body, marked, and the address keeps below the limit; the
	// title keeps its own rule.
	const std::string longDescription = "First line\n" + std::string(20000, 'z');
	const std::string cut = BuildProblemReportUrl("/tmp/r.pindoreport", longDescription, ReportMode::Manual);
	EXPECT_LT(cut.size(), MaxIssueUrlBytes);
	EXPECT_GT(cut.size(), MaxIssueUrlBytes - 200); // the cut keeps as much as fits
	EXPECT_EQ(ParameterValue(cut, "title"), "First%20line...");
	EXPECT_NE(ParameterValue(cut, "description").find("zzz%E2%80%A6%0A%0A%2A%2AReport%20reason"), std::string::npos);

	EXPECT_EQ(HardwareText("Ryzen 9", "llvmpipe"), "Ryzen 9; llvmpipe");
	EXPECT_EQ(HardwareText("", "llvmpipe"), "llvmpipe");
	EXPECT_EQ(HardwareText("Ryzen 9", ""), "Ryzen 9");
}

TEST_F(ProblemReportTest, UrlsJoinWithOneSlashAndDocumentationPagesAreVersioned)
{
	struct Case
	{
		const char* Url;
		const char* Segment;
		const char* Joined;
	};
	const Case cases[] = {
		{ "a/", "/b", "a/b" },
		{ "a", "b", "a/b" },
		{ "", "b", "/b" },
		{ "", "/b", "/b" },
		{ "a", "", "a" },
		{ "a/", "b", "a/b" },
		{ "a", "/b", "a/b" },
	};
	for (const Case& c : cases)
		EXPECT_EQ((Url(c.Url) / c.Segment).GetText(), c.Joined) << c.Url << " + " << c.Segment;

	EXPECT_EQ(Docs::GetBaseUrl(), "https://docs.example.org/2026.1");
	EXPECT_EQ(Docs::GetUrl("scripting/api/"), "https://docs.example.org/2026.1/scripting/api/");
}

TEST_F(ProblemReportTest, BugReportOpensTheFormInTheBrowser)
{
	if (access("/usr/bin/xdg-open", X_OK) != 0)
		GTEST_SKIP() << "xdg-open is not installed";
	const std::filesystem::path folder = std::filesystem::path(std::getenv("VORNA_TEST_TMPDIR")) / "browser";
	std::filesystem::create_directories(folder);
	const std::filesystem::path recorded = folder / "opened.txt";
	const std::filesystem::path browser = folder / "browser.sh";
	{
		std::ofstream script(browser);
		script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << recorded.string() << "'\n";
	}
	std::filesystem::permissions(browser, std::filesystem::perms::owner_all);

	// xdg-open without a desktop hands web addresses to $BROWSER.
	const char* display = std::getenv("DISPLAY");
	const std::string savedDisplay = display ? display : "";
	unsetenv("DISPLAY");
	setenv("BROWSER", browser.c_str(), 1);
	Docs::OpenBugReport();
	unsetenv("BROWSER");
	if (!savedDisplay.empty())
		setenv("DISPLAY", savedDisplay.c_str(), 1);

	std::ifstream file(recorded);
	const std::string opened((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	EXPECT_TRUE(opened.starts_with("https://tracker.example/org/repo/issues/new?template=bug.yml&version=Pindo%20Engine%202026.1%20%28Linux%20Dist%29&os="))
		<< opened;
	EXPECT_EQ(ParameterNames(opened), (std::vector<std::string>{ "template", "version", "os", "hardware" }));
}

} // namespace Vorna
