#include "Vorna/Net/Client.h"
#include "Vorna/Net/NetUtils.h"
#include "Vorna/Net/Server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Vorna::Net {
namespace {

using namespace std::chrono_literals;

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s)
{
	const auto end = std::chrono::steady_clock::now() + limit;
	while (!condition())
	{
		if (std::chrono::steady_clock::now() > end)
			return false;
		std::this_thread::sleep_for(5ms);
	}
	return true;
}

std::string Text(Buffer buffer)
{
	return std::string(reinterpret_cast<const char*>(buffer.Data), size_t(buffer.Size));
}

// What arrived on one side, readable from the test thread.
struct Inbox
{
	std::mutex Mutex; // guards everything below
	std::vector<std::string> Messages;
	std::vector<uint32_t> Senders;
	std::vector<uint32_t> Connected;
	std::vector<uint32_t> Disconnected;

	size_t Count()
	{
		std::scoped_lock lock(Mutex);
		return Messages.size();
	}
	std::vector<std::string> Copy()
	{
		std::scoped_lock lock(Mutex);
		return Messages;
	}
};

// A server on an ephemeral loopback port recording what it sees.
class NetTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_Server.SetDataReceivedCallback([this](const ClientInfo& client, Buffer buffer) {
			std::scoped_lock lock(m_ServerInbox.Mutex);
			m_ServerInbox.Messages.push_back(Text(buffer));
			m_ServerInbox.Senders.push_back(client.Id);
		});
		m_Server.SetClientConnectedCallback([this](const ClientInfo& client) {
			std::scoped_lock lock(m_ServerInbox.Mutex);
			m_ServerInbox.Connected.push_back(client.Id);
		});
		m_Server.SetClientDisconnectedCallback([this](const ClientInfo& client) {
			std::scoped_lock lock(m_ServerInbox.Mutex);
			m_ServerInbox.Disconnected.push_back(client.Id);
		});
		m_Server.Start(0);
		ASSERT_TRUE(WaitFor([&] { return m_Server.GetPort() != 0; }));
	}

	// A connected client whose messages land in `inbox`; returns its id on the server.
	uint32_t Connect(Client& client, Inbox& inbox)
	{
		client.SetDataReceivedCallback([&inbox](Buffer buffer) {
			std::scoped_lock lock(inbox.Mutex);
			inbox.Messages.push_back(Text(buffer));
		});
		const size_t before = [&] { std::scoped_lock lock(m_ServerInbox.Mutex); return m_ServerInbox.Connected.size(); }();
		client.ConnectToServer("127.0.0.1:" + std::to_string(m_Server.GetPort()));
		EXPECT_TRUE(WaitFor([&] { return client.GetConnectionStatus() == Client::Connected; }));
		EXPECT_TRUE(WaitFor([&] { std::scoped_lock lock(m_ServerInbox.Mutex); return m_ServerInbox.Connected.size() > before; }));
		std::scoped_lock lock(m_ServerInbox.Mutex);
		return m_ServerInbox.Connected.back();
	}

	// The inbox outlives the server: stopping the server's thread can still report a disconnection.
	Inbox m_ServerInbox;
	Server m_Server;
};

} // namespace

TEST_F(NetTest, ReliableMessagesArriveByteExactBothWaysAndEmptyOnesOnlyReachClients)
{
	Inbox clientInbox; // outlives the client, whose thread may still deliver
	Client client;
	const uint32_t id = Connect(client, clientInbox);
	EXPECT_NE(id, 0u);
	ASSERT_TRUE(m_Server.GetClientInfo(id).has_value());
	EXPECT_EQ(m_Server.GetClientInfo(id)->ConnectionDescription.rfind("127.0.0.1:", 0), 0u);

	const std::string binary("a\0b\xff\n\x01z", 7);
	client.SendString("", true);
	client.SendString(binary, true);
	client.SendString(std::string(5000, 'x'), true); // more than one datagram
	ASSERT_TRUE(WaitFor([&] { return m_ServerInbox.Count() == 2; })) << m_ServerInbox.Count();
	EXPECT_EQ(m_ServerInbox.Copy(), (std::vector<std::string>{ binary, std::string(5000, 'x') }));

	m_Server.SendStringToClient(id, binary, true);
	m_Server.SendStringToClient(id, "", true);
	m_Server.SendStringToClient(id, "done", true);
	ASSERT_TRUE(WaitFor([&] { return clientInbox.Count() == 3; }));
	EXPECT_EQ(clientInbox.Copy(), (std::vector<std::string>{ binary, "", "done" }));
}

TEST_F(NetTest, BroadcastSkipsOneClientAndKickEndsOnlyThatConnection)
{
	Client first, second;
	Inbox firstInbox, secondInbox;
	const uint32_t firstId = Connect(first, firstInbox);
	const uint32_t secondId = Connect(second, secondInbox);
	EXPECT_NE(firstId, secondId);

	m_Server.SendStringToAllClients("to the second", firstId, true);
	m_Server.SendStringToAllClients("to both", 0, true);
	ASSERT_TRUE(WaitFor([&] { return secondInbox.Count() == 2 && firstInbox.Count() == 1; }));
	EXPECT_EQ(firstInbox.Copy(), (std::vector<std::string>{ "to both" }));
	EXPECT_EQ(secondInbox.Copy(), (std::vector<std::string>{ "to the second", "to both" }));

	bool firstToldOfEnd = false;
	first.SetServerDisconnectedCallback([&] { firstToldOfEnd = true; });
	m_Server.KickClient(firstId);
	ASSERT_TRUE(WaitFor([&] { return first.GetConnectionStatus() == Client::Disconnected && firstToldOfEnd; }));
	EXPECT_EQ(first.GetConnectionDebugMessage(), "Kicked by host");
	ASSERT_TRUE(WaitFor([&] { std::scoped_lock lock(m_ServerInbox.Mutex); return m_ServerInbox.Disconnected == std::vector<uint32_t>{ firstId }; }));
	EXPECT_FALSE(m_Server.GetClientInfo(firstId).has_value());

	// The kicked client's thread released ENet; the server and the other client still work.
	first.Disconnect();
	second.SendString("still here", true);
	ASSERT_TRUE(WaitFor([&] { return m_ServerInbox.Count() == 1; }));
	Inbox thirdInbox; // outlives the client, whose thread may still deliver
	Client third;
	Connect(third, thirdInbox);
}

TEST_F(NetTest, AClientToAClosedPortFailsToConnect)
{
	Server closed;
	closed.Start(0);
	ASSERT_TRUE(WaitFor([&] { return closed.GetPort() != 0; }));
	const int32_t port = closed.GetPort();
	closed.Stop();
	ASSERT_TRUE(WaitFor([&] { return closed.GetPort() == 0; }));

	Client client;
	client.SetTimeout(300);
	bool toldOfEnd = false;
	client.SetServerDisconnectedCallback([&] { toldOfEnd = true; });
	::testing::internal::CaptureStdout();
	client.ConnectToServer("127.0.0.1:" + std::to_string(port));
	const bool ended = WaitFor([&] { return toldOfEnd; });
	const std::string output = ::testing::internal::GetCapturedStdout();
	ASSERT_TRUE(ended);
	EXPECT_EQ(client.GetConnectionStatus(), Client::FailedToConnect);
	EXPECT_NE(output.find("Could not connect to remote host. Connection timed out\n"), std::string::npos) << output;

	client.ConnectToServer("not an address:1:2");
	ASSERT_TRUE(WaitFor([&] { return client.GetConnectionStatus() == Client::FailedToConnect; }));
	EXPECT_EQ(client.GetConnectionDebugMessage(), "Invalid IP address");
}

TEST(NetServer, ListensOnAnEphemeralPortAndStopsPromptly)
{
	auto server = std::make_unique<Server>();
	::testing::internal::CaptureStdout();
	server->Start(0);
	const bool listening = WaitFor([&] { return server->GetPort() != 0; });
	const int32_t port = server->GetPort();
	server->Start(1); // running: nothing
	server->Stop();
	ASSERT_TRUE(WaitFor([&] { return server->GetPort() == 0; }));
	server->Start(0);
	ASSERT_TRUE(WaitFor([&] { return server->GetPort() != 0; }));

	// Destroying a running server ends its loop at the next tick; a generous bound only catches a hang.
	const auto before = std::chrono::steady_clock::now();
	server.reset();
	EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
	const std::string output = ::testing::internal::GetCapturedStdout();
	ASSERT_TRUE(listening);
	EXPECT_NE(output.find("Server listening on port " + std::to_string(port) + "\n"), std::string::npos) << output;
	EXPECT_NE(output.find("Closing connections...\n"), std::string::npos);

	Server taken;
	taken.Start(port == 65535 ? 1 : 0, "203.0.113.7"); // an address this machine does not have
	ASSERT_TRUE(WaitFor([&] { return !taken.IsRunning(); }));
}

TEST(NetUtils, AddressesAreCheckedAndResolved)
{
	const std::pair<const char*, bool> addresses[] = {
		{ "127.0.0.1", true }, { "10.1.2.3:7777", true }, { "10.1.2.3:65536", false }, { "10.1.2.3:", false },
		{ "localhost:80", false }, { "1.2.3", false }, { "", false }, { "1.2.3.4:80:90", false },
	};
	for (const auto& [text, valid] : addresses)
		EXPECT_EQ(Utils::IsValidIPAddress(text), valid) << text;

	EXPECT_EQ(Utils::ResolveDomainName("localhost:8080"), "127.0.0.1:8080");
	EXPECT_EQ(Utils::ResolveDomainName("localhost"), "127.0.0.1");
	EXPECT_EQ(Utils::ResolveDomainName("localhost:1:2"), "");
	EXPECT_EQ(Utils::ResolveDomainName("no-such-host.invalid:80"), "");
}

} // namespace Vorna::Net
