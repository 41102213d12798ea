#include "Vorna/Script/ScriptGlue/ExternalActionGateCalls.h"

#include "Vorna/Data/ExternalActionGate.h"

namespace Vorna::InternalCalls {

void ExternalActionGate_SetGateActive(uint32_t active)
{
	ExternalActionGate::SetGateActive(active != 0);
}

void ExternalActionGate_SignalActionReady()
{
	ExternalActionGate::SignalActionReady();
}

} // namespace Vorna::InternalCalls
