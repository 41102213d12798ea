#pragma once

namespace Vorna {

class StreamReader;
class StreamWriter;
struct ShaderReflectionData;

// The binary record of a program's reflection data inside a shader pack: four counted sections
// (sets, resources, buffers, push-constant ranges), little-endian, unpadded; strings carry a
// 64-bit length. Any thread, one stream at a time.

// Writes the record at the stream's position. False on a failed write.
bool WriteShaderReflectionRecord(StreamWriter& writer, const ShaderReflectionData& data);

// Reads one record at the stream's position over `data`: sets are appended, map entries with a
// known key overwritten, the push-constant ranges replaced. Every count and string is checked
// against the bytes left; a short or garbled record returns false and leaves `data` untouched.
bool ReadShaderReflectionRecord(StreamReader& reader, ShaderReflectionData& data);

} // namespace Vorna
