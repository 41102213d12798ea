#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

// The Server internal calls of managed scripts. Main thread unless a call says otherwise.
// These bodies are stand-ins until the family is built: each answers the default a missing
// object gives and reports once that the call is not available yet.
namespace Vorna::InternalCalls {

void* Net_Server_Constructor();
void Net_Server_Destructor(void* instance);
bool Net_Server_Start(void* instance, int32_t port, uint64_t maxClients, void* callbacks);
void Net_Server_Stop(void* instance);
void Net_Server_SendStringToAllClients(void* instance, Tessel::String text, uint32_t channel, bool reliable);
void Net_Server_SendBufferToAllClients(void* instance, Tessel::Array<uint8_t> buffer);
Tessel::String Net_Server_GetClientDescription(void* instance, uint32_t clientID);

} // namespace Vorna::InternalCalls
