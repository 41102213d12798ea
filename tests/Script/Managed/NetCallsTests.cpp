#include "Script/Managed/ScriptGlueFixture.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Net/Client.h"
#include "Vorna/Net/Server.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptCallbackQueue.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/ClientCalls.h"
#include "Vorna/Script/ScriptGlue/ServerCalls.h"
#include "Vorna/Script/ScriptNetClient.h"
#include "Vorna/Script/ScriptNetServer.h"

#include "Support/LogFiles.h"

#include "Tessel/Type.h"
#include "Support/ManagedText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Vorna {
namespace {

using TestSupport::ManagedText;

using namespace std::chrono_literals;
using ScriptGlueTest::BoundCoreAssembly;

std::string NetScriptsPath()
{
	return (std::filesystem::path(ScriptGlueTest::TestScriptsPath()).parent_path() / "ServiceCallsTestScripts.dll").string();
}

std::vector<std::string> Lines(const std::string& text)
{
	std::vector<std::string> lines;
	std::istringstream stream(text);
	for (std::string line; std::getline(stream, line);)
		lines.push_back(line);
	return lines;
}

std::vector<std::string> Starting(const std::vector<std::string>& lines, std::string_view prefix)
{
	std::vector<std::string> picked;
	for (const std::string& line : lines)
		if (line.starts_with(prefix))
			picked.push_back(line);
	return picked;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s)
{
	const auto end = std::chrono::steady_clock::now() + limit;
	while (!condition())
	{
		if (std::chrono::steady_clock::now() > end)
			return false;
		std::this_thread::sleep_for(2ms);
	}
	return true;
}

std::string Take(Tessel::String text)
{
	std::string value(text);
	Tessel::String::Free(text);
	return value;
}

Tessel::Array<uint8_t> Bytes(std::string& bytes)
{
	Tessel::Array<uint8_t> array;
	array.m_Elements = bytes.empty() ? nullptr : reinterpret_cast<uint8_t*>(bytes.data());
	array.m_Length = int32_t(bytes.size());
	return array;
}

// The embedded runtime with the core assembly and the networking scripts, and a scene in play that
// the test steps at 60 steps a second; events reach scripts only through those steps.
class NetCallsTests : public ::testing::Test
{
protected:
	static void SetUpTestSuite() { Log::Init(); }

	void SetUp() override
	{
		m_NetScripts = &m_Bound.Context.LoadAssembly(NetScriptsPath());
		ASSERT_EQ(m_NetScripts->m_LoadStatus, 0);
		m_Scene = Ref<Scene>::Create("Net");
		m_Scene->OnRuntimeStart();
	}

	void TearDown() override { m_Scene->OnRuntimeStop(); }

	bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s)
	{
		const auto end = std::chrono::steady_clock::now() + limit;
		while (!done())
		{
			if (std::chrono::steady_clock::now() > end)
				return false;
			m_Scene->OnUpdateRuntime(Timestep(1.0f / 60.0f));
			std::this_thread::sleep_for(2ms);
		}
		return true;
	}

	// A recorder object of the test scripts; its log lines start with `name`.
	Tessel::ManagedObject Recorder(std::string_view name)
	{
		ManagedText text(name);
		return m_NetScripts->GetType("NetCallsTests.Recorder").CreateInstance(text);
	}

	static std::string TakeLog(const Tessel::ManagedObject& recorder) { return Take(recorder.InvokeMethod<Tessel::String>("Take")); }

	BoundCoreAssembly m_Bound;
	Tessel::ManagedAssembly* m_NetScripts = nullptr;
	Ref<Scene> m_Scene;
};

} // namespace

TEST_F(NetCallsTests, ScriptServerAndTwoClientsExchangeOnTheMainThreadInOrder)
{
	const Tessel::Type& scenario = m_NetScripts->GetType("NetCallsTests.Scenario");
	auto* server = reinterpret_cast<ScriptNetServer*>(scenario.InvokeStaticMethod<int64_t>("Begin"));
	ASSERT_NE(server, nullptr);
	ASSERT_TRUE(WaitFor([&] { return server->GetServer().GetPort() != 0; }));
	const int32_t port = server->GetServer().GetPort();

	// Disconnected before the call, connecting right after it.
	EXPECT_EQ(scenario.InvokeStaticMethod<int32_t>("ConnectClients", port), 2);
	ASSERT_TRUE(StepUntil([&] { return scenario.InvokeStaticMethod<int32_t>("ConnectedCount") == 11; }));
	scenario.InvokeStaticMethod("ConnectSecond", port);
	ASSERT_TRUE(StepUntil([&] { return scenario.InvokeStaticMethod<int32_t>("ConnectedCount") == 22; }));

	scenario.InvokeStaticMethod("Exchange");
	ASSERT_TRUE(StepUntil([&] { return scenario.InvokeStaticMethod<int32_t>("LogCount") == 10; })) << Take(scenario.InvokeStaticMethod<Tessel::String>("Log"));
	const std::vector<std::string> log = Lines(Take(scenario.InvokeStaticMethod<Tessel::String>("Log")));
	// Reliable messages keep their order per sender; the unreliable one may pass them.
	const auto reliable = [](std::vector<std::string> lines) {
		std::erase_if(lines, [](const std::string& line) { return line.ends_with("unreliable"); });
		return lines;
	};
	EXPECT_EQ(Starting(log, "server: connected"), (std::vector<std::string>{ "server: connected 0", "server: connected 1" }));
	EXPECT_EQ(Starting(log, "server: from 0"), (std::vector<std::string>{ "server: from 0 one", "server: from 0 two" }));
	EXPECT_EQ(Starting(log, "server: from 1"), (std::vector<std::string>{ "server: from 1 three" }));
	EXPECT_EQ(reliable(Starting(log, "first:")), (std::vector<std::string>{ "first: buffer" }));
	EXPECT_EQ(reliable(Starting(log, "second:")), (std::vector<std::string>{ "second: all but first", "second: buffer" }));
	EXPECT_EQ(Starting(log, "first: unreliable").size(), 1u);
	EXPECT_EQ(Starting(log, "second: unreliable").size(), 1u);

	const std::string first = Take(scenario.InvokeStaticMethod<Tessel::String>("Describe", 0));
	const std::string second = Take(scenario.InvokeStaticMethod<Tessel::String>("Describe", 1));
	EXPECT_TRUE(first.starts_with("127.0.0.1:")) << first;
	EXPECT_NE(first, second);

	scenario.InvokeStaticMethod("DisconnectSecond");
	ASSERT_TRUE(StepUntil([&] { return scenario.InvokeStaticMethod<int32_t>("LogCount") == 11; }));
	EXPECT_EQ(Lines(Take(scenario.InvokeStaticMethod<Tessel::String>("Log"))).back(), "server: disconnected 1");
	EXPECT_EQ(scenario.InvokeStaticMethod<int32_t>("End"), 0);
	EXPECT_EQ(ScriptCallbackQueue::GetPendingCount(), 0u);
	EXPECT_EQ(scenario.InvokeStaticMethod<int32_t>("OffThreadCount"), 0);
}

// The edge cases of both families, one row a step on one server and one client: what each
// recorder must have seen once the row's events are delivered.
TEST_F(NetCallsTests, EdgeCasesOfTheServerAndClientCalls)
{
	Tessel::ManagedObject serverFirst = Recorder("S1"), serverSecond = Recorder("S2");
	Tessel::ManagedObject clientFirst = Recorder("C1"), clientSecond = Recorder("C2");
	void* server = InternalCalls::Net_Server_Constructor();
	void* client = InternalCalls::Net_Client_Constructor();
	EXPECT_EQ(InternalCalls::Net_Client_GetConnectionStatus(client), 0);

	InternalCalls::Net_Server_Start(server, 0, 7, &serverFirst);
	Net::Server& native = static_cast<ScriptNetServer*>(server)->GetServer();
	ASSERT_TRUE(WaitFor([&] { return native.GetPort() != 0; }));
	const int32_t port = native.GetPort();
	const std::string address = "127.0.0.1:" + std::to_string(port);
	InternalCalls::Net_Client_ConnectToServer(client, 9, &clientFirst, ManagedText(address));
	EXPECT_EQ(InternalCalls::Net_Client_GetConnectionStatus(client), 2);
	ASSERT_TRUE(StepUntil([&] { return InternalCalls::Net_Client_GetConnectionStatus(client) == 1 && native.GetClientInfo(1); }));
	ASSERT_TRUE(StepUntil([&] { return ScriptCallbackQueue::GetPendingCount() == 0; }));
	EXPECT_EQ(TakeLog(serverFirst), "S1 connected 7 1");

	std::string empty, abc = "abc";
	struct Row
	{
		const char* Name;
		std::function<void()> Act;
		std::string Server; // what the server's current receiver logs
		std::string Client; // what the client's current receiver logs
	};
	const Row rows[] = {
		{ "empty text from the client reaches no server method", [&] { InternalCalls::Net_Client_SendString(client, ManagedText("")); }, "", "" },
		{ "empty buffer from the client reaches no server method", [&] { InternalCalls::Net_Client_SendBuffer(client, Bytes(empty)); }, "", "" },
		{ "a buffer arrives byte for byte", [&] { InternalCalls::Net_Client_SendBuffer(client, Bytes(abc)); }, "S1 data 7 1 3 [abc]", "" },
		{ "empty text to all arrives as an empty array", [&] { InternalCalls::Net_Server_SendStringToAllClients(server, ManagedText(""), 0, true); }, "", "C1 data 9 0 []" },
		{ "empty buffer to all arrives as an empty array", [&] { InternalCalls::Net_Server_SendBufferToAllClients(server, Bytes(empty)); }, "", "C1 data 9 0 []" },
		{ "excluding id 0 leaves nobody out", [&] { InternalCalls::Net_Server_SendStringToAllClients(server, ManagedText("all"), 0, true); }, "", "C1 data 9 3 [all]" },
		{ "excluding the client's id skips it", [&] { InternalCalls::Net_Server_SendStringToAllClients(server, ManagedText("skipped"), 1, true); }, "", "" },
		{ "a second start renews the receiver and its value, not the port",
			[&] {
				InternalCalls::Net_Server_Start(server, 0, 8, &serverSecond);
				InternalCalls::Net_Client_SendString(client, ManagedText("hi"));
			},
			"S2 data 8 1 2 [hi]", "" },
		{ "a second connect while connected renews the receiver and its tag",
			[&] {
				InternalCalls::Net_Client_ConnectToServer(client, 10, &clientSecond, ManagedText(address));
				InternalCalls::Net_Server_SendStringToAllClients(server, ManagedText("again"), 0, false);
			},
			"", "C2 data 10 5 [again]" },
	};
	for (const Row& row : rows)
	{
		SCOPED_TRACE(row.Name);
		row.Act();
		// A closing reliable message from each side marks the end of the row's traffic.
		InternalCalls::Net_Client_SendString(client, ManagedText("end"));
		InternalCalls::Net_Server_SendStringToAllClients(server, ManagedText("end"), 0, true);
		std::vector<std::string> serverLines, clientLines;
		const auto collect = [](std::vector<std::string>& into, const Tessel::ManagedObject& recorder) {
			for (std::string& line : Lines(TakeLog(recorder)))
				into.push_back(std::move(line));
		};
		const auto ended = [](const std::vector<std::string>& lines) { return !lines.empty() && lines.back().ends_with("[end]"); };
		ASSERT_TRUE(StepUntil([&] {
			collect(serverLines, serverFirst);
			collect(serverLines, serverSecond);
			collect(clientLines, clientFirst);
			collect(clientLines, clientSecond);
			return ended(serverLines) && ended(clientLines);
		}));
		serverLines.pop_back();
		clientLines.pop_back();
		EXPECT_EQ(serverLines, row.Server.empty() ? std::vector<std::string>{} : Lines(row.Server));
		EXPECT_EQ(clientLines, row.Client.empty() ? std::vector<std::string>{} : Lines(row.Client));
	}
	EXPECT_EQ(native.GetPort(), port);
	EXPECT_EQ(native.GetClientInfo(2), std::nullopt) << "the second connect opened no connection";
	EXPECT_EQ(Take(InternalCalls::Net_Server_GetClientDescription(server, 0)), "");
	EXPECT_TRUE(Take(InternalCalls::Net_Server_GetClientDescription(server, 1)).starts_with("127.0.0.1:"));

	InternalCalls::Net_Client_Destructor(client);
	InternalCalls::Net_Server_Destructor(server);
	EXPECT_EQ(ScriptCallbackQueue::GetPendingCount(), 0u);
}

TEST_F(NetCallsTests, HandlesThatNameNoLiveObjectAreRefusedAndUnconnectedSendsWarnOnce)
{
	int notAServer = 0;
	void* client = InternalCalls::Net_Client_Constructor();
	InternalCalls::Net_Client_Destructor(client); // freed: its address names nothing now
	InternalCalls::Net_Server_Stop(nullptr);
	InternalCalls::Net_Server_Destructor(&notAServer);
	EXPECT_EQ(InternalCalls::Net_Client_GetConnectionStatus(client), 0);
	EXPECT_EQ(Take(InternalCalls::Net_Server_GetClientDescription(&notAServer, 1)), "");

	void* idle = InternalCalls::Net_Client_Constructor();
	InternalCalls::Net_Client_SendString(idle, ManagedText("lost"));
	InternalCalls::Net_Client_SendString(idle, ManagedText("lost"));
	InternalCalls::Net_Client_Destructor(idle);

	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	EXPECT_NE(log.find("Net_Server_Stop: 0x0 is not a live network server"), std::string::npos) << log;
	EXPECT_NE(log.find("Net_Server_Destructor: " + fmt::format("{}", static_cast<void*>(&notAServer)) + " is not a live network server"), std::string::npos);
	EXPECT_NE(log.find("Net_Client_GetConnectionStatus: " + fmt::format("{}", client) + " is not a live network client"), std::string::npos);
	const size_t warning = log.find("Net_Client_SendString: the client is not connected; nothing was sent");
	ASSERT_NE(warning, std::string::npos);
	EXPECT_EQ(log.find("Net_Client_SendString: the client is not connected", warning + 1), std::string::npos);
}

TEST_F(NetCallsTests, ServersStopRestartAndDieQuicklyAndClientsToClosedPortsFail)
{
	Tessel::ManagedObject recorder = Recorder("S");
	void* server = InternalCalls::Net_Server_Constructor();
	Net::Server& native = static_cast<ScriptNetServer*>(server)->GetServer();
	InternalCalls::Net_Server_Start(server, 0, 1, &recorder);
	ASSERT_TRUE(WaitFor([&] { return native.GetPort() != 0; }));
	const int32_t closedPort = native.GetPort();
	InternalCalls::Net_Server_Stop(server);
	ASSERT_TRUE(WaitFor([&] { return native.GetPort() == 0 && !native.IsRunning(); }));
	InternalCalls::Net_Server_Start(server, 0, 2, &recorder);
	ASSERT_TRUE(WaitFor([&] { return native.GetPort() != 0; }));

	// A client connects and sends; destroying the running server drops what was not delivered.
	void* client = InternalCalls::Net_Client_Constructor();
	InternalCalls::Net_Client_ConnectToServer(client, 0, nullptr, ManagedText("127.0.0.1:" + std::to_string(native.GetPort())));
	ASSERT_TRUE(WaitFor([&] { return InternalCalls::Net_Client_GetConnectionStatus(client) == 1; }));
	InternalCalls::Net_Client_SendString(client, ManagedText("never delivered"));
	ASSERT_TRUE(WaitFor([&] { return ScriptCallbackQueue::GetPendingCount() == 2; }));
	const auto before = std::chrono::steady_clock::now();
	InternalCalls::Net_Server_Destructor(server);
	// One service pass is 10 ms; the bound only catches a hang.
	EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
	EXPECT_EQ(ScriptCallbackQueue::GetPendingCount(), 0u);
	InternalCalls::Net_Client_Destructor(client);

	void* late = InternalCalls::Net_Client_Constructor();
	static_cast<ScriptNetClient*>(late)->GetClient().SetTimeout(300);
	InternalCalls::Net_Client_ConnectToServer(late, 0, nullptr, ManagedText("127.0.0.1:" + std::to_string(closedPort)));
	ASSERT_TRUE(WaitFor([&] { return InternalCalls::Net_Client_GetConnectionStatus(late) == 3; }));
	InternalCalls::Net_Client_ConnectToServer(late, 0, nullptr, ManagedText("no port"));
	ASSERT_TRUE(WaitFor([&] { return InternalCalls::Net_Client_GetConnectionStatus(late) == 3; }));
	InternalCalls::Net_Client_Destructor(late);
	EXPECT_EQ(TakeLog(recorder), "");
}

// 10,000 reliable messages of 1 to 4,096 bytes from four clients while the scene steps: every one
// reaches the script, byte for byte (a running sum of all bytes and lengths).
TEST_F(NetCallsTests, SoakOfTenThousandReliableMessagesLosesNone)
{
	Tessel::ManagedObject tally = m_NetScripts->GetType("NetCallsTests.Tally").CreateInstance();
	void* server = InternalCalls::Net_Server_Constructor();
	Net::Server& native = static_cast<ScriptNetServer*>(server)->GetServer();
	InternalCalls::Net_Server_Start(server, 0, 0, &tally);
	ASSERT_TRUE(WaitFor([&] { return native.GetPort() != 0; }));
	const std::string address = "127.0.0.1:" + std::to_string(native.GetPort());
	std::vector<void*> clients;
	for (int index = 0; index < 4; ++index)
	{
		clients.push_back(InternalCalls::Net_Client_Constructor());
		InternalCalls::Net_Client_ConnectToServer(clients.back(), 0, nullptr, ManagedText(address));
	}
	ASSERT_TRUE(WaitFor([&] {
		return std::ranges::all_of(clients, [](void* client) { return InternalCalls::Net_Client_GetConnectionStatus(client) == 1; });
	}));

	std::mt19937 random(61);
	std::uniform_int_distribution<int> length(1, 4096);
	constexpr int Messages = 10000;
	int64_t expectedBytes = 0, expectedSum = 0;
	std::string message;
	for (int index = 0; index < Messages; ++index)
	{
		message.resize(size_t(length(random)));
		for (char& byte : message)
			byte = char(random());
		expectedBytes += int64_t(message.size());
		for (char byte : message)
			expectedSum += uint8_t(byte);
		InternalCalls::Net_Client_SendBuffer(clients[size_t(index % 4)], Bytes(message));
		if (index % 100 == 99)
			m_Scene->OnUpdateRuntime(Timestep(1.0f / 60.0f));
	}
	ASSERT_TRUE(StepUntil([&] { return tally.InvokeMethod<int32_t>("Count") == Messages; }, 60s)) << tally.InvokeMethod<int32_t>("Count");
	EXPECT_EQ(tally.InvokeMethod<int64_t>("Bytes"), expectedBytes);
	EXPECT_EQ(tally.InvokeMethod<int64_t>("Sum"), expectedSum);
	for (void* client : clients)
		InternalCalls::Net_Client_Destructor(client);
	InternalCalls::Net_Server_Destructor(server);
}

// Work that destroys its owner drops the owner's later work; work posted while the queue runs
// waits for the next run.
TEST(ScriptCallbackQueue, RunsInOrderAndDropsWorkOfAnOwnerThatIsGone)
{
	std::vector<std::string> ran;
	int first = 0, second = 0;
	ScriptCallbackQueue::Post(&first, [&] { ran.push_back("first 1"); ScriptCallbackQueue::Discard(&first); });
	ScriptCallbackQueue::Post(&second, [&] {
		ran.push_back("second 1");
		ScriptCallbackQueue::Post(&second, [&] { ran.push_back("second 3"); });
	});
	ScriptCallbackQueue::Post(&first, [&] { ran.push_back("first 2"); });
	ScriptCallbackQueue::Post(&second, [&] { ran.push_back("second 2"); });
	ScriptCallbackQueue::RunPending();
	EXPECT_EQ(ran, (std::vector<std::string>{ "first 1", "second 1", "second 2" }));
	ScriptCallbackQueue::RunPending();
	EXPECT_EQ(ran.back(), "second 3");
	EXPECT_EQ(ScriptCallbackQueue::GetPendingCount(), 0u);
}

} // namespace Vorna
