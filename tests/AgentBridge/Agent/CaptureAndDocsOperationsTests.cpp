#include "AgentBridge/Agent/VornaAgentInterface.h"

#include "AgentBridge/FakeEditorHost.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Tools/ToolArgs.h"
#include "AgentBridge/Tools/ToolRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Vorna {
namespace {

using testing::StartsWith;

class CaptureAndDocsOperationsTest : public ::testing::Test
{
protected:
	void SetUp() override { MainThreadDispatcher::ProcessPendingOperations(); }

	std::string Call(const std::string& tool, const std::string& arguments) { return ToolRegistry::Get().Execute(m_Agent, tool, arguments); }

	TestSupport::FakeEditorHost m_Host;
	VornaAgentInterface m_Agent;
};

TEST_F(CaptureAndDocsOperationsTest, CapturesNeedTheEditorAndAnswerTextWithoutAViewport)
{
	EXPECT_EQ(Call("capture_viewport_screenshot", "{}"), "ERROR: EditorLayer not initialized");
	EXPECT_EQ(Call("capture_scene", R"({"x":1,"y":2,"z":3})"), "ERROR: EditorLayer not initialized");

	// Headless the host has no viewport; the capture back end answers an error text, never crashes.
	m_Agent.SetHost(&m_Host);
	EXPECT_THAT(Call("capture_viewport_screenshot", "{}"), StartsWith("ERROR: "));
	EXPECT_THAT(Call("capture_scene", R"({"x":1,"y":2,"z":3,"lookAtX":0,"lookAtY":0,"lookAtZ":0})"), StartsWith("ERROR: "));
}

// A topic is a name under the documentation folder: one that is absolute or climbs out is never read.
TEST_F(CaptureAndDocsOperationsTest, DocTopicsStayInsideTheDocumentationFolder)
{
	for (const char* topic : { "../../Secret", "/etc/passwd", "components/../../x" })
		EXPECT_EQ(Call("read_doc", std::string(R"({"topic":")") + topic + R"("})"),
			std::string("NOT_FOUND: Topic '") + topic + "' not found. Call read_doc(\"\") for the index, or search_docs to discover topics.")
			<< topic;
	EXPECT_EQ(Call("search_docs", R"({"pathPrefix":"../"})"), "No docs matched the given filters.");
	EXPECT_EQ(Call("search_docs", R"({"pathPrefix":"/etc"})"), "No docs matched the given filters.");

	// Ordinary names reach the knowledge base; arguments outside the record do not.
	EXPECT_EQ(Call("read_doc", R"({"topic":"components/Camera"})"), m_Agent.ReadDoc(ReadDocArgs{ "components/Camera" }));
	EXPECT_THAT(Call("read_doc", R"({"topic":3})"), StartsWith("ERROR: topic: "));
	EXPECT_THAT(Call("search_docs", R"({"maxResults":"many"})"), StartsWith("ERROR: maxResults: "));
}

} // namespace
} // namespace Vorna
