#pragma once

#include "Vorna/Script/ScriptGlue/InteropTypes.h"

namespace Tessel {
class ManagedObject;
}

// The Client internal calls of managed scripts: a message client whose received messages reach a
// managed receiver on the main thread. Main thread. A handle that is null or names no live client
// is refused with an error and the call answers its default.
namespace Vorna::InternalCalls {

void* Net_Client_Constructor();
void Net_Client_Destructor(void* instance);
void Net_Client_ConnectToServer(void* instance, uint64_t receiverTag, Tessel::ManagedObject* receiver, Tessel::String address);
void Net_Client_Disconnect(void* instance);
int32_t Net_Client_GetConnectionStatus(void* instance);
void Net_Client_SendString(void* instance, Tessel::String text);
void Net_Client_SendBuffer(void* instance, Tessel::Array<uint8_t> buffer);

} // namespace Vorna::InternalCalls
