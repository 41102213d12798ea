#pragma once

#include <cstdint>

// The internal calls through which the managed gRPC server paces the simulation. Called on the
// server's own threads, never on the main thread, which may be waiting in the gate.
namespace Vorna::InternalCalls {

// Opens the gate for a non-zero `active`, closes it for 0.
void ExternalActionGate_SetGateActive(uint32_t active);
// Delivers the client's action for the next step.
void ExternalActionGate_SignalActionReady();

} // namespace Vorna::InternalCalls
