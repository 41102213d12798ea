#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Client internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

void* Net_Client_Constructor();
void Net_Client_Destructor(void* instance);
void Net_Client_ConnectToServer(void* instance, uint64_t port, void* callbacks, Tessel::String address);
void Net_Client_Disconnect(void* instance);
int32_t Net_Client_GetConnectionStatus(void* instance);
void Net_Client_SendString(void* instance, Tessel::String text);
void Net_Client_SendBuffer(void* instance, Tessel::Array<uint8_t> buffer);

} // namespace Vorna::InternalCalls
