#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

namespace Vorna {

// The type of one member of a uniform or push-constant block. The values are stored in shader
// packs by the offline packer and read by materials, so they never change (docs/Shaders.md).
enum class ShaderUniformType : uint32_t
{
	None = 0,
	Bool = 1,
	Int = 2,
	UInt = 3,
	Float = 4,
	Vec2 = 5,
	Vec3 = 6,
	Vec4 = 7,
	Mat3 = 8,
	Mat4 = 9,
	IVec2 = 10,
	IVec3 = 11,
	IVec4 = 12,
	UVec2 = 13,
	UVec3 = 14,
	UVec4 = 15,
	Struct = 16 // a nested block or an array: its bytes are copied whole
};

class ShaderUniform
{
public:
	ShaderUniform() = default;
	ShaderUniform(std::string name, ShaderUniformType type, uint32_t size, uint32_t offset)
		: Name(std::move(name)), Type(type), Size(size), Offset(offset)
	{
	}

	const std::string& GetName() const { return Name; }
	ShaderUniformType GetType() const { return Type; }
	uint32_t GetSize() const { return Size; }
	uint32_t GetOffset() const { return Offset; }

	bool operator==(const ShaderUniform&) const = default;

	std::string Name;
	ShaderUniformType Type = ShaderUniformType::None;
	uint32_t Size = 0;   // bytes
	uint32_t Offset = 0; // bytes from the start of the block
};

class StreamWriter;

// A uniform or push-constant block and its members by name.
struct ShaderBuffer
{
	std::string Name;
	uint32_t Size = 0; // bytes
	std::unordered_map<std::string, ShaderUniform> Uniforms;

	bool operator==(const ShaderBuffer&) const = default;

	// Writes the buffer's body as shader reflection records carry it. False on a failed write.
	static bool Serialize(StreamWriter* writer, const ShaderBuffer& buffer);
};

// A named resource of a shader program: where it is bound and how many elements it has.
class ShaderResourceDeclaration
{
public:
	ShaderResourceDeclaration() = default;
	ShaderResourceDeclaration(std::string name, uint32_t set, uint32_t resourceRegister, uint32_t count)
		: m_Name(std::move(name)), m_Set(set), m_Register(resourceRegister), m_Count(count)
	{
	}

	const std::string& GetName() const { return m_Name; }
	uint32_t GetSet() const { return m_Set; }
	uint32_t GetRegister() const { return m_Register; }
	uint32_t GetCount() const { return m_Count; }

	bool operator==(const ShaderResourceDeclaration&) const = default;

	std::string m_Name;
	uint32_t m_Set = 0;
	uint32_t m_Register = 0;
	uint32_t m_Count = 0;
};

} // namespace Vorna
