#pragma once

namespace Tessel {
class ManagedAssembly;
}

namespace Vorna {

// Binds the native scripting API to a loaded core assembly. Main thread, while no internal call runs.
class ScriptGlue
{
public:
	// Empties the component maps, registers the component types and every internal call against
	// `coreAssembly`, and hands the calls to the managed side in one upload.
	static void RegisterGlue(Tessel::ManagedAssembly& coreAssembly);
	// Registers the 27 component types managed code can create, test and remove by type. Fatal
	// when the core assembly lacks one of their classes.
	static void RegisterComponentTypes(Tessel::ManagedAssembly& coreAssembly);
	// Forgets every component type, so no id of an unloaded core assembly is ever found.
	static void ClearComponentTypes();
};

namespace InternalCalls {
// Adds every internal call to the core assembly's list, in the generated order.
void RegisterInternalCalls(Tessel::ManagedAssembly& assembly);
} // namespace InternalCalls

} // namespace Vorna
