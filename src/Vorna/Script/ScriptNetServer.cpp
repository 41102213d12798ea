#include "Vorna/Script/ScriptNetServer.h"

#include "Vorna/Net/Server.h"
#include "Vorna/Script/ScriptCallbackQueue.h"

#include "Tessel/Array.h"
#include "Tessel/Memory.h"
#include "Tessel/String.h"

#include <cstring>

namespace Vorna {

ScriptNetServer::ScriptNetServer() : m_Server(std::make_unique<Net::Server>())
{
	InstallCallbacks();
}

ScriptNetServer::~ScriptNetServer()
{
	// The network thread ends first, so nothing is posted after the discard.
	m_Server.reset();
	ScriptCallbackQueue::Discard(this);
}

void ScriptNetServer::Start(int32_t port, uint64_t callbackValue, const Tessel::ManagedObject& receiver)
{
	m_CallbackValue = callbackValue;
	m_Receiver = receiver;
	m_Server->Start(port);
}

void ScriptNetServer::Stop()
{
	m_Server->Stop();
}

void ScriptNetServer::InstallCallbacks()
{
	// Installed once, before any network thread runs, so no early event is lost. Each callback
	// copies what it needs and leaves the managed call to the main thread; the receiver is read
	// there when the event is delivered.
	m_Server->SetDataReceivedCallback([this](const Net::ClientInfo& client, Buffer buffer) {
		ScriptCallbackQueue::Post(this, [this, id = client.Id, bytes = std::string(reinterpret_cast<const char*>(buffer.Data), size_t(buffer.Size))] {
			DeliverData(id, bytes);
		});
	});
	m_Server->SetClientConnectedCallback([this](const Net::ClientInfo& client) {
		ScriptCallbackQueue::Post(this, [this, id = client.Id] {
			DeliverClient("OnClientConnectedInternal", id);
		});
	});
	m_Server->SetClientDisconnectedCallback([this](const Net::ClientInfo& client) {
		ScriptCallbackQueue::Post(this, [this, id = client.Id] {
			DeliverClient("OnClientDisconnectedInternal", id);
		});
	});
	m_Server->SetConsoleMessageCallback([this](std::string_view message) {
		ScriptCallbackQueue::Post(this, [this, text = std::string(message)] {
			const Tessel::ManagedObject receiver = m_Receiver;
			const uint64_t value = m_CallbackValue;
			if (!receiver.IsValid())
				return;
			// The runtime turns the text into a managed string, so the block stays ours.
			Tessel::String managedText = Tessel::String::New(text);
			receiver.InvokeMethod("OnConsoleMessageInternal", value, managedText);
			Tessel::String::Free(managedText);
		});
	});
}

// Each delivery copies the receiver and the value first: the managed method may destroy this server.
void ScriptNetServer::DeliverClient(std::string_view method, uint32_t clientId) const
{
	const Tessel::ManagedObject receiver = m_Receiver;
	const uint64_t value = m_CallbackValue;
	if (receiver.IsValid())
		receiver.InvokeMethod(method, value, clientId);
}

void ScriptNetServer::DeliverData(uint32_t clientId, const std::string& bytes) const
{
	const Tessel::ManagedObject receiver = m_Receiver;
	const uint64_t value = m_CallbackValue;
	if (!receiver.IsValid())
		return;
	Tessel::Array<uint8_t> array;
	array.m_Elements = static_cast<uint8_t*>(Tessel::Memory::AllocHGlobal(bytes.size()));
	if (!array.m_Elements)
		return;
	std::memcpy(array.m_Elements, bytes.data(), bytes.size());
	array.m_Length = int32_t(bytes.size());
	// The runtime copies the block into the managed byte array, so it stays ours to free.
	receiver.InvokeMethod("OnDataReceivedInternal", value, clientId, array);
	Tessel::Memory::FreeHGlobal(array.m_Elements);
}

} // namespace Vorna
