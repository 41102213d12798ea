#include "Vorna/Script/ScriptGlue/ServerCalls.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Net/Server.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"
#include "Vorna/Script/ScriptNetServer.h"

#include "Tessel/ManagedObject.h"

#include <optional>
#include <string>

namespace Vorna::InternalCalls {

namespace {

InternalCallsHelpers::LiveObjectSet<ScriptNetServer> s_LiveServers;

ScriptNetServer* ResolveServer(std::string_view call, void* instance)
{
	if (instance && s_LiveServers.Contains(instance))
		return static_cast<ScriptNetServer*>(instance);
	VN_CORE_ERROR_TAG("Scripting", "{}: {} is not a live network server", call, instance);
	return nullptr;
}

std::string_view BytesOf(const Tessel::String& text)
{
	return text.m_Text ? std::string_view(text.m_Text) : std::string_view();
}

} // namespace

void* Net_Server_Constructor()
{
	auto* server = new ScriptNetServer();
	s_LiveServers.Add(server);
	return server;
}

void Net_Server_Destructor(void* instance)
{
	ScriptNetServer* server = ResolveServer("Net_Server_Destructor", instance);
	if (!server)
		return;
	s_LiveServers.Remove(server);
	delete server;
}

void Net_Server_Start(void* instance, int32_t port, uint64_t callbackValue, Tessel::ManagedObject* receiver)
{
	if (ScriptNetServer* server = ResolveServer("Net_Server_Start", instance))
		server->Start(port, callbackValue, receiver ? *receiver : Tessel::ManagedObject());
}

void Net_Server_Stop(void* instance)
{
	if (ScriptNetServer* server = ResolveServer("Net_Server_Stop", instance))
		server->Stop();
}

void Net_Server_SendStringToAllClients(void* instance, Tessel::String text, uint32_t excludedClientID, bool reliable)
{
	if (ScriptNetServer* server = ResolveServer("Net_Server_SendStringToAllClients", instance))
		server->GetServer().SendStringToAllClients(BytesOf(text), excludedClientID, reliable);
}

void Net_Server_SendBufferToAllClients(void* instance, Tessel::Array<uint8_t> buffer)
{
	ScriptNetServer* server = ResolveServer("Net_Server_SendBufferToAllClients", instance);
	if (!server)
		return;
	const uint64_t size = buffer.m_Elements && buffer.m_Length > 0 ? uint64_t(buffer.m_Length) : 0;
	server->GetServer().SendBufferToAllClients(Buffer(buffer.m_Elements, size), 0, true);
}

Tessel::String Net_Server_GetClientDescription(void* instance, uint32_t clientID)
{
	ScriptNetServer* server = ResolveServer("Net_Server_GetClientDescription", instance);
	const std::optional<Net::ClientInfo> client = server ? server->GetServer().GetClientInfo(clientID) : std::nullopt;
	return Tessel::String::New(client ? std::string_view(client->ConnectionDescription) : std::string_view());
}

} // namespace Vorna::InternalCalls
