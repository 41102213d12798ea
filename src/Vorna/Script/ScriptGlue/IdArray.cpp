#include "Vorna/Script/ScriptGlue/IdArray.h"

#include "Tessel/Memory.h"

namespace Vorna::InternalCalls {

Tessel::Array<uint64_t> MakeIdArray(std::span<const UUID> ids)
{
	Tessel::Array<uint64_t> array;
	if (ids.empty())
		return array;
	auto* elements = static_cast<uint64_t*>(Tessel::Memory::AllocHGlobal(ids.size() * sizeof(uint64_t)));
	if (!elements)
		return array;
	for (size_t index = 0; index < ids.size(); ++index)
		elements[index] = ids[index];
	array.m_Elements = elements;
	array.m_Length = static_cast<int32_t>(ids.size());
	return array;
}

} // namespace Vorna::InternalCalls
