#include "Vorna/Editor/CopyPropertyState.h"

#include "Vorna/Script/ScriptStorage.h"

namespace Vorna {

CopyPropertyState<FieldStorage>::CopyPropertyState(FieldStorage* target, std::vector<std::byte> valueBefore)
	: m_Location(UndoTargetLocation::Capture(target, sizeof(FieldStorage))), m_Value(std::move(valueBefore))
{
}

void CopyPropertyState<FieldStorage>::Apply()
{
	auto* target = static_cast<FieldStorage*>(m_Location.Resolve());
	if (!target)
		return;
	std::vector<std::byte> live = target->CurrentBytes();
	target->WriteBufferFrom(m_Value);
	m_Value = std::move(live);
}

} // namespace Vorna
