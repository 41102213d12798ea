#include "Vorna/Serialization/StreamWriter.h"

namespace Vorna {

bool StreamWriter::WriteBuffer(Buffer buffer, bool writeSize)
{
	if (writeSize && !WriteRaw<uint64_t>(buffer.Size))
		return false;
	return WriteData(reinterpret_cast<const char*>(buffer.Data), buffer.Size);
}

bool StreamWriter::WriteZero(uint64_t count)
{
	static constexpr char s_Zeros[4096] = {};
	while (count > 0)
	{
		const uint64_t chunk = std::min<uint64_t>(count, sizeof(s_Zeros));
		if (!WriteData(s_Zeros, chunk))
			return false;
		count -= chunk;
	}
	return true;
}

bool StreamWriter::WriteString(std::string_view string)
{
	return WriteRaw<uint64_t>(string.size()) && WriteData(string.data(), string.size());
}

} // namespace Vorna
