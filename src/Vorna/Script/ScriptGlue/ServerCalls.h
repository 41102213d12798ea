#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

namespace Tessel {
class ManagedObject;
}

// The Server internal calls of managed scripts: a message server on a loopback port whose events
// reach a managed receiver on the main thread. Main thread. A handle that is null or names no live
// server is refused with an error and the call answers its default.
namespace Vorna::InternalCalls {

void* Net_Server_Constructor();
void Net_Server_Destructor(void* instance);
void Net_Server_Start(void* instance, int32_t port, uint64_t callbackValue, Tessel::ManagedObject* receiver);
void Net_Server_Stop(void* instance);
void Net_Server_SendStringToAllClients(void* instance, Tessel::String text, uint32_t excludedClientID, bool reliable);
void Net_Server_SendBufferToAllClients(void* instance, Tessel::Array<uint8_t> buffer);
Tessel::String Net_Server_GetClientDescription(void* instance, uint32_t clientID);

} // namespace Vorna::InternalCalls
