#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace Vorna {

// The shader pack's file layout (little-endian, unaligned, absolute offsets):
//   header        16 bytes: "VNSP", version, program count P, module count M
//   program index P entries ascending by key: key u32, reflection offset u64, N u32, N module indices u32
//   module table  M records of 24 bytes (ShaderModuleInfo)
//   data          per program: its reflection record, then its modules' SPIR-V in stage order
struct ShaderPackFile
{
	static constexpr uint32_t HeaderBytes = 16;
	static constexpr uint32_t IndexEntryBytes = 16; // without its module indices
	static constexpr uint32_t ModuleRecordBytes = 24;

	struct FileHeader
	{
		char Magic[4] = { 'V', 'N', 'S', 'P' };
		uint32_t Version = 1;
		uint32_t ProgramCount = 0;
		uint32_t ModuleCount = 0;
	};
	static_assert(sizeof(FileHeader) == HeaderBytes);

	struct ShaderProgramInfo
	{
		uint64_t ReflectionDataOffset = 0;
		std::vector<uint32_t> ModuleIndices; // positions in the module table, ascending stage order
	};

	// Held verbatim as the file stores it.
	struct ShaderModuleInfo
	{
		uint64_t PackedOffset = 0;
		uint64_t PackedSize = 0; // 32-bit words
		uint16_t Reserved0 = 0;
		uint16_t Stage = 0;      // RHI::ShaderType value
		uint32_t Reserved1 = 0;
	};
	static_assert(sizeof(ShaderModuleInfo) == ModuleRecordBytes);

	FileHeader Header;
	std::map<uint32_t, ShaderProgramInfo> Index; // by the hash of the program's source path
	std::vector<ShaderModuleInfo> Modules;
};

} // namespace Vorna
