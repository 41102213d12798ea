#include "Vorna/Script/ScriptNetClient.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Net/Client.h"
#include "Vorna/Script/ScriptCallbackQueue.h"

#include "Tessel/Array.h"
#include "Tessel/Memory.h"

#include <cstring>
#include <utility>

namespace Vorna {

ScriptNetClient::ScriptNetClient() : m_Client(std::make_unique<Net::Client>())
{
	// Installed before any network thread runs; the receiver is read when a message is delivered.
	m_Client->SetDataReceivedCallback([this](Buffer buffer) {
		ScriptCallbackQueue::Post(this, [this, bytes = std::string(reinterpret_cast<const char*>(buffer.Data), size_t(buffer.Size))] { Deliver(bytes); });
	});
}

ScriptNetClient::~ScriptNetClient()
{
	// The network thread ends first, so nothing is posted after the discard.
	m_Client.reset();
	ScriptCallbackQueue::Discard(this);
}

void ScriptNetClient::Connect(uint64_t tag, const Tessel::ManagedObject& receiver, const std::string& address)
{
	m_Tag = tag;
	m_Receiver = receiver;
	m_ReportedNotConnected = false;
	m_Client->ConnectToServer(address);
}

void ScriptNetClient::Disconnect()
{
	m_Client->Disconnect();
}

int32_t ScriptNetClient::GetStatus() const
{
	return int32_t(m_Client->GetConnectionStatus());
}

void ScriptNetClient::Send(std::string_view bytes, std::string_view callName)
{
	if (m_Client->GetConnectionStatus() != Net::Client::Connected)
	{
		if (!std::exchange(m_ReportedNotConnected, true))
			VN_CORE_WARN_TAG("Scripting", "{}: the client is not connected; nothing was sent", callName);
		return;
	}
	m_Client->SendString(bytes, true);
}

void ScriptNetClient::Deliver(const std::string& bytes) const
{
	// Copies first: the managed method may destroy this client.
	const Tessel::ManagedObject receiver = m_Receiver;
	const uint64_t tag = m_Tag;
	if (!receiver.IsValid())
		return;
	// An empty message arrives as an empty array (null block, length 0).
	Tessel::Array<uint8_t> array;
	if (!bytes.empty())
	{
		array.m_Elements = static_cast<uint8_t*>(Tessel::Memory::AllocHGlobal(bytes.size()));
		if (!array.m_Elements)
			return;
		std::memcpy(array.m_Elements, bytes.data(), bytes.size());
		array.m_Length = int32_t(bytes.size());
	}
	// The runtime copies the block into the managed byte array, so it stays ours to free.
	receiver.InvokeMethod("OnDataReceivedInternal", tag, array);
	Tessel::Memory::FreeHGlobal(array.m_Elements);
}

} // namespace Vorna
