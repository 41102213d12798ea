#include "Vorna/Script/ScriptGlue/ClientCalls.h"

#include "Vorna/Script/ScriptGlue/StandIn.h"

namespace Vorna::InternalCalls {

void* Net_Client_Constructor()
{
	ReportStandIn("Net_Client_Constructor");
	return nullptr;
}

void Net_Client_Destructor(void*)
{
	ReportStandIn("Net_Client_Destructor");
}

void Net_Client_ConnectToServer(void*, uint64_t, void*, Tessel::String)
{
	ReportStandIn("Net_Client_ConnectToServer");
}

void Net_Client_Disconnect(void*)
{
	ReportStandIn("Net_Client_Disconnect");
}

int32_t Net_Client_GetConnectionStatus(void*)
{
	ReportStandIn("Net_Client_GetConnectionStatus");
	return {};
}

void Net_Client_SendString(void*, Tessel::String)
{
	ReportStandIn("Net_Client_SendString");
}

void Net_Client_SendBuffer(void*, Tessel::Array<uint8_t>)
{
	ReportStandIn("Net_Client_SendBuffer");
}

} // namespace Vorna::InternalCalls
