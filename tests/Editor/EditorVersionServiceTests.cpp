#include "Vorna/Editor/EditorVersionService.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorApplicationSettings.h"
#include "Vorna/Utilities/FileSystem.h"

#include "Support/LocalHttpServer.h"

#include <gtest/gtest.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/ostream_sink.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace Vorna {

namespace {

using TestSupport::LocalHttpServer;
using Clock = std::chrono::steady_clock;

constexpr const char* ManifestPath = "/editor-versions.json";

TEST(SemanticVersionTest, ComparesNumbersThenReleaseThenSuffixBytes)
{
	struct Case
	{
		SemanticVersion Left;
		SemanticVersion Right;
		std::strong_ordering Expected;
	};
	const Case cases[] = {
		{ { 2026, 1, 0, 0, "" }, { 2026, 1, 0, 0, "rc1" }, std::strong_ordering::greater }, // release above pre-release
		{ { 2026, 1, 0, 0, "rc1" }, { 2026, 1, 0, 0, "" }, std::strong_ordering::less },
		{ { 2026, 1, 0, 0, "rc2" }, { 2026, 1, 0, 0, "rc10" }, std::strong_ordering::greater }, // bytes, not numbers
		{ { 2026, 1, 0, 0, "rc1" }, { 2026, 1, 0, 0, "rc" }, std::strong_ordering::greater },   // a prefix is the lesser
		{ { 2026, 1, 0, 0, "" }, { 2025, 9, 9, 9, "" }, std::strong_ordering::greater },        // the first number decides
		{ { 2026, 1, 0, 1, "" }, { 2026, 1, 0, 0, "" }, std::strong_ordering::greater },
		{ { 2026, 1, 0, 0, "" }, { 2026, 1, 0, 0, "" }, std::strong_ordering::equal },
		{ { 2026, 1, 0, 0, "\xC3\xA9" }, { 2026, 1, 0, 0, "z" }, std::strong_ordering::greater }, // unsigned bytes
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.Left <=> c.Right, c.Expected) << c.Left.Suffix << " vs " << c.Right.Suffix;
	EXPECT_EQ(SemanticVersion::k_Current, (SemanticVersion{ 2026, 1, 0, 0, "" }));
}

// The service against a loopback server, with the core logger's lines captured.
class EditorVersionServiceTest : public ::testing::Test
{
protected:
	EditorVersionServiceTest()
	{
		if (!Log::GetCoreLogger())
			Log::Init();
		m_Sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(m_Lines);
		Log::GetCoreLogger()->sinks().push_back(m_Sink);
		m_SavedSettings = EditorApplicationSettings::Get();
		EditorApplicationSettings::Get().ProductSiteUrl = "https://product.example/download";
	}
	~EditorVersionServiceTest() override
	{
		auto& sinks = Log::GetCoreLogger()->sinks();
		sinks.erase(std::remove(sinks.begin(), sinks.end(), m_Sink), sinks.end());
		EditorApplicationSettings::Get() = m_SavedSettings;
	}

	Ref<EditorVersionService> StartAgainst(const LocalHttpServer& server)
	{
		EditorApplicationSettings::Get().ContentServerUrl = server.Url("");
		auto service = Ref<EditorVersionService>::Create(SemanticVersion::k_Current);
		service->Start();
		return service;
	}

	static bool WaitUntilDone(const EditorVersionService& service)
	{
		const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
		while (!service.IsDone() && Clock::now() < deadline)
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		return service.IsDone();
	}

	std::string Warnings()
	{
		Log::GetCoreLogger()->flush();
		std::string warnings;
		std::istringstream lines(m_Lines.str());
		for (std::string line; std::getline(lines, line);)
		{
			if (line.find("[warning]") != std::string::npos && line.find("[EditorVersion]") != std::string::npos)
				warnings += line + "\n";
		}
		return warnings;
	}

	std::ostringstream m_Lines;
	std::shared_ptr<spdlog::sinks::ostream_sink_mt> m_Sink;
	EditorApplicationSettings m_SavedSettings;
};

} // namespace

TEST_F(EditorVersionServiceTest, ReadsTheManifestAndPublishesOnce)
{
	struct Case
	{
		const char* Name;
		std::string Body;          // "404" for no manifest
		bool Update;
		SemanticVersion Version;   // published, or all zero
		std::string DownloadUrl;   // what GetDownloadUrl hands out
		std::string Warning;       // expected in the log; empty for none
	};
	const std::string oversize = "{\"latest\":{\"major\":2027,\"pad\":\"" + std::string(EditorVersionService::MaxManifestBytes, 'x') + "\"}}";
	const std::string site = "https://product.example/download";
	const Case cases[] = {
		{ "build 1", R"({"latest":{"major":2026,"minor":1,"build":1}})", true, { 2026, 1, 0, 1, "" }, site, "" },
		{ "equal", R"({"latest":{"major":2026,"minor":1,"patch":0}})", false, { 2026, 1, 0, 0, "" }, site, "" },
		{ "suffix", R"({"latest":{"major":2026,"minor":1,"suffix":"rc1"}})", false, { 2026, 1, 0, 0, "rc1" }, site, "" },
		{ "next major alone", R"({"latest":{"major":2027,"downloadUrl":"https://get.example/2027"}})", true, { 2027, 0, 0, 0, "" },
			"https://get.example/2027", "" },
		{ "major with a fraction", R"({"latest":{"major":2027.0}})", false, {}, site, "" },
		{ "low 32 bits", R"({"latest":{"major":4294969322,"minor":1}})", false, { 2026, 1, 0, 0, "" }, site, "" },
		{ "latest as a number", R"({"latest":5})", false, {}, site, "" },
		{ "not a web download address", R"({"latest":{"major":2027,"downloadUrl":"file:///etc/passwd"}})", true, { 2027, 0, 0, 0, "" }, site, "" },
		{ "404", "404", false, {}, site, "Failed to download " },
		{ "zero bytes", "", false, {}, site, "Downloaded versions file was empty" },
		{ "not JSON", "{latest", false, {}, site, "Failed to parse versions JSON" },
		{ "array root", "[1,2]", false, {}, site, "Versions JSON missing 'latest' field" },
		{ "oversize body", oversize, false, {}, site, "Failed to download " },
	};
	for (const Case& c : cases)
	{
		m_Lines.str({});
		std::map<std::string, std::string> bodies;
		if (c.Body != "404")
			bodies[ManifestPath] = c.Body;
		LocalHttpServer server(bodies);
		Ref<EditorVersionService> service = StartAgainst(server);
		ASSERT_TRUE(WaitUntilDone(*service)) << c.Name;
		EXPECT_EQ(service->IsUpdateAvailable(), c.Update) << c.Name;
		EXPECT_EQ(service->GetLatestVersion().Version, c.Version) << c.Name;
		EXPECT_EQ(service->GetDownloadUrl(), c.DownloadUrl) << c.Name;
		const std::string warnings = Warnings();
		if (c.Warning.empty())
		{
			EXPECT_EQ(warnings, "") << c.Name;
			EXPECT_EQ(FileSystem::ReadTextFile(EditorVersionService::GetLocalPath()), c.Body) << c.Name;
		}
		else
		{
			const std::string expected = c.Warning == "Failed to download " ? c.Warning + server.Url(ManifestPath) : c.Warning;
			EXPECT_NE(warnings.find(expected), std::string::npos) << c.Name << ": " << warnings;
		}
		EXPECT_EQ(server.Requests(), std::vector<std::string>{ ManifestPath }) << c.Name;
	}
}

TEST_F(EditorVersionServiceTest, StartsOneCheckAndStopsAStalledOneWithinItsBound)
{
	LocalHttpServer server(std::map<std::string, std::string>{ { ManifestPath, R"({"latest":{"major":2026,"minor":1,"build":1}})" } });
	Ref<EditorVersionService> service = StartAgainst(server);
	service->Start();
	ASSERT_TRUE(WaitUntilDone(*service));
	service->Start();
	std::this_thread::sleep_for(std::chrono::milliseconds(100));
	EXPECT_EQ(server.Requests().size(), 1u);

	// A server that takes the request and never answers: releasing the service cancels the
	// transfer, well before its time-outs, and nothing is published.
	LocalHttpServer stalled(std::map<std::string, std::string>{});
	stalled.StallOn(ManifestPath);
	Ref<EditorVersionService> stuck = StartAgainst(stalled);
	const Clock::time_point asked = Clock::now() + std::chrono::seconds(5);
	while (stalled.Requests().empty() && Clock::now() < asked)
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	ASSERT_EQ(stalled.Requests().size(), 1u);
	EXPECT_FALSE(stuck->IsDone());
	EXPECT_EQ(stuck->GetLatestVersion().Version, SemanticVersion{});
	const Clock::time_point start = Clock::now();
	stuck = nullptr;
	EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
	EXPECT_EQ(Warnings(), "");
}

TEST_F(EditorVersionServiceTest, WithoutAContentServerNothingIsAsked)
{
	EditorApplicationSettings::Get().ContentServerUrl.clear();
	auto service = Ref<EditorVersionService>::Create(SemanticVersion::k_Current);
	service->Start();
	EXPECT_FALSE(service->IsDone());
	EXPECT_FALSE(service->IsUpdateAvailable());
	EXPECT_EQ(service->GetDownloadUrl(), "https://product.example/download");
	EXPECT_EQ(EditorVersionService::GetManifestUrl("http://127.0.0.1:80/base"), "http://127.0.0.1:80/base/editor-versions.json");
}

} // namespace Vorna
