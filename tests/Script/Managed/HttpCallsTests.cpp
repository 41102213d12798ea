#include "Script/Managed/LoopbackHttpServer.h"
#include "Script/Managed/ScriptGlueFixture.h"

#include "Hub/HubConfig.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Script/ScriptGlue/HttpCalls.h"
#include "Vorna/Utilities/HttpClient.h"

#include "Support/LogFiles.h"
#include "Support/ManagedText.h"

#include "Tessel/Type.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Vorna {
namespace {

using TestSupport::TakeManagedText;

using namespace std::chrono_literals;

// Texts handed to a call; freed with the object.
struct Texts
{
	Tessel::String Url, Body, Headers;
	Texts(const std::string& url, const std::string& headers, const std::string& body = {})
		: Url(Tessel::String::New(url)), Body(Tessel::String::New(body)), Headers(Tessel::String::New(headers)) {}
	~Texts()
	{
		Tessel::String::Free(Url);
		Tessel::String::Free(Body);
		Tessel::String::Free(Headers);
	}
};

std::string Get(const std::string& url, const std::string& headers = "")
{
	Texts texts(url, headers);
	return TakeManagedText(InternalCalls::Http_Get(texts.Url, texts.Headers));
}

std::string Post(const std::string& url, const std::string& body, const std::string& headers = "")
{
	Texts texts(url, headers, body);
	return TakeManagedText(InternalCalls::Http_Post(texts.Url, texts.Body, texts.Headers));
}

// A web service on loopback that records the headers of each request it answers.
class HttpCallsTests : public ::testing::Test
{
protected:
	static void SetUpTestSuite() { Log::Init(); }

	void SetUp() override
	{
		httplib::Server& http = m_Server.Http;
		http.Get("/headers", [this](const httplib::Request& request, httplib::Response& response) {
			Record(request);
			response.set_content("got it", "text/plain");
		});
		http.Post("/json", [this](const httplib::Request& request, httplib::Response& response) {
			Record(request);
			response.set_content("posted " + request.body, "application/json");
		});
		http.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
			response.status = 404;
			response.set_content("nothing here", "text/plain");
		});
		http.Get("/moved", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/arrived"); });
		http.Get("/arrived", [](const httplib::Request&, httplib::Response& response) { response.set_content("arrived", "text/plain"); });
		http.Get("/to-file", [](const httplib::Request&, httplib::Response& response) { response.set_redirect("file:///etc/hostname"); });
		http.Get("/huge", [](const httplib::Request&, httplib::Response& response) {
			response.set_content(std::string((64u << 20) + 1, 'x'), "application/octet-stream");
		});
		m_Server.Start();
	}

	void Record(const httplib::Request& request)
	{
		std::scoped_lock lock(m_Mutex);
		m_Headers.clear();
		for (const auto& [name, value] : request.headers)
			m_Headers[name] = value;
	}

	std::map<std::string, std::string> Headers()
	{
		std::scoped_lock lock(m_Mutex);
		return m_Headers;
	}

	// The headers a request carried beyond the ones libcurl and the server always add.
	std::map<std::string, std::string> ExtraHeaders()
	{
		std::map<std::string, std::string> headers = Headers();
		for (const char* standard : { "Host", "User-Agent", "Accept", "Content-Length", "Content-Type", "REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT" })
			headers.erase(standard);
		return headers;
	}

	ScriptGlueTest::LoopbackHttpServer m_Server;
	std::mutex m_Mutex; // guards m_Headers
	std::map<std::string, std::string> m_Headers;
};

} // namespace

TEST(HttpClient, HeaderTextsSplitIntoTheirNonEmptyLinesAsTheyStand)
{
	const std::pair<const char*, std::vector<std::string>> cases[] = {
		{ "", {} },
		{ "\n\n", {} },
		{ "X-One: 1", { "X-One: 1" } },
		{ "X-One: 1\n\nX-Two: 2\n", { "X-One: 1", "X-Two: 2" } },
		{ "X-One: 1\r\nX-Two: 2", { "X-One: 1\r", "X-Two: 2" } },
	};
	for (const auto& [text, lines] : cases)
		EXPECT_EQ(HttpClient::SplitHeaderLines(text), lines) << text;
}

TEST_F(HttpCallsTests, GetSendsExactlyTheGivenHeadersAndPostAlwaysItsJsonPair)
{
	EXPECT_EQ(Get(m_Server.Url("/headers"), "X-One: 1\n\nX-Two: two words\n"), "got it");
	EXPECT_EQ(ExtraHeaders(), (std::map<std::string, std::string>{ { "X-One", "1" }, { "X-Two", "two words" } }));
	EXPECT_EQ(Headers()["User-Agent"], "Vorna-HttpClient/1.0");

	EXPECT_EQ(Post(m_Server.Url("/json"), "{\"a\":1}"), "posted {\"a\":1}");
	const std::map<std::string, std::string> posted = Headers();
	EXPECT_EQ(posted.at("Content-Type"), "application/json");
	EXPECT_EQ(posted.at("Accept"), "application/json");
	EXPECT_TRUE(ExtraHeaders().empty());

	EXPECT_EQ(Post(m_Server.Url("/json"), "{}", "X-Key: k"), "posted {}");
	EXPECT_EQ(ExtraHeaders(), (std::map<std::string, std::string>{ { "X-Key", "k" } }));
	EXPECT_EQ(Headers().at("Content-Type"), "application/json");
}

TEST_F(HttpCallsTests, RepliesFailuresAndRefusedUrls)
{
	struct Case
	{
		std::string Url;
		std::string Reply;
		std::string Logged; // a line the editor application log must hold afterwards
	};
	const int closedPort = [] {
		ScriptGlueTest::LoopbackHttpServer closed;
		closed.Start();
		return closed.Port();
	}();
	const Case cases[] = {
		{ m_Server.Url("/missing"), "nothing here", "HttpClient: GET request returned HTTP 404" },
		{ m_Server.Url("/moved"), "arrived", "" },
		{ "file:///etc/hostname", "", "HttpClient: GET request failed: the scheme file is not allowed (only http and https)" },
		{ m_Server.Url("/to-file"), "", "HttpClient: GET request failed:" },
		{ "http://127.0.0.1:" + std::to_string(closedPort) + "/", "", "HttpClient: GET request failed:" },
		{ m_Server.Url("/huge"), "", "HttpClient: GET request failed: the reply is larger than 67108864 bytes" },
	};
	for (const Case& entry : cases)
	{
		SCOPED_TRACE(entry.Url);
		const auto start = std::chrono::steady_clock::now();
		EXPECT_EQ(Get(entry.Url), entry.Reply);
		// Loopback answers or refuses at once; the bound only catches a wait for a time-out.
		EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
		if (!entry.Logged.empty())
			EXPECT_NE(TestSupport::ReadLogFile("APP.log").find(entry.Logged), std::string::npos) << TestSupport::ReadLogFile("APP.log");
	}
}

// The managed wrappers hand their texts over and take the answers back without losing a byte;
// the refused organisation ids never reach a hub (none runs here).
TEST_F(HttpCallsTests, ManagedWrappersReachTheCalls)
{
	HubConfig::SetBaseUrl(0, m_Server.Url()); // should a refused id slip through, it stays on loopback
	ScriptGlueTest::BoundCoreAssembly bound;
	const std::string path = (std::filesystem::path(ScriptGlueTest::TestScriptsPath()).parent_path() / "ServiceCallsTestScripts.dll").string();
	Tessel::ManagedAssembly& scripts = bound.Context.LoadAssembly(path);
	ASSERT_EQ(scripts.m_LoadStatus, 0);
	Tessel::String url = Tessel::String::New(m_Server.Url());
	Tessel::String answer = scripts.GetType("AccountCallsTests.Wrappers").InvokeStaticMethod<Tessel::String>("Run", url);
	Tessel::String::Free(url);
	EXPECT_EQ(TakeManagedText(answer), "got it|posted {\"b\":2}|False|Authorization: Bearer |{}|[]|False");
	EXPECT_EQ(ExtraHeaders(), (std::map<std::string, std::string>{})) << "the POST carried only its own headers";
}

} // namespace Vorna
