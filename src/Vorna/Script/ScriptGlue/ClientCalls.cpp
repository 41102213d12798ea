#include "Vorna/Script/ScriptGlue/ClientCalls.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"
#include "Vorna/Script/ScriptNetClient.h"

#include "Tessel/ManagedObject.h"

#include <string>

namespace Vorna::InternalCalls {

namespace {

InternalCallsHelpers::LiveObjectSet<ScriptNetClient> s_LiveClients;

ScriptNetClient* ResolveClient(std::string_view call, void* instance)
{
	if (instance && s_LiveClients.Contains(instance))
		return static_cast<ScriptNetClient*>(instance);
	VN_CORE_ERROR_TAG("Scripting", "{}: {} is not a live network client", call, instance);
	return nullptr;
}

} // namespace

void* Net_Client_Constructor()
{
	auto* client = new ScriptNetClient();
	s_LiveClients.Add(client);
	return client;
}

void Net_Client_Destructor(void* instance)
{
	ScriptNetClient* client = ResolveClient("Net_Client_Destructor", instance);
	if (!client)
		return;
	s_LiveClients.Remove(client);
	delete client;
}

void Net_Client_ConnectToServer(void* instance, uint64_t receiverTag, Tessel::ManagedObject* receiver, Tessel::String address)
{
	if (ScriptNetClient* client = ResolveClient("Net_Client_ConnectToServer", instance))
		client->Connect(receiverTag, receiver ? *receiver : Tessel::ManagedObject(), std::string(address));
}

void Net_Client_Disconnect(void* instance)
{
	if (ScriptNetClient* client = ResolveClient("Net_Client_Disconnect", instance))
		client->Disconnect();
}

int32_t Net_Client_GetConnectionStatus(void* instance)
{
	ScriptNetClient* client = ResolveClient("Net_Client_GetConnectionStatus", instance);
	return client ? client->GetStatus() : 0;
}

void Net_Client_SendString(void* instance, Tessel::String text)
{
	if (ScriptNetClient* client = ResolveClient("Net_Client_SendString", instance))
		client->Send(text.m_Text ? std::string_view(text.m_Text) : std::string_view(), "Net_Client_SendString");
}

void Net_Client_SendBuffer(void* instance, Tessel::Array<uint8_t> buffer)
{
	ScriptNetClient* client = ResolveClient("Net_Client_SendBuffer", instance);
	if (!client)
		return;
	const size_t size = buffer.m_Elements && buffer.m_Length > 0 ? size_t(buffer.m_Length) : 0;
	client->Send(std::string_view(reinterpret_cast<const char*>(buffer.m_Elements), size), "Net_Client_SendBuffer");
}

} // namespace Vorna::InternalCalls
