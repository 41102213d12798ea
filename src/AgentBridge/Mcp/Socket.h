#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vorna::Bridge {

// One POSIX stream socket on the IPv4 loopback address, a listening socket or a connection, with
// the bytes received but not yet returned as lines. Move-only; the destructor closes it.
//
// One thread owns a socket and makes every call on it, except Shutdown, which another thread may
// call to wake the owner from a blocked wait, accept, receive or send. Only the owner closes: a
// descriptor closed under another thread's feet could be reused by an unrelated file. A caller
// that lets the owner close while others may still call Shutdown guards the two with a mutex.
class Socket
{
public:
	// The longest run of bytes a connection may send without a line end.
	static constexpr size_t MaxLineBytes = 16 * 1024 * 1024;

	Socket() = default;
	// Takes ownership of an open stream socket descriptor (for example one end of a socketpair).
	explicit Socket(int descriptor) : m_Descriptor(descriptor) {}
	~Socket();
	Socket(Socket&& other) noexcept;
	Socket& operator=(Socket&& other) noexcept;
	Socket(const Socket&) = delete;
	Socket& operator=(const Socket&) = delete;

	// A listening socket on 127.0.0.1 and the port (0 picks a free one). Empty, with a logged
	// reason, when the socket cannot be made, bound (the port is held) or put into listening.
	static std::optional<Socket> Listen(uint16_t port);

	bool IsOpen() const { return m_Descriptor >= 0; }
	// The port the socket is bound to; 0 when it is closed or not bound.
	uint16_t GetLocalPort() const;

	// True when the socket became readable (for a listener: a connection waits, or it was shut
	// down) within the time-out; false on time-out, error or a closed socket.
	bool WaitUntilReadable(int timeoutMilliseconds);
	// The next pending connection; empty when there is none to take, on error or when closed.
	std::optional<Socket> Accept();

	// The next line without its LF (and without one CR before it); it may be empty. Empty when the
	// peer closed (unfinished bytes are dropped), on error, when the socket was shut down or closed,
	// or when more than MaxLineBytes arrive without an LF (logged).
	std::optional<std::string> ReadLine();
	// Sends the whole text: its length, or -1 when a send fails (a peer that left is a failure,
	// never a broken-pipe signal). 0 for an empty text.
	int64_t Write(std::string_view text);
	// Sends the text and one LF; true only when every byte went out.
	bool WriteLine(std::string_view text);

	// Ends both directions without releasing the descriptor, waking any thread blocked on it.
	void Shutdown();
	// Releases the descriptor. The receive buffer stays until the object is destroyed.
	void Close();

private:
	int m_Descriptor = -1;
	std::string m_ReceiveBuffer;
	// Leading bytes of the receive buffer known to hold no LF, so a long line is scanned once.
	size_t m_ScannedBytes = 0;
};

// Lets the port be bound again at once after the server closes it (connections in TIME_WAIT),
// with SO_REUSEADDR. Port sharing (SO_REUSEPORT) is never set: on Linux it would let a second
// editor bind the same port and split the clients between the two. Failures are logged and ignored.
void ApplyReuseSockopts(int descriptor);

} // namespace Vorna::Bridge
