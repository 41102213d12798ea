#include "Vorna/Script/ScriptGlue/ServerCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void* Net_Server_Constructor()
{
	ReportStandIn("Net_Server_Constructor");
	return nullptr;
}

void Net_Server_Destructor(void*)
{
	ReportStandIn("Net_Server_Destructor");
}

bool Net_Server_Start(void*, int32_t, uint64_t, void*)
{
	ReportStandIn("Net_Server_Start");
	return {};
}

void Net_Server_Stop(void*)
{
	ReportStandIn("Net_Server_Stop");
}

void Net_Server_SendStringToAllClients(void*, Tessel::String, uint32_t, bool)
{
	ReportStandIn("Net_Server_SendStringToAllClients");
}

void Net_Server_SendBufferToAllClients(void*, Tessel::Array<uint8_t>)
{
	ReportStandIn("Net_Server_SendBufferToAllClients");
}

Tessel::String Net_Server_GetClientDescription(void*, uint32_t)
{
	ReportStandIn("Net_Server_GetClientDescription");
	return {};
}

} // namespace Vorna::InternalCalls
