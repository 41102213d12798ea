#include "Vorna/Serialization/StreamReader.h"

namespace Vorna {

bool StreamReader::FitsInRemaining(uint64_t count, uint64_t elementSize)
{
	// Divides rather than multiplies, so a huge count cannot overflow into a small product.
	const uint64_t remaining = GetRemainingBytes();
	if (elementSize != 0 && count > remaining / elementSize)
	{
		MarkFailed();
		return false;
	}
	return true;
}

bool StreamReader::ReadBuffer(Buffer& buffer, uint64_t size)
{
	if (size == 0 && !ReadRaw(size))
		return false;
	if (!FitsInRemaining(size, 1))
		return false;

	Buffer read;
	read.Allocate(size);
	if (!ReadData(reinterpret_cast<char*>(read.Data), size))
	{
		read.Release();
		return false;
	}
	buffer.Release();
	buffer = read;
	return true;
}

bool StreamReader::ReadString(std::string& string)
{
	uint64_t length = 0;
	if (!ReadRaw(length) || !FitsInRemaining(length, 1))
		return false;

	std::string read(length, '\0');
	if (!ReadData(read.data(), length))
		return false;
	string = std::move(read);
	return true;
}

} // namespace Vorna
