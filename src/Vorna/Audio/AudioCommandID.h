#pragma once

#include "Vorna/Core/Hash.h"

#include <cstdint>
#include <string>

namespace Vorna::Audio {

// The audio engine's key of an audio command (an event, a switch, a parameter): the CRC-32 of the
// command's name, so the empty name has id 0. Any thread.
class CommandID
{
public:
	CommandID() = default;
	explicit CommandID(const std::string& name) : m_ID(Hash::CRC32(name)) {}
	static CommandID FromUInt(uint32_t id)
	{
		CommandID commandID;
		commandID.m_ID = id;
		return commandID;
	}

	uint32_t GetID() const { return m_ID; }
	operator uint32_t() const { return m_ID; }
	bool operator==(const CommandID&) const = default;

private:
	uint32_t m_ID = 0;
};

} // namespace Vorna::Audio
