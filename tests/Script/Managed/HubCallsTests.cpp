#include "Script/Managed/LoopbackHttpServer.h"

#include "Hub/AuthService.h"
#include "Hub/HubConfig.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Script/ScriptGlue/AuthCalls.h"
#include "Vorna/Script/ScriptGlue/HubCalls.h"

#include "Support/LogFiles.h"
#include "Support/ManagedText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorna {
namespace {

using TestSupport::ManagedText;
using TestSupport::TakeManagedText;

constexpr const char* s_User = R"({"data":{"name":"Ada","unparsed":[1,2]},"meta":"kept"})";
constexpr const char* s_Organizations = R"({"data":[{"id":"org-1"}]})";
constexpr const char* s_Active = R"({"data":{"id":"org-1"}})";
constexpr const char* s_Members = R"({"data":[{"user":"Ada"}]})";
constexpr const char* s_Stats = R"({"data":{"robots":3}})";

// A fake hub on loopback: with the bearer token "token-1" it answers every endpoint; without it,
// 401. The organisation "broken" answers 500. The base address of environment 0 points at it.
class HubCallsTests : public ::testing::Test
{
protected:
	static void SetUpTestSuite() { Log::Init(); }

	void SetUp() override
	{
		httplib::Server& http = m_Hub.Http;
		const auto answer = [](const char* body) {
			return [body](const httplib::Request& request, httplib::Response& response) {
				if (request.get_header_value("Authorization") != "Bearer token-1")
				{
					response.status = 401;
					response.set_content(R"({"error":"signed out"})", "application/json");
					return;
				}
				if (request.path.find("/broken/") != std::string::npos)
				{
					response.status = 500;
					response.set_content(R"({"data":{}})", "application/json");
					return;
				}
				response.set_content(body, "application/json");
			};
		};
		http.Get("/api/users/me", answer(s_User));
		http.Get("/api/organizations/my", answer(s_Organizations));
		http.Get("/api/organizations/active", answer(s_Active));
		http.Post(R"(/api/organizations/([^/]+)/switch)", answer(R"({"data":{}})"));
		http.Get(R"(/api/organizations/([^/]+)/members)", answer(s_Members));
		http.Get(R"(/api/organizations/([^/]+)/stats)", answer(s_Stats));
		http.Post("/api/auth/sign-out", [this](const httplib::Request& request, httplib::Response& response) {
			m_SignOutBearer = request.get_header_value("Authorization");
			response.set_content("{}", "application/json");
		});
		m_Hub.Start();
		HubConfig::SetEnvironment(0);
		HubConfig::SetBaseUrl(0, m_Hub.Url("/"));
		AuthService::Get().SetBrowserOpener([this](const std::string& url) { m_Opened.push_back(url); });
	}

	void TearDown() override
	{
		AuthService::Get().Logout();
		AuthService::Get().SetBrowserOpener(nullptr);
	}

	ScriptGlueTest::LoopbackHttpServer m_Hub;
	std::string m_SignOutBearer;
	std::vector<std::string> m_Opened;
};

} // namespace

TEST_F(HubCallsTests, SignedOutTheCallsAnswerTheirEmptyValues)
{
	EXPECT_FALSE(InternalCalls::Auth_IsAuthenticated());
	EXPECT_EQ(TakeManagedText(InternalCalls::Auth_GetBearerHeader()), "Authorization: Bearer ");
	EXPECT_EQ(TakeManagedText(InternalCalls::Auth_GetIdToken()), "");
	EXPECT_EQ(TakeManagedText(InternalCalls::Auth_GetUsername()), "");
	EXPECT_EQ(TakeManagedText(InternalCalls::Hub_GetCurrentUser()), "{}");
	EXPECT_EQ(TakeManagedText(InternalCalls::Hub_GetMyOrganizations()), "[]");
	EXPECT_EQ(TakeManagedText(InternalCalls::Hub_GetActiveOrganization()), "{}");
	EXPECT_EQ(m_Hub.Requests(), 3);

	// Signing out while signed out sends nothing.
	InternalCalls::Auth_Logout();
	EXPECT_EQ(m_Hub.Requests(), 3);
}

TEST_F(HubCallsTests, SignedInTheCallsAnswerTheHubsBodiesUnchanged)
{
	AuthService::Get().CompleteSignIn("token-1", "Ada");
	EXPECT_TRUE(InternalCalls::Auth_IsAuthenticated());
	EXPECT_EQ(TakeManagedText(InternalCalls::Auth_GetBearerHeader()), "Authorization: Bearer token-1");
	EXPECT_EQ(TakeManagedText(InternalCalls::Auth_GetUsername()), "Ada");

	EXPECT_EQ(TakeManagedText(InternalCalls::Hub_GetCurrentUser()), s_User);
	EXPECT_EQ(TakeManagedText(InternalCalls::Hub_GetMyOrganizations()), s_Organizations);
	EXPECT_EQ(TakeManagedText(InternalCalls::Hub_GetActiveOrganization()), s_Active);
	EXPECT_TRUE(InternalCalls::Hub_SwitchOrganization(ManagedText("org-1")));
	EXPECT_EQ(TakeManagedText(InternalCalls::Hub_GetOrganizationMembers(ManagedText("org-1"))), s_Members);
	EXPECT_EQ(TakeManagedText(InternalCalls::Hub_GetOrganizationStats(ManagedText("org-1"))), s_Stats);

	// A server error gives the empty values, whatever the body.
	EXPECT_EQ(TakeManagedText(InternalCalls::Hub_GetOrganizationStats(ManagedText("broken"))), "{}");
	EXPECT_EQ(TakeManagedText(InternalCalls::Hub_GetOrganizationMembers(ManagedText("broken"))), "[]");
	EXPECT_FALSE(InternalCalls::Hub_SwitchOrganization(ManagedText("broken")));

	// A new sign-in hides the stored token until it completes; signing out tells the hub.
	InternalCalls::Auth_Login();
	ASSERT_EQ(m_Opened.size(), 1u);
	EXPECT_TRUE(m_Opened[0].starts_with(m_Hub.Url("/auth/sign-in?code_challenge="))) << m_Opened[0];
	EXPECT_FALSE(InternalCalls::Auth_IsAuthenticated());
	AuthService::Get().CompleteSignIn("token-1", "Ada");
	InternalCalls::Auth_Logout();
	EXPECT_EQ(m_SignOutBearer, "Bearer token-1");
	EXPECT_FALSE(InternalCalls::Auth_IsAuthenticated());
	EXPECT_NE(TestSupport::ReadLogFile("HUB.log").find("Auth: logged out"), std::string::npos);
}

TEST_F(HubCallsTests, OrganisationIdsAreCheckedBeforeAnyRequest)
{
	AuthService::Get().CompleteSignIn("token-1", "Ada");
	const std::pair<std::string, bool> ids[] = {
		{ "org-1", true }, { "A_b-9", true }, { std::string(128, 'a'), true },
		{ "", false }, { "has space", false }, { "a/b", false }, { "../stats", false }, { "org?x=1", false },
		{ std::string(129, 'a'), false }, { "\xc3\xa9", false },
	};
	for (const auto& [id, valid] : ids)
	{
		SCOPED_TRACE(id);
		const int before = m_Hub.Requests();
		const ManagedText text(id);
		EXPECT_EQ(TakeManagedText(InternalCalls::Hub_GetOrganizationStats(text)), valid ? s_Stats : "{}");
		EXPECT_EQ(TakeManagedText(InternalCalls::Hub_GetOrganizationMembers(text)), valid ? s_Members : "[]");
		EXPECT_EQ(InternalCalls::Hub_SwitchOrganization(text), valid);
		EXPECT_EQ(m_Hub.Requests() - before, valid ? 3 : 0);
	}
	EXPECT_NE(TestSupport::ReadLogFile("HUB.log").find("Hub: invalid org ID: 'a/b'"), std::string::npos);
}

} // namespace Vorna
