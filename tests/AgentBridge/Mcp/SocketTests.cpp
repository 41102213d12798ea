#include "AgentBridge/Mcp/Socket.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Vorna::Bridge {

namespace {

// A connected pair: `Reader` is the socket under test, `peer` the raw other end that feeds it.
struct SocketPair
{
	Socket Reader;
	int Peer = -1;

	SocketPair()
	{
		int ends[2] = { -1, -1 };
		EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
		Reader = Socket(ends[0]);
		Peer = ends[1];
	}
	~SocketPair() { ClosePeer(); }

	void Send(std::string_view bytes) const
	{
		size_t sent = 0;
		while (sent < bytes.size())
		{
			const ssize_t count = send(Peer, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
			ASSERT_GT(count, 0);
			sent += size_t(count);
		}
	}
	void ClosePeer()
	{
		if (Peer >= 0)
			close(Peer);
		Peer = -1;
	}
};

int ConnectTo(uint16_t port)
{
	const int descriptor = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	address.sin_port = htons(port);
	EXPECT_EQ(connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
	return descriptor;
}

} // namespace

TEST(SocketTest, LinesAreCutAtLineFeedsWithOneCarriageReturnDropped)
{
	SocketPair pair;
	pair.Send("a\r\nb\n\nx\r\r\nlast");
	pair.ClosePeer(); // whatever follows is already buffered, or in the kernel
	const std::optional<std::string> expected[] = { "a", "b", "", "x\r", std::nullopt };
	for (const std::optional<std::string>& line : expected)
		EXPECT_EQ(pair.Reader.ReadLine(), line);
	EXPECT_EQ(pair.Reader.ReadLine(), std::nullopt) << "\"last\" never got its line end and is dropped";
}

TEST(SocketTest, LineCapAllowsExactly16MiB)
{
	struct Case
	{
		size_t Bytes;
		bool Accepted;
	};
	for (const Case c : { Case{ Socket::MaxLineBytes, true }, Case{ Socket::MaxLineBytes + 1, false } })
	{
		SocketPair pair;
		// The line end comes well after the cap, so an over-long line cannot meet it in the same
		// receive; the peer stays open, so only the cap can end the read.
		const size_t trailing = c.Accepted ? 0 : 8192;
		std::thread writer([&pair, c, trailing] { pair.Send(std::string(c.Bytes + trailing, 'a') + "\n"); });
		const std::optional<std::string> line = pair.Reader.ReadLine();
		writer.join(); // what the reader left unread fits in the socket's buffer

		ASSERT_EQ(line.has_value(), c.Accepted) << c.Bytes;
		EXPECT_EQ(line.value_or("").size(), c.Accepted ? c.Bytes : 0);
	}
}

TEST(SocketTest, WritingToAPeerThatLeftFailsWithoutEndingTheProcess)
{
	SocketPair pair;
	EXPECT_TRUE(pair.Reader.WriteLine("first"));
	char received[16] = {};
	EXPECT_EQ(recv(pair.Peer, received, sizeof(received), 0), 6);
	EXPECT_STREQ(received, "first\n");
	pair.ClosePeer();
	EXPECT_FALSE(pair.Reader.WriteLine("second")) << "a broken pipe is a failed write, not SIGPIPE";
	EXPECT_EQ(pair.Reader.Write(""), 0);
}

TEST(SocketTest, AClosedSocketRefusesEverything)
{
	Socket socket;
	EXPECT_EQ(socket.ReadLine(), std::nullopt);
	EXPECT_EQ(socket.Accept(), std::nullopt);
	EXPECT_FALSE(socket.WriteLine("x"));
	EXPECT_EQ(socket.Write("x"), -1);
	EXPECT_FALSE(socket.WaitUntilReadable(0));
	EXPECT_EQ(socket.GetLocalPort(), 0);

	SocketPair pair;
	pair.Reader.Close();
	EXPECT_FALSE(pair.Reader.IsOpen());
	EXPECT_EQ(pair.Reader.ReadLine(), std::nullopt);
}

TEST(SocketTest, ListenerAcceptsOnLoopbackAndAHeldPortFails)
{
	std::optional<Socket> listener = Socket::Listen(0);
	ASSERT_TRUE(listener.has_value());
	const uint16_t port = listener->GetLocalPort();
	ASSERT_NE(port, 0);
	EXPECT_FALSE(listener->WaitUntilReadable(10)) << "nobody connected";

	const int client = ConnectTo(port);
	ASSERT_TRUE(listener->WaitUntilReadable(5000));
	std::optional<Socket> connection = listener->Accept();
	ASSERT_TRUE(connection.has_value());
	EXPECT_TRUE(connection->WriteLine("hello"));
	char received[8] = {};
	EXPECT_EQ(recv(client, received, sizeof(received), 0), 6);
	close(client);

	EXPECT_FALSE(Socket::Listen(port).has_value()) << "the port is held, and ports are never shared";

	// A shut-down listener wakes its waiter at once and accepts nothing more.
	listener->Shutdown();
	EXPECT_TRUE(listener->WaitUntilReadable(5000));
	EXPECT_EQ(listener->Accept(), std::nullopt);
}

} // namespace Vorna::Bridge
